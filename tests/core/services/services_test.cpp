// The hub helpers and the platform services the menu module starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/record_files.h"
#include "engine/platform/android_games.h"
#include "engine/platform/notifications.h"
#include "engine/util/json_util.h"
#include "engine/util/wall_clock.h"
#include "tests/core/records/menu_fixture.h"
#include "tests/support/idle_games.h"

namespace {

using records_test::Json;
using records_test::MenuApp;

TEST(HubRules, PlayerLevelAndTitles) {
  // The steps fit level n starting at 50 * n * (n + 1) meters: 50 * 10 * 11 = 5500, so 5499 is
  // still level 9. Both sides of several thresholds are listed, and a negative distance must give
  // level 0.
  const std::pair<double, int> levels[] = {{0, 0},    {99, 0},    {100, 1},    {299, 1},
                                           {300, 2},  {599, 2},   {600, 3},    {1500, 5},
                                           {5499, 9}, {5500, 10}, {21000, 20}, {-5, 0}};
  for (auto [meters, level] : levels) EXPECT_EQ(game::playerLevel(meters), level) << meters;

  // Mostly the edges of each title's band, so a shifted boundary fails here. The last title has no
  // upper end: level 80 keeps the title that begins at 35.
  const std::pair<int, const char*> titles[] = {
      {0, "ROOKIE"},    {4, "ROOKIE"},       {5, "BEGINNER"},      {9, "BEGINNER"},
      {10, "TALENTED"}, {15, "ADVANCED"},    {20, "PROFESSIONAL"}, {25, "EXPERT"},
      {34, "MASTER"},   {35, "ZUNO VORNET"}, {80, "ZUNO VORNET"}};
  for (auto [level, title] : titles) EXPECT_EQ(game::levelName(level), title) << level;

  // Through the hub, reading the record in memory at the moment of the call.
  MenuApp m;
  m.loadMenu();
  m.hub().gameData = Json{{"totalMeters", 1500}};
  // 1500 meters is exactly where level 5 starts (50 * 5 * 6), and level 5 is the first with the
  // second title, so both lookups are checked at an edge.
  EXPECT_EQ(m.hub().getLevel(), 5);
  EXPECT_EQ(m.hub().getLevelName(m.hub().getLevel()), "BEGINNER");
}

TEST(HubRules, NumberTexts) {
  // The minus sign must not count as a digit when grouping: -100000 has six digits and may not
  // become "-,100,000". A fraction stays behind the last group, and a whole double prints no
  // decimals. The largest value is below 2^53, so a double holds it exactly.
  const std::pair<double, const char*> commas[] = {{0, "0"},
                                                   {123, "123"},
                                                   {999, "999"},
                                                   {1000, "1,000"},
                                                   {100000, "100,000"},
                                                   {1234567, "1,234,567"},
                                                   {-1234, "-1,234"},
                                                   {-100000, "-100,000"},
                                                   {-999, "-999"},
                                                   {1234.5, "1,234.5"},
                                                   {123456789012345, "123,456,789,012,345"},
                                                   {250.0, "250"}};
  for (auto [value, text] : commas) EXPECT_EQ(game::commaValue(value), text) << value;

  // Halves go to the even neighbour: 1/8 is 12.5 and gives 12%, while 3/8 is 37.5 and gives 38%.
  // With zero bounces the expected texts match a divisor of one, so 5 and 0 give 500% and 0 and 0
  // give 0% instead of a division by zero.
  const std::tuple<double, double, const char*> ratios[] = {
      {1, 8, "12%"}, {3, 8, "38%"}, {0, 0, "0%"}, {5, 0, "500%"}, {2, 3, "67%"}};
  for (auto [perfect, bounces, text] : ratios) {
    EXPECT_EQ(game::perfectRatioText(perfect, bounces), text) << perfect << "/" << bounces;
  }
}

TEST(HubServices, HighScoreReminderOnlyInTheDay) {
  const std::int64_t midnight = 1798761600;  // 2027-01-01 00:00, the tests' zone is UTC
  // Minutes since midnight. The window is half open: 10:00 and 20:59 schedule, 9:59 and 21:00 do
  // not.
  const std::pair<int, bool> times[] = {
      {9 * 60 + 59, false}, {10 * 60, true}, {20 * 60 + 59, true}, {21 * 60, false}};
  for (auto [minute, schedules] : times) {
    MenuApp m;
    m.loadMenu();
    auto& notifications = m.app().service<eng::DesktopNotifications>();
    // Planted so that the call has something to clear. Outside the window the list must end up
    // empty, and inside it must hold just the new reminder, so the old one goes in both cases.
    notifications.schedule(1000, "an older reminder", Json::object());
    std::int64_t now = midnight + minute * 60;
    // The clock has to be set before the hub call, because both the window check and the fire time
    // below depend on it.
    m.app().service<eng::WallClock>().setNowSeconds(now);
    m.hub().setHighScoreNotification(1234);
    if (!schedules) {
      EXPECT_TRUE(notifications.pending().empty()) << minute;
      continue;
    }
    ASSERT_EQ(notifications.pending().size(), 1u) << minute;
    const eng::PendingNotification& p = notifications.pending()[0];
    // 259200 seconds is 3 * 24 * 3600, so the reminder fires three days later at the same time of
    // day, which keeps it inside the window.
    EXPECT_EQ(p.fireAt, now + 259200);
    EXPECT_EQ(p.alert, "Win a free cards pack if you reach more than 1234 points");
    EXPECT_EQ(p.custom, (Json{{"getTropy", true}}));
  }
}

TEST(HubServices, AppOpenMilestones) {
  struct Case {
    Json record;
    std::vector<std::string> events;
  };
  // Counts 4 and 7 log nothing, while 5 and 100 do. A record without abVersion still logs, but its
  // event name drops the version ending.
  const Case cases[] = {
      {{{"appOpened", 4}, {"abVersion", 4}}, {}},
      {{{"appOpened", 5}, {"abVersion", 4}}, {"App opened 5 times in version 4"}},
      {{{"appOpened", 5}}, {"App opened 5 times"}},
      {{{"appOpened", 100}, {"abVersion", 2}}, {"App opened 100 times in version 2"}},
      {{{"appOpened", 7}, {"abVersion", 4}}, {}},
  };
  for (const Case& c : cases) {
    MenuApp m;
    m.loadMenu();
    m.frames(3);
    ASSERT_TRUE(m.app().service<game::MenuServices>().analyticsReady());
    // Loading the menu and running frames may log events of their own, so only those added after
    // this count are compared. This relies on the event list growing at its end.
    std::size_t before = m.events().size();
    // Replaces the record the menu loaded, so the case's counter alone decides what is logged.
    m.hub().gameData = c.record;
    m.app().service<game::MenuServices>().logAppOpens();
    std::vector<std::string> names = m.eventNames();
    EXPECT_EQ(std::vector<std::string>(names.begin() + before, names.end()), c.events)
        << c.record.dump();
  }

  // The parameters, as texts.
  Json g{{"appOpened", 3}, {"gamesCount", 4}, {"highScore", 90},
         {"coins", 10},    {"usedcoins", 5},  {"totalScore", 150}};
  // The total adds coins held and coins used, 10 + 5 = 15, and the average is 150 / 4 = 37.5. The
  // whole set is compared, so an extra parameter would fail too.
  EXPECT_EQ(
      game::appOpenParams(g),
      (eng::AnalyticsParams{
          {"gamesCount", "4"}, {"highScore", "90"}, {"totalCoins", "15"}, {"avgScore", "37.5"}}));
}

TEST(HubServices, AppOpenWaitsForAnalyticsAndTheTrophyEvent) {
  // The delay leaves a stretch in which the records are loaded but analytics is not ready. The
  // games service fails to start, so no sign-in completion reloads the records in the middle of
  // the test.
  MenuApp m("android", {{"analyticsReady", {{"delayFrames", 5}}}, {"gamesInit", {{"fail", true}}}});
  m.loadMenu();
  m.hub().isTropyOnHighScore = true;
  // Called directly because loadMenu alone does not show the menu. It counts this opening, but the
  // events are held back until analytics is ready.
  game::loadRecordsAtFirstShow(m.app());
  auto& services = m.app().service<game::MenuServices>();
  EXPECT_TRUE(services.appOpensPending());
  EXPECT_TRUE(m.events().empty());
  // Ten frames outlast the delay of five, after which the held events go out in a fixed order: the
  // plain open, the milestone, then the trophy one.
  m.frames(10);
  EXPECT_FALSE(services.appOpensPending());
  std::vector<Json> events = m.events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0]["name"], "appOpened");
  EXPECT_EQ(events[0]["params"], Json::object());
  EXPECT_EQ(events[1]["name"], "App opened 1 times in version 4");
  EXPECT_EQ(events[2]["name"], "App opened from trophy notification");
  EXPECT_EQ(events[2]["params"]["appOpened"], "1");
  EXPECT_EQ(events[2]["params"]["avgScore"], "0");
}

