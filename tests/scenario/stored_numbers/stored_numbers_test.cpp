// Saved counts at the edges of what a number can hold, one key at a time, played through the
// whole game as a player meets them: a launch (the load, the daily-reward check, the menu's
// level), a run (Play's record rules, a kick under the timing rings, a cone that ends the run,
// the settlement and its experience bar drawn), then the album (the pack counter, the chooser,
// a pack opened, the duplicates and Trade Up). Whatever the record holds, the game plays on:
// a count no whole number of the game can hold reads as never written, and the sanitizer build
// stops the test at any conversion that would overflow.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "engine/scene/scene_manager.h"
#include "runner/game.h"
#include "runner/obstacle_pool.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

using nlohmann::json;
using testing_support::RunLaunch;

// The counts of the game record that some screen reads as a number.
const char* const kKeys[] = {
    "gamesCount",  "highScore",   "totalScore",   "totalMeters", "jumps",      "bounces",
    "abVersion",   "commonPacks", "rarePacks",    "epicPacks",   "doubleCards", "totalCards",
    "daysInARow",  "letterMargin", "coins",       "gems",        "continueProb", "highestCombo",
    "appOpened",   "packs",
};

// The stored values: 2^63 and -2^63 as the whole numbers they are, 1e300 and -1e300, and the
// first whole number past a 32-bit int.
struct StoredValue {
  const char* name;
  json value;
};

std::vector<StoredValue> storedValues() {
  return {{"TwoTo63", json(9223372036854775808ULL)},
          {"MinusTwoTo63", json(INT64_MIN)},
          {"Plus1e300", json(1e300)},
          {"Minus1e300", json(-1e300)},
          {"TwoTo31", json(2147483648LL)}};
}

struct Row {
  std::string key;
  StoredValue stored;
};

std::vector<Row> rows() {
  std::vector<Row> out;
  for (const char* key : kKeys) {
    for (const StoredValue& v : storedValues()) out.push_back({key, v});
  }
  return out;
}

// Reveals every dealt card of the pack opening shown and claims them.
void revealAndClaim(RunLaunch& run) {
  auto& driver = run.launch.driver();
  run.launch.frames(3600 * 30 / 1000);
  for (int i = 1; i <= 4; ++i) {
    driver.tapName("revealCard" + std::to_string(i));
    run.launch.frames(2);
  }
  run.launch.frames(20);
  ASSERT_TRUE(driver.tapName("claimButton"));
  run.launch.frames(40);
}

// A kick, then a cone in the hero's way (a ball the guidance freezes is kicked again), the
// game over with its settlement and experience bar, whatever it put up answered (the rate-us
// prompt, a level-up, an early game's victory and its tutorial pack); then the album through
// the game over's Packs or the menu's: the chooser, a pack opened and claimed, Trade Up, and
// back to the menu.
void playRunThenAlbum(RunLaunch& run) {
  auto& scenes = run.launch.app().service<eng::SceneManager>();
  auto& driver = run.launch.driver();
  for (int i = 0; i < 30 * 30 && scenes.overlayName() != "gameOver"; ++i) {
    const game::GameStatus& s = run.state().gameStatus;
    if (s.isGameActive && s.isStaticBall && i % 10 == 0) driver.tap(300, 160);
    if (i == 20) run.scene->spawner().activateObstecale(game::CAN_INDEX, 200);
    run.launch.frames(1);
  }
  ASSERT_EQ(scenes.overlayName(), "gameOver");
  // The fade, the settlement, the bar's move to the run's end and a popup's buttons (1.5 s).
  run.launch.frames(100);
  for (const char* answer : {"popupCancel", "popupOk", "levelUpOk", "victoryOk"}) {
    if (driver.tapName(answer)) run.launch.frames(30);
  }
  if (scenes.overlayName() == "openPack") revealAndClaim(run);

  if (!driver.tapName("gameOverPacks") && !driver.tapName("gameOverPacksActive")) {
    ASSERT_EQ(run.current(), "menu");
    ASSERT_TRUE(driver.tapName("menuPacks"));
  }
  run.launch.frames(10);
  ASSERT_EQ(run.current(), "album");
  ASSERT_TRUE(driver.tapName("pickPackButton"));
  run.launch.frames(3);
  for (const char* kind : {"openPackButton_common", "openPackButton_rare", "openPackButton_epic"}) {
    if (!scenes.overlayName().empty()) break;
    ASSERT_TRUE(driver.tapName(kind));
    run.launch.frames(3);
  }
  ASSERT_EQ(scenes.overlayName(), "openPack");
  revealAndClaim(run);
  EXPECT_EQ(scenes.overlayName(), "");
  driver.tapName("tradeButton");
  run.launch.frames(5);
  ASSERT_TRUE(driver.tapName("backButton"));
  run.launch.frames(10);
  EXPECT_EQ(run.current(), "menu");
}

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.key << " = " << row.stored.value.dump();
}

class StoredNumberTest : public ::testing::TestWithParam<Row> {};

TEST_P(StoredNumberTest, LaunchRunAndAlbumPlayOn) {
  const Row& row = GetParam();
  testing_support::TempDir dir;
  // A veteran with no lessons left, a pack of each kind and duplicates enough for a Trade Up;
  // last scores no short run reaches, so no continue waits.
  json record = {{"kickOverShowed", true}, {"jumpOverShowed", true}, {"commonPacks", 1},
                 {"rarePacks", 1},         {"epicPacks", 1},        {"doubleCards", 6}};
  record["lastScores"] = json::array();
  for (int i = 0; i < 10; ++i) record["lastScores"].push_back(100000);
  record[row.key] = row.stored.value;
  testing_support::prepareVeteran(dir.path(), record);

  {
    RunLaunch run(dir.path());
    ASSERT_EQ(run.current(), "game");
    playRunThenAlbum(run);
  }

  // The record was saved readable, with a number still under the key, and the run counted
  // where the row's key is not the count itself.
  const json saved = testing_support::savedRecord(dir.path());
  ASSERT_TRUE(saved.is_object());
  EXPECT_TRUE(saved[row.key].is_number()) << saved[row.key].dump();
  if (row.key != "gamesCount") {
    EXPECT_EQ(saved["gamesCount"], 13);
  }
}

INSTANTIATE_TEST_SUITE_P(StoredNumbers, StoredNumberTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) {
                           return info.param.key + "_" + info.param.stored.name;
                         });

}  // namespace
