// The daily reward popup on a headless app: shown by the check after a record load, paying once
// per showing on Claim, counting the counter up and hiding 300 ms later.
#include "core/daily_reward.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "engine/display/shapes.h"
#include "engine/input/script.h"
#include "engine/util/wall_clock.h"
#include "tests/support/recording_analytics.h"
#include "tests/support/test_app.h"

namespace {

using nlohmann::json;
using testing_support::RecordingAnalytics;

// A stand-in menu: a button beneath, the blocker and the popup group on top, a fresh hub whose
// save, click and sound functions only count, and the wall clock at noon UTC.
class DailyRewardPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetCommonData();
    game::CommonData& hub = game::commonData();
    hub.analytics = &analytics;
    hub.saveTable = [this](const json& record, const std::string& file) {
      saves.push_back(record);
      files.push_back(file);
      return true;
    };
    hub.buttonSound = [this] { ++clicks; };
    hub.playSound = [this](const eng::Sound& sound, const eng::PlayOptions&) {
      sounds.push_back(sound.empty() ? "" : sound.path());
      return 1;
    };

    auto& stage = app->stage();
    auto menuButton = eng::Rect::create(240, 160, 480, 320);
    menuButton->setTouchHandler([this](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Began) ++menuTouches;
      return true;
    });
    stage.insert(menuButton);
    blocker = eng::Rect::create(240, 160, app->actualContentWidth(), app->actualContentHeight());
    blocker->setFillColor(eng::Color{0, 0, 0, 1});
    blocker->setAlpha(0);
    blocker->setTouchHandler([](const eng::TouchEvent&) { return true; });
    stage.insert(blocker);
    layers = eng::Group::create();
    layers->setAlpha(0);
    stage.insert(layers);

    popup = &game::installDailyReward(app.app(), {.popup = layers, .blocker = blocker});
    popup->setBurstHook([this](eng::Group& layer, double x, double y) {
      bursts.push_back({&layer == &app->stage(), x, y});
    });
    setNow(2027, 5, 10, 12, 0);
  }
  void TearDown() override { game::resetCommonData(); }

  void setNow(int year, int month, int day, int hour, int minute) {
    app->service<eng::WallClock>().setNowSeconds(at(year, month, day, hour, minute));
  }
  static std::int64_t at(int year, int month, int day, int hour, int minute) {
    return eng::WallClock::fromLocal(eng::CalendarFields{
        .year = year, .month = month, .day = day, .hour = hour, .minute = minute});
  }
  // The end of a game-record load, where the daily-reward check runs.
  static void checkDailyReward() {
    game::commonData().recordReloaded(
        game::RecordReloaded{.point = game::RecordLoadPoint::GameRecordLoaded});
  }
  // Loads a record into the hub the way the load sequence does, ending with the check.
  void load(json record) {
    game::commonData().gameData = std::move(record);
    ASSERT_FALSE(game::commonData().recordReloaded.empty());
    checkDailyReward();
  }
  // A record whose last game over was yesterday evening, on streak day `streak`.
  json yesterdayRecord(int streak, int coins = 100) {
    return json{{"coins", coins},
                {"gems", 25},
                {"gamesCount", 12},
                {"appOpened", 9},
                {"abVersion", 4},
                {"daysInARow", streak},
                {"lastGameTime", at(2027, 5, 9, 20, 0)},
                {"fisrtGameTime", at(2027, 5, 1, 0, 0)},
                {"fisrtDayReward", true}};
  }
  bool popupVisible() const { return layers->alpha() == 1 && blocker->alpha() > 0.69; }
  bool popupHidden() const { return layers->alpha() == 0 && blocker->alpha() == 0; }
  void tapClaim() { ASSERT_TRUE(driver().tapName("dailyRewardClaim")); }
  eng::ScriptDriver& driver() { return app->service<eng::ScriptDriver>(); }
  double coins() const { return game::commonData().gameData["coins"].get<double>(); }

  struct Burst {
    bool onStage;
    double x, y;
  };

  testing_support::HeadlessApp app;
  RecordingAnalytics analytics;
  std::shared_ptr<eng::Rect> blocker;
  std::shared_ptr<eng::Group> layers;
  game::DailyRewardPopup* popup = nullptr;
  std::vector<json> saves;
  std::vector<std::string> files;
  std::vector<std::string> sounds;
  std::vector<Burst> bursts;
  int clicks = 0;
  int menuTouches = 0;
};