TEST(HubServices, ExitEvents) {
  for (int opened : {1, 2}) {
    MenuApp m;
    m.loadMenu();
    m.frames(3);
    // Set after the frames and before the exit, so the exit events read these numbers. The count
    // of openings travels as the "reason" text.
    m.hub().gameData = Json{{"appOpened", opened},
                            {"gamesCount", 2},
                            {"highScore", 77},
                            {"bounces", 8},
                            {"bouncesPerfect", 1}};
    m.app().postSystemEvent(eng::SystemEventType::ApplicationExit);
    // The exit event is posted, and a frame is run before the results are read.
    m.frames(1);
    std::vector<Json> events = m.events();
    auto at = std::find_if(events.begin(), events.end(),
                           [](const Json& e) { return e["name"] == "SessionEnd"; });
    ASSERT_NE(at, events.end());
    EXPECT_EQ((*at)["params"],
              (Json{{"gamesCount", "2"}, {"highScore", "77"}, {"reason", std::to_string(opened)}}));
    bool first = std::any_of(events.begin(), events.end(),
                             [](const Json& e) { return e["name"] == "FirstSessionEnd"; });
    EXPECT_EQ(first, opened == 1);
    if (opened == 1) {
      // This needs the event carrying the ratio to be the last one logged. 1 perfect bounce of 8
      // is 12.5%, which rounds to the even 12.
      EXPECT_EQ(events.back()["params"]["perfectRatio"], "12%");
    }
  }
}

