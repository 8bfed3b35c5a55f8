// Launches of the game binary over data folders where something other than the game's own
// regular files stands in a file's place: a link out of the folder, a pipe nobody reads, a
// folder; or a data folder the game cannot write in at all. The game plays on, writes nothing
// outside its folder, never waits on a pipe, and says so in one line.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/scenario/bad_input/zuno_process.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using bad_input::runZuno;
using bad_input::slurp;

std::vector<std::string> launchArgs(const fs::path& data, const char* platform) {
  return {"--headless", "--frames", "90",       "--data", data.string(), "--time", "1798761600",
          "--tz",       "UTC",      "--locale", "en_US",  "--platform",  platform};
}

// Gives a launch stuck opening a pipe a reader after a long wait, so that the test ends and
// reports it instead of hanging.
class PipeWatch {
 public:
  explicit PipeWatch(fs::path pipe) : pipe_(std::move(pipe)) {
    thread_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(m_);
      if (!done_cv_.wait_for(lock, std::chrono::seconds(120), [this] { return done_; })) {
        rescued_ = true;
        reader_ = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK);
        done_cv_.wait(lock, [this] { return done_; });
      }
    });
  }
  // Whether the launch had to be let go.
  bool finish() {
    {
      std::lock_guard<std::mutex> lock(m_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
    if (reader_ >= 0) ::close(reader_);
    return rescued_;
  }

 private:
  fs::path pipe_;
  std::thread thread_;
  std::mutex m_;
  std::condition_variable done_cv_;
  bool done_ = false, rescued_ = false;
  int reader_ = -1;
};

enum class Kind { LinkOut, Pipe, Folder };

struct Row {
  const char* name;
  const char* platform;
  const char* path;  // under the data folder
  Kind kind;
  const char* said;  // what the one line about it says: after its path, or as it stands
  bool afterPath = true;
};

class NotARegularFileTest : public ::testing::TestWithParam<Row> {};

TEST_P(NotARegularFileTest, IsNeitherWrittenThroughNorWaitedOn) {
  const Row& row = GetParam();
  testing_support::TempDir data, outside;
  const fs::path target = data.path() / row.path;
  const fs::path victim = outside.path() / "system.conf";
  fs::create_directories(target.parent_path());
  std::ofstream(victim) << "keep\n";
  switch (row.kind) {
    case Kind::LinkOut:
      fs::create_symlink(victim, target);
      break;
    case Kind::Pipe:
      ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
      break;
    case Kind::Folder:
      fs::create_directory(target);
      break;
  }

  PipeWatch watch(target);
  const auto run = runZuno(launchArgs(data.path(), row.platform), outside.path());
  EXPECT_FALSE(watch.finish()) << "the launch waited on the pipe";
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.clean()) << run.err;
  EXPECT_EQ(slurp(victim), "keep\n");
  EXPECT_EQ(run.linesWith(row.afterPath ? target.string() + row.said : row.said), 1) << run.err;
  // The game's own files go on: the record was saved.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data.path() / "documents" / "zunoPro.dat")));
}

INSTANTIATE_TEST_SUITE_P(
    DataFolder, NotARegularFileTest,
    ::testing::Values(Row{"AnalyticsLogLinkedOutside", "android", "platform/analytics.jsonl",
                          Kind::LinkOut, " is not a regular file"},
                      Row{"AnalyticsLogAPipe", "android", "platform/analytics.jsonl", Kind::Pipe,
                          " is not a regular file"},
                      Row{"AnalyticsLogAFolder", "android", "platform/analytics.jsonl",
                          Kind::Folder, " is not a regular file"},
                      Row{"CloudEntriesLinkedOutside", "ios", "platform/cloud/keyvalue.json",
                          Kind::LinkOut, " is not a regular file"},
                      Row{"CloudEntriesAPipe", "ios", "platform/cloud/keyvalue.json", Kind::Pipe,
                          " is not a regular file"},
                      // A record in the way is unreadable: moved aside (the link or pipe itself),
                      // never written through, and a new record is saved in its place.
                      Row{"RecordLinkedOutside", "android", "documents/zunoPro.dat", Kind::LinkOut,
                          "zunoPro.dat could not be read; kept as", false},
                      Row{"RecordAPipe", "ios", "documents/zunoPro.dat", Kind::Pipe,
                          "zunoPro.dat could not be read; kept as", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A save cut short by a kill leaves its temporary file beside its target; the next launch
// removes every such file in the record and stand-in folders, and only those.
TEST(DataFolder, WhatKilledWritesLeftGoesAtTheNextLaunch) {
  testing_support::TempDir data;
  const fs::path root = data.path();
  const char* gone[] = {"documents/.zunoPro.dat.tmp-Zx9Cv8", "platform/.standins.json.tmp-Ab12Cd",
                        "platform/cloud/snapshots/.zunoPro.dat.json.tmp-Qw3rTy",
                        "platform/.notifications.json.tmp-000000"};
  const char* kept[] = {"documents/zunoPro.dat.tmp-Zx9Cv8",
                        "platform/.analytics.jsonl.tmp-toolong"};
  for (const char* name : gone) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name) << "half";
  }
  for (const char* name : kept) std::ofstream(root / name) << "mine";
  const auto run = runZuno(launchArgs(root, "android"), root);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : gone) EXPECT_FALSE(fs::exists(root / name)) << name;
  for (const char* name : kept) EXPECT_EQ(slurp(root / name), "mine") << name;
}

// `--data` naming a regular file, or a folder inside one: nothing can be saved. The launch plays
// on and says once for the game record that its progress is not being kept.
TEST(DataFolder, AnUnwritableDataFolderIsSaidOnceAndPlayGoesOn) {
  testing_support::TempDir root;
  const fs::path plain = root.path() / "plain";
  std::ofstream(plain) << "not a folder";
  for (const fs::path& data : {plain, plain / "data"}) {
    SCOPED_TRACE(data.string());
    const auto run = runZuno(launchArgs(data, "android"), root.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.clean()) << run.err;
    EXPECT_EQ(run.linesWith("zunoPro.dat cannot be saved"), 1) << run.err;
    EXPECT_EQ(slurp(plain), "not a folder");
  }
}

}  // namespace