TEST_F(DailyRewardPopupTest, NoGameOverYetShowsNothingAndSavesNothing) {
  load(json{{"coins", 0}, {"gamesCount", 0}});
  EXPECT_FALSE(popup->isShown());
  EXPECT_TRUE(popupHidden());
  EXPECT_EQ(game::commonData().gameData["fisrtGameTime"], at(2027, 5, 10, 0, 0));
  EXPECT_TRUE(saves.empty());
  EXPECT_TRUE(analytics.events.empty());
}

TEST_F(DailyRewardPopupTest, ClaimPaysTheDaySavesCountsUpAndHidesAfter300ms) {
  load(yesterdayRecord(3));
  ASSERT_TRUE(popup->isShown());
  EXPECT_TRUE(popupVisible());
  EXPECT_EQ(popup->highlightedDay(), 4);
  EXPECT_EQ(popup->counterText(), "100");
  EXPECT_TRUE(saves.empty()) << "the check saves nothing";
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].first, "dailyBonus day 4 in version 4");

  // The blocker keeps every touch from the menu beneath.
  driver().tap(60, 300);
  driver().runFrames(2);
  EXPECT_EQ(menuTouches, 0);

  tapClaim();
  driver().runFrames(2);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(files[0], "zunoPro.dat");
  EXPECT_EQ(saves[0]["coins"], 200);
  EXPECT_EQ(saves[0]["daysInARow"], 4);
  EXPECT_EQ(saves[0]["lastGameTime"], at(2027, 5, 10, 12, 0));
  driver().runFrames(3);
  EXPECT_TRUE(popupVisible()) << "still up until 300 ms after the press";
  const int partway = std::stoi(popup->counterText());
  EXPECT_GT(partway, 100);
  EXPECT_LT(partway, 200);

  driver().runFrames(4);
  EXPECT_TRUE(popupVisible());
  driver().runFrames(3);
  EXPECT_TRUE(popupHidden());
  EXPECT_FALSE(popup->isShown());
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_TRUE(bursts[0].onStage) << "the burst is drawn above the layer holding the popup";
  EXPECT_EQ(bursts[0].x, 240);
  EXPECT_EQ(bursts[0].y, 280);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0], "CoinsGoal.mp3");

  // The count goes on after the hide and stops at the new balance, one coin per 10 ms.
  driver().runFrames(30);
  EXPECT_EQ(popup->counterText(), "200");

  // Hidden, the popup lets the menu have its touches again.
  driver().tap(60, 300);
  driver().runFrames(2);
  EXPECT_EQ(menuTouches, 1);
}

TEST_F(DailyRewardPopupTest, ADoublePressPaysOnce) {
  load(yesterdayRecord(1));
  tapClaim();
  driver().runFrames(2);
  tapClaim();
  driver().runFrames(2);
  driver().runFrames(20);
  EXPECT_EQ(saves.size(), 1u);
  EXPECT_EQ(coins(), 160);
  EXPECT_EQ(bursts.size(), 1u);
}

TEST_F(DailyRewardPopupTest, ShownAgainTheNextDayItPaysOnceMore) {
  load(yesterdayRecord(1));
  tapClaim();
  driver().runFrames(40);
  ASSERT_EQ(coins(), 160);
  ASSERT_TRUE(popupHidden());

  // The next launch's load (same process here): day 3, and the counter shows today's balance.
  setNow(2027, 5, 11, 9, 0);
  checkDailyReward();
  ASSERT_TRUE(popup->isShown());
  EXPECT_TRUE(popupVisible());
  EXPECT_EQ(popup->highlightedDay(), 3);
  EXPECT_EQ(popup->counterText(), "160");
  tapClaim();
  driver().runFrames(40);
  EXPECT_EQ(saves.size(), 2u);
  EXPECT_EQ(coins(), 240);
  EXPECT_EQ(popup->counterText(), "240");
  EXPECT_TRUE(popupHidden());
}