TEST(HubServices, UnhandledErrorsAreSentOnceAnalyticsIsReady) {
  MenuApp m("android", {{"analyticsReady", {{"delayFrames", 4}}}});
  m.loadMenu();
  // Reported before analytics is ready. It is dropped, not kept for later, which is why a single
  // error is expected below.
  m.app().reportError("early trouble");
  m.frames(8);
  m.app().reportError("late trouble");
  std::vector<Json> events = m.events();
  std::vector<Json> errors;
  std::copy_if(events.begin(), events.end(), std::back_inserter(errors),
               [](const Json& e) { return e["name"] == "Error"; });
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["params"]["errorMessage"], "late trouble");
  EXPECT_TRUE(errors[0]["params"].contains("stackTrace"));
}

TEST(HubServices, SignInCompletion) {
  struct Case {
    const char* name;
    Json standins;
    bool connected;
    bool reloaded;
  };
  // A failed sign-in still counts as a completed one: the records reload and the flag gets a
  // value. Only a service that never starts leaves the flag absent, so has_value() means
  // "finished", not "signed in".
  const Case cases[] = {
      {"signed in", nullptr, true, true},
      {"sign-in fails", {{"signIn", {{"fail", true}}}}, true, true},
      {"service does not start", {{"gamesInit", {{"fail", true}}}}, false, false},
  };
  for (const Case& c : cases) {
    MenuApp m("android", c.standins);
    m.showMenu();
    int reloads = 0;
    int leaderboards = 0;
    // The completion's steps in their order: the reload, the leaderboard, then the flag.
    auto load = m.hub().loadAfterLogin;
    // The wrappers count the calls and then run the saved originals, so the hub behaves as before.
    // They are installed before the first frames run, since the completion arrives during those
    // frames.
    m.hub().loadAfterLogin = [&] {
      ++reloads;
      EXPECT_EQ(leaderboards, 0) << c.name;
      EXPECT_FALSE(m.hub().gpgsConnected.has_value()) << c.name;
      load();
    };
    auto reload = m.hub().reloadLeaderboard;
    m.hub().reloadLeaderboard = [&](std::function<void()> done) {
      ++leaderboards;
      EXPECT_EQ(reloads, 1) << c.name;
      EXPECT_FALSE(m.hub().gpgsConnected.has_value()) << c.name;
      EXPECT_FALSE(done);
      reload(std::move(done));
    };
    EXPECT_FALSE(m.hub().gpgsConnected.has_value());
    m.frames(10);
    EXPECT_EQ(m.hub().gpgsConnected.has_value(), c.connected) << c.name;
    EXPECT_EQ(reloads, c.reloaded ? 1 : 0) << c.name;
    EXPECT_EQ(leaderboards, c.reloaded ? 1 : 0) << c.name;
    // The reload after sign-in must not count the opening a second time.
    EXPECT_EQ(m.hub().gameData["appOpened"], 1) << c.name;
  }
}

