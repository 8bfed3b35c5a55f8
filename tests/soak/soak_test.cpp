// The whole-game soak: each seed boots the game headless with its own starting records and
// stand-in settings, lets the bot play for the frames given, and checks the game's invariants
// after every frame. A failing seed prints its frame and the command that replays it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "meta/settlement.h"
#include "tests/soak/soak_run.h"
#include "tests/support/run_game.h"

namespace {

namespace fs = std::filesystem;

int envNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// The share of each rating among the settled runs' ground kicks, "kicks 212: perfect 61%
// good 27% early 6% late 6%".
std::string ratingShares(const std::array<int, 4>& ratings) {
  const int total = ratings[0] + ratings[1] + ratings[2] + ratings[3];
  std::string text = "kicks " + std::to_string(total) + ":";
  const char* names[] = {"perfect", "good", "early", "late"};
  for (int i = 0; i < 4; ++i) {
    const int share = total ? static_cast<int>(std::lround(100.0 * ratings[i] / total)) : 0;
    text += std::string(" ") + names[i] + " " + std::to_string(share) + "%";
  }
  return text;
}

// Runs one seed and reports it: a failure with its replay command, else the frames per second.
void soak(std::uint64_t seed, int frames, bool metaLoop) {
  const auto start = std::chrono::steady_clock::now();
  const soak::SoakResult r =
      soak::runSoak({.seed = seed,
                     .frames = frames,
                     .metaLoop = metaLoop,
                     .folder = fs::current_path() / "soak" / ("seed-" + std::to_string(seed))});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "soak seed " << seed << (metaLoop ? " (meta)" : "") << ": " << r.frames
            << " frames, " << r.settledRuns << " runs settled, " << r.leakSamples
            << " leak counts, " << static_cast<long long>(r.frames / seconds) << " frames/s, "
            << ratingShares(r.ratings) << "\n"
            << "soak figures: frames=" << r.frames << " seconds=" << seconds
            << " ratings=" << r.ratings[0] << "," << r.ratings[1] << "," << r.ratings[2] << ","
            << r.ratings[3] << "\n";
  if (r.failure) {
    ADD_FAILURE() << "soak seed " << seed << " failed at " << *r.failure << "\nreplay it with:\n  "
                  << r.replay;
  }
}

// The CI seeds: 24 of them, the first 4 with the meta screens between runs.
struct SoakSeed : testing::TestWithParam<int> {};

TEST_P(SoakSeed, PlaysWithEveryInvariantHeld) {
  const int seed = GetParam();
  soak(static_cast<std::uint64_t>(seed), envNumber("ZUNO_SOAK_FRAMES", 9000), seed <= 4);
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakSeed, testing::Range(1, 25),
                         [](const testing::TestParamInfo<int>& info) {
                           return "seed" + std::to_string(info.param) +
                                  (info.param <= 4 ? "_meta" : "");
                         });

// The long soak's seeds come one at a time from the environment (scripts/test soak).
TEST(Soak, SeedFromTheEnvironment) {
  const int seed = envNumber("ZUNO_SOAK_SEED", 0);
  if (seed <= 0) GTEST_SKIP() << "set ZUNO_SOAK_SEED (and ZUNO_SOAK_FRAMES, ZUNO_SOAK_META)";
  soak(static_cast<std::uint64_t>(seed), envNumber("ZUNO_SOAK_FRAMES", 54000),
       envNumber("ZUNO_SOAK_META", 0) != 0);
}

// With the settlement paying every run's coins twice, the soak fails at the first settled run
// that won coins, and the script it writes replays the game to the same failure at the same
// frame; without the planted fault the same script plays past it.
TEST(Soak, CoinsBankedTwiceFailWithAReplayableScript) {
  const fs::path folder = fs::current_path() / "soak" / "banked-twice";
  game::bankCoinsTwiceForTests = true;
  const soak::SoakResult r =
      soak::runSoak({.seed = 7, .frames = 9000, .metaLoop = false, .folder = folder});
  ASSERT_TRUE(r.failure);
  EXPECT_NE(r.failure->find("the settlement banked"), std::string::npos) << *r.failure;
  EXPECT_TRUE(fs::exists(folder / "bot.txt"));
  EXPECT_NE(r.replay.find("--script"), std::string::npos);
  EXPECT_NE(r.replay.find(ZUNO_BINARY), std::string::npos);
  std::cout << "replay: " << r.replay << "\n";

  const auto again = soak::replaySoak(folder);
  game::bankCoinsTwiceForTests = false;
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, *r.failure);
  const auto plain = soak::replaySoak(folder);
  EXPECT_FALSE(plain) << *plain;

  // The printed command plays the same game in the binary (drawing every frame): it saves the
  // record the plain replay saved.
  ASSERT_EQ(std::system(r.replay.c_str()), 0) << r.replay;
  EXPECT_EQ(testing_support::savedRecord(soak::binaryReplayData(folder)),
            testing_support::savedRecord(folder / "replay-data"));
  fs::remove_all(folder);
}

}  // namespace