TEST_F(DailyRewardPopupTest, AReloadWithNothingDueClosesTheOpenPopupWithoutPaying) {
  load(yesterdayRecord(2));
  ASSERT_TRUE(popup->isShown());

  // The sign-in reload brings a copy that was already paid today.
  json paidToday = yesterdayRecord(3, 500);
  paidToday["lastGameTime"] = at(2027, 5, 10, 8, 0);
  load(paidToday);
  EXPECT_FALSE(popup->isShown());
  EXPECT_TRUE(popupHidden());
  driver().tap(240, 270);
  driver().runFrames(20);
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(menuTouches, 1) << "the closed popup no longer blocks the menu";
}

TEST_F(DailyRewardPopupTest, AReloadWithARewardDueShowsThePopupForTheNewRecord) {
  struct Case {
    const char* what;
    bool claimFirst;  // Claim on the first record, the reload coming before its popup hides
  };
  for (const Case& c : {Case{"before any Claim", false}, Case{"while a Claim hides", true}}) {
    saves.clear();
    bursts.clear();
    load(yesterdayRecord(1));
    ASSERT_TRUE(popup->isShown()) << c.what;
    if (c.claimFirst) {
      tapClaim();
      driver().runFrames(2);
      ASSERT_EQ(saves.size(), 1u) << c.what;
    }

    // The sign-in reload brings an older copy on streak day 5 with another balance.
    load(yesterdayRecord(5, 1000));
    ASSERT_TRUE(popup->isShown()) << c.what;
    EXPECT_EQ(popup->highlightedDay(), 6) << c.what;
    driver().runFrames(15);
    EXPECT_TRUE(popupVisible()) << c.what << ": the earlier Claim's hide leaves the new showing";
    EXPECT_EQ(popup->counterText(), "1000") << c.what << ": no earlier count runs over it";

    tapClaim();
    driver().runFrames(2);
    tapClaim();
    driver().runFrames(60);
    EXPECT_EQ(coins(), 1140) << c.what << ": the new record's day, once";
    ASSERT_EQ(saves.size(), c.claimFirst ? 2u : 1u) << c.what;
    EXPECT_EQ(saves.back()["daysInARow"], 6) << c.what;
    EXPECT_EQ(popup->counterText(), "1140") << c.what;
    EXPECT_TRUE(popupHidden()) << c.what;
  }
}

TEST_F(DailyRewardPopupTest, TheGemDayLeavesTheCounterStill) {
  struct Case {
    const char* what;
    int streak;
  };
  for (const Case& c : {Case{"day 7", 6}, Case{"an old record's streak of 9", 9}}) {
    saves.clear();
    setNow(2027, 5, 10, 12, 0);
    load(yesterdayRecord(c.streak));
    EXPECT_EQ(popup->highlightedDay(), 7) << c.what;
    tapClaim();
    driver().runFrames(40);
    ASSERT_EQ(saves.size(), 1u) << c.what;
    EXPECT_EQ(saves[0]["gems"], 26) << c.what;
    EXPECT_EQ(saves[0]["coins"], 100) << c.what;
    EXPECT_EQ(saves[0]["daysInARow"], 0) << c.what;
    EXPECT_EQ(popup->counterText(), "100") << c.what;
  }
}

TEST_F(DailyRewardPopupTest, TheDayCardsShowTheWeek) {
  load(yesterdayRecord(1));
  const auto& stage = app->stage();
  for (int day = 1; day <= 7; ++day) {
    auto card = stage.findByName("dailyRewardCard" + std::to_string(day));
    ASSERT_TRUE(card) << day;
    const auto& group = static_cast<const eng::Group&>(*card);
    const auto& amount = static_cast<const eng::Text&>(*group.child(group.numChildren() - 1));
    const auto& title = static_cast<const eng::Text&>(*group.child(2));
    EXPECT_EQ(title.text(), "Day " + std::to_string(day));
    EXPECT_EQ(amount.text(), day < 7 ? std::to_string(20 + 20 * day) + " Coins" : "1 Zuno Gem");
    EXPECT_EQ(group.child(1)->isVisible(), day == 2) << "the current day's card stands out";
  }
  // Day 1 starts at the real screen's left edge.
  auto first = stage.findByName("dailyRewardCard1");
  EXPECT_NEAR(first->x(), app->screenOriginX() + app->actualContentWidth() * 0.07, 1e-9);
}

}  // namespace