TEST(HubServices, DailyLeaderboard) {
  MenuApp m("android", {{"leaderboardLoad", {{"delayFrames", 2}}}});
  m.loadMenu();
  m.frames(5);  // started and signed in
  ASSERT_TRUE(m.hub().androidGamesService->isSignedIn());
  m.hub().androidGamesService->submitScore(config::androidScoreLeaderboardId, 420, "Kolani");
  m.frames(3);
  // The sign-in completion has already asked for the leaderboard, so the lists are cleared to make
  // sure what is checked below comes from this reload.
  m.hub().leaderboard = {};
  bool done = false;
  m.hub().reloadLeaderboard([&] {
    done = true;
    ASSERT_TRUE(m.hub().leaderboard.top.has_value());
  });
  // The load is delayed by two frames, so the call has to return before a list is there.
  EXPECT_FALSE(m.hub().leaderboard.top.has_value());
  m.frames(4);
  EXPECT_TRUE(done);
  ASSERT_TRUE(m.hub().leaderboard.top.has_value());
  ASSERT_TRUE(m.hub().leaderboard.single.has_value());
  ASSERT_EQ(m.hub().leaderboard.single->size(), 1u);
  EXPECT_EQ(m.hub().leaderboard.single->front().score, 420);
  EXPECT_LE(m.hub().leaderboard.top->size(), 5u);
}

// An Android games service whose score loads wait until the test answers them, in any order.
class ScriptedAndroidGames : public testing_support::IdleAndroidGames {
 public:
  // Keeps the request together with its callback. Entries stay in the vector after being answered,
  // so an index names the same load for the whole test.
  struct Load {
    eng::LeaderboardQuery query;
    std::function<void(const eng::LeaderboardReply&)> done;
  };

  void loadScores(const eng::LeaderboardQuery& query,
                  std::function<void(const eng::LeaderboardReply&)> done) override {
    loads.push_back({query, std::move(done)});
  }

  // Answers load i with these scores, or with an error and no list.
  void answer(std::size_t i, std::optional<std::vector<eng::LeaderboardEntry>> scores) {
    eng::LeaderboardReply reply;
    reply.isError = !scores.has_value();
    reply.scores = std::move(scores);
    loads.at(i).done(reply);
  }

  std::vector<Load> loads;
};

std::vector<eng::LeaderboardEntry> scoresOf(std::initializer_list<std::int64_t> scores) {
  std::vector<eng::LeaderboardEntry> out;
  for (std::int64_t score : scores) {
    // The rank is taken from the size before the push, so it starts at 1: {900, 700, 420} get
    // ranks 1, 2 and 3.
    out.push_back({.rank = static_cast<std::int64_t>(out.size()) + 1, .score = score});
  }
  return out;
}

