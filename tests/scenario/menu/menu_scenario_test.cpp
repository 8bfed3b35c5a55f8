// The whole game booted headless the way the desktop binary boots it (its command line, the
// entry chunk, the frame loop), in a temporary data folder: the saved record after a first and a
// second launch, the menu after the splash, a garbled record, and a scripted language pick.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/main.h"
#include "core/record_load.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "core/record_files.h"
#include "engine/app/app.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "engine/widget/button.h"
#include "tests/support/run_game.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

using testing_support::runGame;
using testing_support::savedRecord;
using testing_support::updateRecord;

std::vector<json> analyticsEvents(const fs::path& data) {
  std::vector<json> events;
  std::ifstream in(data / "platform" / "analytics.jsonl");
  for (std::string line; std::getline(in, line);) events.push_back(json::parse(line));
  return events;
}

int countEvents(const std::vector<json>& events, const std::string& name) {
  int n = 0;
  for (const json& e : events) n += e.value("name", "") == name;
  return n;
}

TEST(MenuScenario, TwoLaunchesCountTheOpeningsInTheEncryptedRecord) {
  testing_support::TempDir dir;
  ASSERT_EQ(runGame(dir.path(), 90), 0);
  const fs::path file = dir.path() / "documents" / game::GAME_DATA_FILE;
  ASSERT_TRUE(fs::exists(file));
  const std::string bytes = readFile(file);
  EXPECT_FALSE(json::accept(bytes));
  EXPECT_EQ(bytes.find("appOpened"), std::string::npos);
  EXPECT_EQ(savedRecord(dir.path()).value("appOpened", 0), 1);
  // The owned items live in memory until something saves them.
  EXPECT_FALSE(fs::exists(dir.path() / "documents" / game::SHOP_FILE));

  ASSERT_EQ(runGame(dir.path(), 90), 0);
  EXPECT_EQ(savedRecord(dir.path()).value("appOpened", 0), 2);
  const auto events = analyticsEvents(dir.path());
  EXPECT_EQ(countEvents(events, "App opened 1 times in version 4"), 1);
  EXPECT_EQ(countEvents(events, "App opened 2 times in version 4"), 1);
  // Both runs ended through the frame limit, which is the app's exit.
  EXPECT_EQ(countEvents(events, "SessionEnd"), 2);
  EXPECT_EQ(countEvents(events, "FirstSessionEnd"), 1);
}

TEST(MenuScenario, PlayerWithGamesSeesTheMenuAfterTheSplash) {
  testing_support::TempDir dir;
  ASSERT_EQ(runGame(dir.path(), 90), 0);
  // The player has finished games since.
  updateRecord(dir.path(), {{"gamesCount", 12}, {"totalMeters", 1600}});
  const fs::path capture = dir.path() / "menu.png";
  ASSERT_EQ(runGame(dir.path(), 90, {"--capture", capture.string()},
                    [](eng::App& app) {
                      auto& scenes = app.service<eng::SceneManager>();
                      EXPECT_EQ(scenes.currentSceneName(), "menu");
                      auto& driver = app.service<eng::ScriptDriver>();
                      EXPECT_EQ(driver.find("menuSplash"), nullptr);
                      for (const char* name :
                           {"menuPlay", "menuShop", "menuPacks", "menuStats", "menuLeaderboard",
                            "menuAchievements", "menuMute", "menuSocial", "menuLanguage"}) {
                        EXPECT_NE(driver.find(name), nullptr) << name;
                      }
                      auto play = std::dynamic_pointer_cast<eng::Button>(driver.find("menuPlay"));
                      ASSERT_TRUE(play);
                      EXPECT_EQ(play->label(), "Play");
                      EXPECT_EQ(driver.textOf("menuLevel"), "LVL 5");
                      EXPECT_EQ(driver.textOf("menuLevelTitle"), "BEGINNER");
                    }),
            0);
  EXPECT_TRUE(fs::exists(capture));
}

TEST(MenuScenario, GarbledRecordNeverStopsTheStart) {
  for (const std::string& junk :
       {std::string("not a record"), std::string(4096, '\x7f'), std::string()}) {
    testing_support::TempDir dir;
    fs::create_directories(dir.path() / "documents");
    std::ofstream(dir.path() / "documents" / game::GAME_DATA_FILE, std::ios::binary) << junk;
    // The new record has no games yet, so the start goes on into the first run.
    bool inRun = false;
    ASSERT_EQ(runGame(dir.path(), 90, {},
                      [&](eng::App& app) {
                        inRun = app.service<eng::SceneManager>().currentSceneName() == "game";
                      }),
              0);
    EXPECT_TRUE(inRun);
    // Unreadable progress is kept aside before the new record is written.
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path() / "documents")) {
      kept += e.path().extension() == ".bad";
    }
    EXPECT_EQ(kept, 1) << junk.size();
    EXPECT_EQ(savedRecord(dir.path()).value("appOpened", 0), 1);
  }
}

TEST(MenuScenario, ScriptedLanguagePickReachesTheSavedRecord) {
  testing_support::TempDir dir;
  ASSERT_EQ(runGame(dir.path(), 90), 0);
  // A player with a game today: no first-run jump and no daily reward in the way.
  updateRecord(dir.path(), {{"gamesCount", 1}, {"lastGameTime", testing_support::kScenarioTime}});
  const fs::path script = dir.path() / "pick.txt";
  // Before the splash goes a tap reaches nothing; after it the bar opens and French is picked.
  std::ofstream(script) << "500 tapname menuLanguage\n"
                           "2300 tapname menuLanguage\n"
                           "2500 tapname menuFlag_fr\n";
  ASSERT_EQ(runGame(dir.path(), 100, {"--script", script.string()},
                    [](eng::App& app) {
                      auto play = std::dynamic_pointer_cast<eng::Button>(
                          app.service<eng::ScriptDriver>().find("menuPlay"));
                      ASSERT_TRUE(play);
                      EXPECT_EQ(play->label(), "Jouer");
                    }),
            0);
  EXPECT_EQ(savedRecord(dir.path()).value("language", ""), "fr");
}

TEST(MenuScenario, ClaimingTheDailyRewardPaysAndBurstsAboveTheMenu) {
  testing_support::TempDir dir;
  ASSERT_EQ(runGame(dir.path(), 90), 0);
  // The player's last game was yesterday; they have 100 coins.
  constexpr double kNow = 1798761600;
  updateRecord(dir.path(), {{"gamesCount", 3}, {"coins", 100}, {"lastGameTime", kNow - 86400}});
  const fs::path script = dir.path() / "claim.txt";
  std::ofstream(script) << "2400 tapname dailyRewardClaim\n";
  ASSERT_EQ(runGame(dir.path(), 100, {"--script", script.string()},
                    [](eng::App& app) {
                      auto& driver = app.service<eng::ScriptDriver>();
                      // The hint hand is the animated finger (showing: Play was never pressed).
                      auto hand = driver.find("menuHintHand");
                      ASSERT_NE(hand, nullptr);
                      EXPECT_TRUE(hand->isVisible());
                      // The coin splash started on top of the popup's layer.
                      auto burst = driver.find("claimBurst");
                      ASSERT_NE(burst, nullptr);
                      EXPECT_TRUE(burst->isOnStage());
                    }),
            0);
  // Day one of the streak pays 40 coins, saved at once.
  EXPECT_EQ(savedRecord(dir.path()).value("coins", 0.0), 140.0);
}

}  // namespace
