// Options and script paths the game binary refuses before it opens anything: each exits with
// code 2 and one line naming what it refused, while the values at the edges still start the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scenario/bad_input/zuno_process.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using bad_input::runZuno;

struct BadOption {
  const char* name;
  std::vector<std::string> args;  // "{dir}" stands for the run's own folder
  int exitCode;
  std::string named;  // what the one line of a refusal names
};

std::vector<BadOption> badOptions() {
  return {
      {"TimeThatOverflowsTheClock", {"--time", "9223372036854775807"}, 2, "9223372036854775807"},
      {"TimeJustPastTheClock", {"--time", "253402300800"}, 2, "253402300800"},
      {"TimeAtTheClocksLastSecond", {"--time", "253402300799"}, 0, ""},
      {"WindowOfGigabytes", {"--window", "16384x16384"}, 2, "16384x16384"},
      {"WindowSideAboveTheLimit", {"--window", "1136x8193"}, 2, "1136x8193"},
      {"UnknownTimeZone", {"--tz", "Mars/Olympus"}, 2, "Mars/Olympus"},
      {"TimeZoneOutsideTheDatabase",
       {"--tz", "../../../../etc/passwd"},
       2,
       "../../../../etc/passwd"},
      {"CaptureNotPng", {"--capture", "{dir}/shot.jpg"}, 2, "shot.jpg"},
      {"ScriptNamingAFolder", {"--script", "{dir}"}, 2, "--script"},
      {"ScriptMissing", {"--script", "{dir}/none.script"}, 2, "none.script"},
      {"ScriptWithUnprintableBytes", {"--script", "{dir}/bad.script"}, 2, "\\x1b[2J"},
      {"ScriptEmpty", {"--script", "{dir}/empty.script"}, 0, ""},
  };
}

// Rows are named by their names alone in test names and reports.
void PrintTo(const BadOption& row, std::ostream* os) {
  *os << row.name;
}

class BadOptionTest : public ::testing::TestWithParam<BadOption> {};

TEST_P(BadOptionTest, ExitsWithItsCode) {
  const BadOption& row = GetParam();
  testing_support::TempDir dir;
  std::ofstream(dir.path() / "bad.script", std::ios::binary) << "0 \x1b[2Jwipe\n";
  std::ofstream(dir.path() / "empty.script", std::ios::binary) << "";
  std::vector<std::string> args = {
      "--headless", "--frames", "30", "--data", (dir.path() / "data").string(), "--tz", "UTC"};
  for (std::string arg : row.args) {
    if (auto at = arg.find("{dir}"); at != std::string::npos) {
      arg.replace(at, 5, dir.path().string());
    }
    args.push_back(arg);
  }
  const auto run = runZuno(args, dir.path());
  EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
  EXPECT_TRUE(run.clean()) << run.err;
  if (row.exitCode == 2) {
    EXPECT_EQ(run.linesWith("zuno: "), 1) << run.err;
    EXPECT_EQ(run.linesWith(row.named), 1) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    // Refused before the data folder was made.
    EXPECT_FALSE(fs::exists(dir.path() / "data"));
  }
}

INSTANTIATE_TEST_SUITE_P(BadOptions, BadOptionTest, ::testing::ValuesIn(badOptions()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