TEST(HubServices, DailyLeaderboardRequestsAndReplies) {
  ScriptedAndroidGames games;
  MenuApp m;
  m.loadMenu();
  m.hub().androidGamesService = &games;
  // A reference into the hub, so the checks below see each reply as soon as it is stored.
  game::DailyLeaderboard& board = m.hub().leaderboard;

  int done = 0;
  m.hub().reloadLeaderboard([&] { ++done; });
  // Both requests go out at once, neither waiting for the other. Each reload adds two loads: the
  // top list at the even index, the player's own entry at the odd one.
  ASSERT_EQ(games.loads.size(), 2u);
  // The day's best five read fresh, and the player's own entry, which may come from the cache.
  const eng::LeaderboardQuery& top = games.loads[0].query;
  EXPECT_EQ(top.leaderboardId, config::androidScoreLeaderboardId);
  EXPECT_EQ(top.span, eng::LeaderboardSpan::Daily);
  EXPECT_EQ(top.maxResults, 5);
  EXPECT_FALSE(top.aroundPlayer);
  EXPECT_TRUE(top.fresh);
  // Like top, this refers into the vector, which may move its elements when another reload adds
  // loads. Both references are therefore used up before the next reload.
  const eng::LeaderboardQuery& own = games.loads[1].query;
  EXPECT_EQ(own.leaderboardId, config::androidScoreLeaderboardId);
  EXPECT_EQ(own.span, eng::LeaderboardSpan::Daily);
  EXPECT_EQ(own.maxResults, 1);
  EXPECT_TRUE(own.aroundPlayer);
  EXPECT_FALSE(own.fresh);

  // The player's entry may come first: it is stored, and the function waits for the top list.
  games.answer(1, scoresOf({420}));
  ASSERT_TRUE(board.single.has_value());
  EXPECT_EQ(board.single->front().score, 420);
  EXPECT_FALSE(board.top.has_value());
  EXPECT_EQ(done, 0);
  games.answer(0, scoresOf({900, 700, 420}));
  ASSERT_TRUE(board.top.has_value());
  EXPECT_EQ(board.top->size(), 3u);
  EXPECT_EQ(done, 1);

  // Each reply replaces its list whole: a reply without a list leaves it absent, not empty.
  m.hub().reloadLeaderboard({});
  ASSERT_EQ(games.loads.size(), 4u);
  games.answer(2, std::nullopt);
  EXPECT_FALSE(board.top.has_value());
  games.answer(3, scoresOf({}));
  ASSERT_TRUE(board.single.has_value());
  EXPECT_TRUE(board.single->empty());

  // Two reloads under way: the lists are those of the replies that arrived last.
  m.hub().reloadLeaderboard({});
  m.hub().reloadLeaderboard({});
  // Loads 4 and 5 belong to the first of these reloads, 6 and 7 to the second.
  ASSERT_EQ(games.loads.size(), 8u);
  // Top list: 6 arrives, then 4, so the older reload's 600 stays. Own entry: 7 clears the list,
  // then 5 fills it with 50. Replies are not matched to the newest request.
  games.answer(6, scoresOf({800}));
  games.answer(4, scoresOf({600}));
  games.answer(7, std::nullopt);
  games.answer(5, scoresOf({50}));
  ASSERT_TRUE(board.top.has_value());
  EXPECT_EQ(board.top->front().score, 600);
  ASSERT_TRUE(board.single.has_value());
  EXPECT_EQ(board.single->front().score, 50);
  // The later reloads passed an empty function, which the top list's reply must cope with, and the
  // first reload's function is not called again.
  EXPECT_EQ(done, 1);

  m.hub().androidGamesService = nullptr;
}

TEST(HubServices, SignInPostsUnlocksThatWereDroppedEarlier) {
  // GOAL was unlocked on a day the player was signed out, so its post never arrived.
  struct Case {
    const char* name;
    Json standins;
    bool signedIn;
  };
  const Case cases[] = {
      {"signed in", nullptr, true},
      {"sign-in fails", {{"signIn", {{"fail", true}}}}, false},
  };
  for (const auto& [name, standins, signedIn] : cases) {
    MenuApp m("android", standins);
    // Written before the menu is shown, since the records are read then. The second name has no
    // matching achievement id, and the expected list shows that it is skipped without stopping
    // GOAL.
    m.writeRecord(game::GAME_DATA_FILE, {{"unlockedAchivments", {"GOAL", "RetiredAchievement"}}});
    m.showMenu();
    m.frames(10);
    ASSERT_TRUE(m.hub().gpgsConnected.has_value()) << name;
    // The file may not exist when nothing was posted, so a missing one is read as an empty list.
    auto state = eng::readJsonObjectFile(m.platformDir() / "games.json");
    Json posted = state ? state->value("achievements", Json::array()) : Json::array();
    ASSERT_EQ(m.hub().androidGamesService->isSignedIn(), signedIn) << name;
    EXPECT_EQ(posted, signedIn ? Json::array({config::achievementGOAL}) : Json::array()) << name;
  }
}

TEST(HubServices, SignInPostsUnlocksThatCameWithTheCloudCopy) {
  // GOAL was unlocked on another device: only the snapshot knows it.
  MenuApp m("android");
  // The local record lists no unlocks, so a posted GOAL can only come from the snapshot. The
  // posting therefore has to follow the reload that brings in the cloud copy.
  m.writeRecord(game::GAME_DATA_FILE, {{"unlockedAchivments", Json::array()}});
  m.writeSnapshot(game::GAME_DATA_FILE, {{"unlockedAchivments", {"GOAL"}}});
  m.showMenu();
  m.frames(10);
  ASSERT_TRUE(m.hub().androidGamesService->isSignedIn());
  auto state = eng::readJsonObjectFile(m.platformDir() / "games.json");
  Json posted = state ? state->value("achievements", Json::array()) : Json::array();
  EXPECT_EQ(posted, Json::array({config::achievementGOAL}));
}

TEST(HubServices, AchievementsPostToThePlatformsService) {
  // The share's unlock posts at once, to the games service of the platform the app runs on.
  const std::pair<const char*, const char*> platforms[] = {{"android", "games.json"},
                                                           {"ios", "ios_games.json"}};
  for (const auto& [platform, file] : platforms) {
    MenuApp m(platform);
    m.loadMenu();
    m.frames(5);  // Android signed in, iOS initialised
    ASSERT_TRUE(game::unlockAchivment("LittleBragger", true)) << platform;
    // Both files are read for each platform, so a post that went to the wrong service, or to both,
    // would fail.
    for (const auto& [other, otherFile] : platforms) {
      auto state = eng::readJsonObjectFile(m.platformDir() / otherFile);
      Json posted = state ? state->value("achievements", Json::array()) : Json::array();
      // The string_view makes this compare the text; two const char* would compare addresses.
      EXPECT_EQ(posted, other == std::string_view(platform)
                            ? Json::array({config::achievementLittleBragger})
                            : Json::array())
          << platform << " in " << otherFile;
    }
  }
}

TEST(HubServices, FailedLeaderboardLeavesTheListsAbsent) {
  MenuApp m("android", {{"signIn", {{"fail", true}}}});
  m.loadMenu();
  m.frames(10);  // the sign-in failed; its completion asked for the leaderboard anyway
  EXPECT_TRUE(m.hub().gpgsConnected.has_value());
  // Absent, not empty: an empty list would mean that a reply came back with no scores.
  EXPECT_FALSE(m.hub().leaderboard.top.has_value());
  EXPECT_FALSE(m.hub().leaderboard.single.has_value());
}

TEST(HubServices, SoundsAndFrameListeners) {
  MenuApp m;
  m.loadMenu();
  const eng::Sound& click = m.app().service<game::MenuServices>().clickSound();
  ASSERT_TRUE(click);
  m.hub().isMute = true;
  // A muted hub returns 0 and an audible one a positive value, so callers can tell whether the
  // sound started.
  EXPECT_EQ(m.hub().playSound(click, {}), 0);
  m.hub().isMute = false;
  EXPECT_GT(m.hub().playSound(click, {}), 0);

  int ticks = 0;
  game::FrameListenerToken token =
      m.hub().addFrameListener([&](const eng::FrameEvent&) { ++ticks; }, "counter");
  m.frames(3);
  EXPECT_EQ(ticks, 3);
  m.hub().removeFrameListener(token, "counter");
  // Removing a token that was never handed out has to be harmless.
  m.hub().removeFrameListener(0, "nothing");
  m.frames(3);
  EXPECT_EQ(ticks, 3);
}

TEST(HubServices, IosGamesServiceStartsWithTheApp) {
  MenuApp m("ios");
  m.loadMenu();
  EXPECT_EQ(m.hub().androidGamesService, nullptr);
  ASSERT_NE(m.hub().iosGamesService, nullptr);
  ASSERT_NE(m.hub().keyValueStore, nullptr);
  m.frames(3);
  EXPECT_TRUE(m.app().service<eng::DesktopIosGames>().isInitialised());
  // The flag belongs to the Android sign-in, so it stays absent here even though the iOS service
  // has initialised.
  EXPECT_FALSE(m.hub().gpgsConnected.has_value());
}

}  // namespace
