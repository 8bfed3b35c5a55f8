// The run settlement driven without a renderer: a fresh hub holding a game record, a counting
// save, recorded analytics and games-service submissions, a fixed wall clock and timers the test
// fires by hand.
#include "meta/settlement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "core/achivmentsManager.h"
#include "core/commonData.h"
#include "core/record_load.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "tests/support/idle_games.h"
#include "tests/support/recording_analytics.h"

namespace {

using game::GameStats;
using game::Settlement;
using nlohmann::json;

// 2027-01-01 12:00 UTC.
constexpr std::int64_t kNoon = 1798804800;
constexpr std::int64_t kDayStart = 1798761600;

struct Submission {
  std::string board;
  std::int64_t score;
  std::optional<std::string> tag;
  bool withDone;
};

class RecordingGames : public testing_support::IdleAndroidGames {
 public:
  void submitScore(const std::string& board, std::int64_t score, std::optional<std::string> tag,
                   std::function<void(bool)> done) override {
    submissions.push_back({board, score, tag, static_cast<bool>(done)});
    if (done) pending.push_back(std::move(done));
  }
  void unlockAchievement(const std::string& id) override { unlocks.push_back(id); }
  std::vector<Submission> submissions;
  std::vector<std::function<void(bool)>> pending;
  std::vector<std::string> unlocks;
};

class RecordingIosGames : public eng::IosGamesService {
 public:
  void init(std::function<void(bool)>) override {}
  void submitScore(const std::string& category, std::int64_t score) override {
    submissions.emplace_back(category, score);
  }
  void unlockAchievement(const std::string& id) override { unlocks.push_back(id); }
  void showLeaderboards(const std::string&) override {}
  void showAchievements() override {}
  std::vector<std::pair<std::string, std::int64_t>> submissions;
  std::vector<std::string> unlocks;
};

class SettlementTest : public ::testing::Test {
 protected:
  void SetUp() override { fresh(); }
  // A new hub and record, nothing recorded yet.
  void fresh() {
    settlement_.reset();
    analytics.events.clear();
    games.submissions.clear();
    games.pending.clear();
    games.unlocks.clear();
    ios.submissions.clear();
    ios.unlocks.clear();
    randomRanges.clear();
    view = {};
    saved.clear();
    reminders.clear();
    reloads.clear();
    timers.clear();
    game::resetCommonData();
    game::resetAchivmentsManager();
    auto& hub = game::commonData();
    hub.gameData = game::newGameRecord("en");
    game::completeGameRecord(hub.gameData, "en");
    // Event names without the variant suffix unless a case sets one.
    hub.gameData.erase("abVersion");
    hub.gameData["gamesCount"] = 5;
    hub.selectedSkin = "Kolani";
    hub.analytics = &analytics;
    hub.androidGamesService = &games;
    hub.saveTable = [this](const json& record, const std::string& file) {
      saved.push_back(record);
      EXPECT_EQ(file, "zunoPro.dat");
      return true;
    };
    hub.setHighScoreNotification = [this](double score) { reminders.push_back(score); };
    hub.reloadLeaderboard = [this](std::function<void()> done) { reloads.push_back(done); };
  }
  void TearDown() override {
    game::resetAchivmentsManager();
    game::resetCommonData();
  }

  Settlement& settlement() {
    if (!settlement_) {
      settlement_ = std::make_unique<Settlement>(game::SettlementContext{
          .isAndroid = isAndroid,
          .nowSeconds = [this] { return now; },
          .randomInt =
              [this](int low, int high) {
                randomRanges.emplace_back(low, high);
                return low;
              },
          .after = [this](double, std::function<void()> fn) { timers.push_back(std::move(fn)); },
          .currentScene = [this] { return scene; },
          .letterboxHalfWidth = 88,
      });
      settlement_->setView(view);
    }
    return *settlement_;
  }
  void fireTimers() {
    auto due = std::move(timers);
    timers.clear();
    for (auto& fn : due) fn();
  }
  json& gd() { return game::commonData().gameData; }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, params] : analytics.events) names.push_back(name);
    return names;
  }
  const eng::AnalyticsParams* event(const std::string& name) const {
    for (const auto& [n, params] : analytics.events) {
      if (n == name) return &params;
    }
    return nullptr;
  }
  static GameStats run(double score, int coins = 10, double meters = 40) {
    GameStats r;
    r.gameScore = score;
    r.coins = coins;
    r.meters = meters;
    r.bounces = 12;
    r.bouncesPerfect = 4, r.bouncesGood = 3, r.bouncesEarly = 2, r.bouncesLate = 1;
    r.bouncesLeft = 7, r.bouncesRight = 5;
    r.jumps = 3;
    r.combo = 4;
    r.finishReason = "referee";
    return r;
  }
  // Signs the player in with the daily lists: own entry `ownId`, top entry at rank.
  void leaders(int rank, const std::string& topId = "me") {
    auto& hub = game::commonData();
    hub.gpgsConnected = true;
    eng::LeaderboardEntry top{
        .player = eng::LeaderboardPlayer{"Ann", topId}, .rank = rank, .score = 5000};
    eng::LeaderboardEntry own{
        .player = eng::LeaderboardPlayer{"Ann", "me"}, .rank = rank, .score = 5000};
    hub.leaderboard.top = std::vector{top};
    hub.leaderboard.single = std::vector{own};
  }

  // Completes the first challenge on offer in the current game; gives its record.
  static game::Challenge completeAChallenge() {
    game::startGameTracking();
    const std::vector<game::Challenge> offered = game::getChalenges();
    EXPECT_FALSE(offered.empty());
    EXPECT_TRUE(game::unlockChallenge(offered.front().name));
    return offered.front();
  }

  testing_support::RecordingAnalytics analytics;
  RecordingGames games;
  RecordingIosGames ios;
  std::vector<std::pair<int, int>> randomRanges;
  std::vector<json> saved;
  std::vector<double> reminders;
  std::vector<std::function<void()>> reloads;
  std::vector<std::function<void()>> timers;
  std::int64_t now = kNoon;
  std::string scene = "game";
  bool isAndroid = true;
  game::SettlementView view;
  std::unique_ptr<Settlement> settlement_;
};

// The short settlement's keys, and the full settlement's choice by the games counted.
TEST_F(SettlementTest, ChoiceAndShortSettlementChangeOnlyTheShortColumn) {
  for (int played : {0, 1, 2}) {
    SCOPED_TRACE(played);
    fresh();
    gd()["gamesCount"] = played;
    gd()["highScore"] = 100;
    bool victory = false;
    int coinRefreshes = 0;
    view.showVictory = [&] { victory = true; };
    view.refreshCoins = [&] { ++coinRefreshes; };
    const json before = gd();
    GameStats r = run(150);
    r.letterZ = r.letterU = r.letterN = r.letterO = true;
    settlement().settle(r);
    EXPECT_EQ(victory, played < 2);
    // Only the full settlement refreshes the runner's coin counter.
    EXPECT_EQ(coinRefreshes, played < 2 ? 0 : 1);
    if (played == 2) {
      EXPECT_EQ(gd()["lastScores"][2], 150);
      EXPECT_FALSE(games.submissions.empty());
      continue;
    }
    std::set<std::string> changed;
    for (const auto& op : json::diff(before, gd())) changed.insert(op["path"].get<std::string>());
    EXPECT_EQ(changed,
              (std::set<std::string>{"/coins", "/gamesCount", "/totalScore", "/bounces",
                                     "/bouncesPerfect", "/bouncesGood", "/bouncesEarly",
                                     "/bouncesLate", "/jumps", "/highScore", "/commonPacks"}));
    EXPECT_EQ(gd()["gamesCount"], played + 1);
    EXPECT_EQ(gd()["coins"], before.value("coins", 0.0) + 10);
    EXPECT_EQ(gd()["bouncesLate"], before.value("bouncesLate", 0.0) + 1);
    EXPECT_EQ(gd()["highScore"], 150);
    EXPECT_EQ(gd()["commonPacks"], before.value("commonPacks", 0.0) + 1);
    EXPECT_EQ(saved.size(), 1u);
    EXPECT_TRUE(games.submissions.empty());
    EXPECT_EQ(eventNames(),
              std::vector<std::string>{"Played " + std::to_string(played + 1) + " games"});
  }
}

// The ring of the last ten scores and the letters' spacing.
TEST_F(SettlementTest, LastScoresRingAndLetterMargin) {
  const std::pair<int, int> slots[] = {{2, 3}, {9, 10}, {10, 1}, {19, 10}};
  for (auto [n, entry] : slots) {
    SCOPED_TRACE(n);
    fresh();
    gd()["gamesCount"] = n;
    settlement().settle(run(777));
    EXPECT_EQ(gd()["lastScores"][entry - 1], 777);
    EXPECT_EQ(gd()["lastScores"].size(), 10u);
  }
  struct Case {
    double before;
    bool letters;
    double after;
  };
  for (const Case c : {Case{5.4, false, 5}, Case{7, false, 6.5}, Case{5, true, 7}}) {
    fresh();
    gd()["letterMargin"] = c.before;
    GameStats r = run(10);
    if (c.letters) r.letterZ = r.letterU = r.letterN = r.letterO = true;
    const double packs = gd()["commonPacks"].get<double>();
    settlement().settle(r);
    EXPECT_DOUBLE_EQ(gd()["letterMargin"].get<double>(), c.after) << c.before;
    EXPECT_EQ(gd()["commonPacks"].get<double>(), packs + (c.letters ? 1 : 0));
  }
  // Three letters: one event per letter, in order, with the margin before the change.
  fresh();
  gd()["letterMargin"] = 8;
  GameStats r = run(10);
  r.letterZ = r.letterN = r.letterO = true;
  settlement().settle(r);
  std::vector<std::string> letters;
  for (const auto& name : eventNames()) {
    if (name.rfind("lettersCollected ", 0) == 0) letters.push_back(name);
  }
  EXPECT_EQ(letters, (std::vector<std::string>{"lettersCollected Z", "lettersCollected N",
                                               "lettersCollected O"}));
  EXPECT_EQ(event("lettersCollected Z")->at("letterMargin"), "8");
  EXPECT_EQ(event("lettersCollected Z")->at("gamesCount"), "6");
}

// Milestones: strictly between the old and the new value; games on equality.
TEST_F(SettlementTest, MilestoneEvents) {
  struct Coins {
    double before, won;
    std::vector<std::string> events;
  };
  for (const Coins& c : {Coins{15, 5, {}}, Coins{20, 10, {}},
                         Coins{15, 45, {"reached 20 coins", "reached 50 coins"}}}) {
    fresh();
    gd()["coins"] = c.before;
    gd()["usedcoins"] = 0;
    settlement().settle(run(0, static_cast<int>(c.won)));
    std::vector<std::string> reached;
    for (const auto& name : eventNames()) {
      if (name.rfind("reached ", 0) == 0) reached.push_back(name);
    }
    EXPECT_EQ(reached, c.events) << c.before << " + " << c.won;
  }

  fresh();
  gd()["highScore"] = 900;
  gd()["abVersion"] = 4;
  settlement().settle(run(2500, 0));
  std::vector<std::string> points;
  for (const auto& name : eventNames()) {
    if (name.find(" points") != std::string::npos) points.push_back(name);
  }
  EXPECT_EQ(points, (std::vector<std::string>{"reached 1000 points in version 4",
                                              "reached 2000 points in version 4"}));
  EXPECT_EQ(event("reached 1000 points in version 4")->at("gamesCount"), "5");
  EXPECT_NE(event("finishGame in version 4"), nullptr);

  // A score equal to the high score is none: no confetti, no reminder, "youReached".
  fresh();
  gd()["highScore"] = 900;
  bool confetti = false;
  std::string title;
  view.startConfetti = [&] { confetti = true; };
  view.scoreTitle = [&](const std::string& t) { title = t; };
  settlement().settle(run(900));
  EXPECT_FALSE(confetti);
  EXPECT_TRUE(reminders.empty());
  EXPECT_NE(title, "NEW HIGH SCORE:");
  EXPECT_EQ(title.back(), ':');
  EXPECT_FALSE(settlement().newHighScore());

  // "Played 3 games" with the average of 1000 points over three games.
  fresh();
  gd()["gamesCount"] = 2;
  gd()["totalScore"] = 1000;
  gd()["coins"] = 5;
  gd()["usedcoins"] = 7;
  settlement().settle(run(0, 0));
  const auto* played = event("Played 3 games");
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->at("avgScore"), "333.33333333333");
  EXPECT_EQ(played->at("totalCoins"), "12");
}

// The run's event and the submissions, Android and iOS.
TEST_F(SettlementTest, FinishGameEventAndSubmissions) {
  gd()["highScore"] = 5000;
  // The spinner starts after the score has gone and before the combo goes.
  std::vector<std::size_t> spinnerAt;
  view.startSpinner = [&] { spinnerAt.push_back(games.submissions.size()); };
  settlement().settle(run(1234));
  EXPECT_EQ(spinnerAt, std::vector<std::size_t>{1});
  const auto* finish = event("finishGame");
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->at("pgbsj"), "4/3/2/2/3");
  EXPECT_EQ(finish->at("leftRight"), "7/5");
  EXPECT_EQ(finish->at("reason"), "referee");
  EXPECT_EQ(finish->at("gamesCount"), "6");
  ASSERT_EQ(games.submissions.size(), 2u);
  EXPECT_EQ(games.submissions[0].score, 1234);
  EXPECT_EQ(games.submissions[0].tag, "Kolani");
  EXPECT_TRUE(games.submissions[0].withDone);
  EXPECT_EQ(games.submissions[1].score, 4);
  EXPECT_FALSE(games.submissions[1].tag);
  EXPECT_FALSE(games.submissions[1].withDone);
  EXPECT_EQ(saved.size(), 1u);
  // The submission's completion reloads the lists; the rebuild waits for "game".
  int rebuilt = 0;
  view.clearLeaders = [&] { return ++rebuilt > 0; };
  settlement().setView(view);
  game::commonData().gpgsConnected = true;
  games.pending[0](true);
  ASSERT_EQ(reloads.size(), 1u);
  scene = "menu";
  reloads[0]();
  EXPECT_EQ(rebuilt, 0);
  scene = "game";
  reloads[0]();
  EXPECT_EQ(rebuilt, 1);
}

// Experience: the bar of the level the run began in, the level-up of the final level only.
TEST_F(SettlementTest, LevelsAcrossTwoLevelUps) {
  gd()["totalMeters"] = 250;
  int startLevel = 0, levelUp = 0;
  double startF = -1, endF = -1;
  bool result = false;
  view.barStart = [&](int level, double f) { startLevel = level, startF = f; };
  view.barTo = [&](double f) { endF = f; };
  view.showLevelUp = [&](int level) { levelUp = level; };
  view.showResult = [&] { result = true; };
  settlement().settle(run(10, 0, 400));
  EXPECT_EQ(startLevel, 1);
  EXPECT_DOUBLE_EQ(startF, 0.75);
  EXPECT_DOUBLE_EQ(endF, 1);
  EXPECT_EQ(levelUp, 3);
  EXPECT_FALSE(result);
  EXPECT_EQ(gd()["totalMeters"], 650);
}

// The leader day ends at 07:00 UTC; the countdown around it.
TEST_F(SettlementTest, LeaderDayAndCountdown) {
  const std::int64_t seven = kDayStart + 7 * 3600;
  EXPECT_EQ(game::leaderCountdown(seven - 1), "00:00:01");
  EXPECT_EQ(game::leaderCountdown(seven), "00:00:00");
  EXPECT_EQ(game::leaderCountdown(seven + 1), "23:59:59");
  EXPECT_EQ(game::leaderEod(seven - 1), seven);
  EXPECT_EQ(game::leaderEod(seven), seven);
  EXPECT_EQ(game::leaderEod(seven + 1), seven + 86400);
}

// First place pays one epic pack per leader day, and only when every piece is there.
TEST_F(SettlementTest, FirstPlacePaysOncePerLeaderDay) {
  std::vector<std::pair<double, double>> bursts;
  std::vector<int> boxes;  // the chosen box, then each box brought to the front
  view.trophyBurst = [&](double x, double y) { bursts.emplace_back(x, y); };
  view.showBox = [&](int box) { boxes.push_back(box); };
  view.leadersToFront = [&] { boxes.push_back(game::kLeadersBox); };
  leaders(1);
  gd()["highScore"] = 1000;
  settlement().settle(run(10), 1);
  EXPECT_EQ(boxes, std::vector<int>{game::kChallengesBox});
  fireTimers();
  EXPECT_EQ(boxes, (std::vector<int>{game::kChallengesBox, game::kLeadersBox}));
  EXPECT_EQ(gd()["epicPacks"], 1);
  EXPECT_EQ(gd()["leaderRewardDate"], kDayStart + 86400 + 7 * 3600);
  EXPECT_EQ(saved.size(), 2u);
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0], std::make_pair(-18.0, 165.0));
  EXPECT_EQ(event("leaderReward")->at("gameScore"), "5000");
  // The same leader day: nothing more.
  boxes.clear();
  settlement().settle(run(10), 2);
  fireTimers();
  EXPECT_EQ(gd()["epicPacks"], 1);
  EXPECT_EQ(boxes, std::vector<int>{game::kChallengesBox});
  // After 07:00 the next day: once more.
  now = kDayStart + 86400 + 7 * 3600 + 1;
  settlement().settle(run(10), 3);
  fireTimers();
  EXPECT_EQ(gd()["epicPacks"], 2);

  const std::vector<std::function<void()>> nothing = {
      [] { game::commonData().gpgsConnected = false; },
      [] { game::commonData().gpgsConnected.reset(); },
      [] { game::commonData().leaderboard.single.reset(); },
      [] { game::commonData().leaderboard.single = std::vector<eng::LeaderboardEntry>{}; },
      [] { game::commonData().leaderboard.single->front().player.reset(); },
      [this] { leaders(2); },
      [this] { leaders(1, "someone else"); },
  };
  for (std::size_t i = 0; i < nothing.size(); ++i) {
    fresh();
    leaders(1);
    nothing[i]();
    settlement().settle(run(10));
    fireTimers();
    EXPECT_EQ(gd()["epicPacks"], 0) << "case " << i;
  }
}

// The reminder's reward waits for a new high score and pays once.
TEST_F(SettlementTest, ReminderRewardWaitsForANewHighScore) {
  std::vector<std::pair<double, double>> bursts;
  view.trophyBurst = [&](double x, double y) { bursts.emplace_back(x, y); };
  game::commonData().isTropyOnHighScore = true;
  gd()["highScore"] = 1000;
  settlement().settle(run(500), 1);
  EXPECT_TRUE(game::commonData().isTropyOnHighScore);
  EXPECT_EQ(saved.size(), 1u);
  const double packs = gd()["commonPacks"].get<double>();
  settlement().settle(run(1500), 2);
  EXPECT_FALSE(game::commonData().isTropyOnHighScore);
  EXPECT_EQ(gd()["commonPacks"].get<double>(), packs + 1);
  EXPECT_EQ(saved.size(), 3u);
  // The reward saves before the run is banked.
  EXPECT_EQ(saved[1]["gamesCount"], 6);
  EXPECT_EQ(event("notificationReward")->at("gameScore"), "1500");
  // The runner's trophy burst, 70 right of the real left edge.
  EXPECT_EQ(bursts, (std::vector<std::pair<double, double>>{{-18.0, 165.0}}));
  EXPECT_EQ(reminders, std::vector<double>{1500});
  settlement().settle(run(2000), 3);
  EXPECT_EQ(gd()["commonPacks"].get<double>(), packs + 1);
}

// The rate-us prompt: more than 50 games, a new high score, once per record.
TEST_F(SettlementTest, RateUsOncePerRecord) {
  struct Case {
    int gamesBefore;
    bool shown;
  };
  for (const Case c : {Case{49, false}, Case{50, true}}) {
    fresh();
    int prompts = 0;
    view.showRateUs = [&] { ++prompts; };
    gd()["gamesCount"] = c.gamesBefore;
    gd()["highScore"] = 10;
    settlement().settle(run(100), 1);
    EXPECT_EQ(prompts, c.shown ? 1 : 0) << c.gamesBefore;
    EXPECT_EQ(gd().value("rateUsShown", false), c.shown);
    settlement().settle(run(200), 2);
    EXPECT_EQ(prompts, 1) << c.gamesBefore;
  }
}

// The arrows walk the boxes in a ring: three while signed in, else two.
TEST_F(SettlementTest, ArrowsWrapAroundTheBoxes) {
  struct Case {
    int active, step;
    bool signedIn;
    int next;
  };
  for (const Case c : {Case{0, -1, true, 2}, Case{0, -1, false, 1}, Case{2, 1, true, 0},
                       Case{1, 1, true, 2}, Case{1, 1, false, 0}, Case{1, -1, false, 0}}) {
    EXPECT_EQ(game::arrowBox(c.active, c.step, c.signedIn), c.next)
        << c.active << " " << c.step << " " << c.signedIn;
  }
}

// A record handed twice is banked once.
TEST_F(SettlementTest, ARunHandedTwiceBanksOnce) {
  EXPECT_TRUE(settlement().settle(run(100, 20), 7));
  EXPECT_FALSE(settlement().settle(run(100, 20), 7));
  EXPECT_EQ(gd()["gamesCount"], 6);
  EXPECT_EQ(saved.size(), 1u);
  EXPECT_TRUE(settlement().settle(run(100, 20), 8));
  EXPECT_EQ(gd()["gamesCount"], 7);
}

// The run's unlocked achievements reach the games service of the platform and the saved record,
// from which the next launch restores them; iOS gets the score and then the combo.
TEST_F(SettlementTest, AchievementsArePostedSavedAndRestoredAtTheNextLaunch) {
  for (const bool android : {true, false}) {
    SCOPED_TRACE(android ? "Android" : "iOS");
    fresh();
    isAndroid = android;
    auto& hub = game::commonData();
    if (!android) {
      hub.androidGamesService = nullptr;
      hub.iosGamesService = &ios;
    }
    game::setAchievementPosting(
        {.isAndroid = android, .androidGames = &games, .iosGames = android ? nullptr : &ios});
    game::startGameTracking();
    ASSERT_TRUE(game::unlockAchivment("LittleBragger"));
    gd()["highScore"] = 5000;
    settlement().settle(run(1234));
    const std::vector<std::string> posted = {config::achievementLittleBragger};
    EXPECT_EQ(android ? games.unlocks : ios.unlocks, posted);
    EXPECT_TRUE((android ? ios.unlocks : games.unlocks).empty());
    if (!android) {
      EXPECT_EQ(ios.submissions, (std::vector<std::pair<std::string, std::int64_t>>{
                                     {config::iosScoreLeaderboardId, 1234},
                                     {config::iosComboLeaderboardId, 4}}));
    }

    // A new launch starts with an empty registry and restores it from the saved file.
    ASSERT_FALSE(saved.empty());
    const json onDisk = json::parse(saved.back().dump());
    game::resetAchivmentsManager();
    EXPECT_TRUE(game::getUnlockedAchivments().empty());
    game::restoreAchivmentsManager(onDisk);
    EXPECT_EQ(game::getUnlockedAchivments(), std::vector<std::string>{"LittleBragger"});
  }
}

// A completed challenge is sent with the high score from before the run, each letter with the
// one after it; the box is the score box on a new high score, else the challenges box, else a
// draw over the boxes there are.
TEST_F(SettlementTest, TheRunsChallengeItsEventsAndTheBoxChoice) {
  struct Case {
    const char* what;
    bool challenge;
    double score;
    bool signedIn;
    int box;
    std::vector<std::pair<int, int>> draws;
  };
  const Case cases[] = {
      {"challenge and high score", true, 500, false, game::kScoreBox, {}},
      {"challenge only", true, 50, true, game::kChallengesBox, {}},
      {"high score only", false, 500, true, game::kScoreBox, {}},
      {"neither, signed in", false, 50, true, game::kChallengesBox, {{0, 2}}},
      {"neither, signed out", false, 50, false, game::kChallengesBox, {{0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    gd()["highScore"] = 100;
    if (c.signedIn) game::commonData().gpgsConnected = true;
    std::optional<game::Challenge> done;
    if (c.challenge) done = completeAChallenge();
    int shown = -1;
    view.showBox = [&](int box) { shown = box; };
    GameStats r = run(c.score);
    r.letterZ = true;
    settlement().settle(r);
    EXPECT_EQ(settlement().chosenBox(), c.box);
    EXPECT_EQ(shown, c.box);
    EXPECT_EQ(randomRanges, c.draws);

    const auto* letter = event("lettersCollected Z");
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->at("highScore"), c.score > 100 ? "500" : "100");
    EXPECT_EQ(letter->at("gamesCount"), "6");
    const auto* challenge = event("newChallenge");
    ASSERT_EQ(challenge != nullptr, c.challenge);
    if (challenge) {
      EXPECT_EQ(*challenge, (eng::AnalyticsParams{
                                {"name", done->text}, {"gamesCount", "5"}, {"highScore", "100"}}));
    }
  }
}

// The challenge rows and the leader rows are built once the settlement is over; the leader rows
// only while signed in to the games service, from the lists in memory and after the reload.
TEST_F(SettlementTest, LeaderRowsOnlyWhileSignedIn) {
  for (const bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn);
    fresh();
    int challengeBuilds = 0, clears = 0, builds = 0;
    view.buildChallenges = [&] { ++challengeBuilds; };
    view.clearLeaders = [&] { return ++clears > 0; };
    view.buildLeaders = [&] { ++builds; };
    if (signedIn) game::commonData().gpgsConnected = true;
    settlement().settle(run(10));
    EXPECT_EQ(challengeBuilds + builds + clears, 0);
    fireTimers();
    EXPECT_EQ(challengeBuilds, 1);
    ASSERT_EQ(games.pending.size(), 1u);
    games.pending[0](false);
    ASSERT_EQ(reloads.size(), 1u);
    reloads[0]();
    EXPECT_EQ(clears, signedIn ? 2 : 0);
    EXPECT_EQ(builds, signedIn ? 2 : 0);
  }
}

// What the full settlement keeps: the best combo and the latest game time are only raised.
TEST_F(SettlementTest, BestComboAndLastGameTimeAreOnlyRaised) {
  struct Case {
    const char* key;
    std::optional<double> before;
    double after;
  };
  const double t = static_cast<double>(kNoon);
  const Case cases[] = {
      {"highestCombo", std::nullopt, 4}, {"highestCombo", 3, 4},
      {"highestCombo", 4, 4},            {"highestCombo", 9, 9},
      {"lastGameTime", std::nullopt, t}, {"lastGameTime", t - 60, t},
      {"lastGameTime", t + 3600, t + 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + (c.before ? std::to_string(*c.before) : "absent"));
    fresh();
    gd().erase(c.key);
    if (c.before) gd()[c.key] = *c.before;
    settlement().settle(run(10));  // combo 4 at noon
    ASSERT_FALSE(saved.empty());
    EXPECT_DOUBLE_EQ(saved.back()[c.key].get<double>(), c.after);
  }
}

// A new high score clears the previous confetti before it starts its own; any other run only
// clears it.
TEST_F(SettlementTest, ConfettiIsClearedAtEveryFullSettlement) {
  std::vector<std::string> confetti;
  view.clearConfetti = [&] { confetti.push_back("clear"); };
  view.startConfetti = [&] { confetti.push_back("start"); };
  settlement().setView(view);
  gd()["highScore"] = 100;
  settlement().settle(run(500), 1);
  settlement().settle(run(200), 2);
  EXPECT_EQ(confetti, (std::vector<std::string>{"clear", "start", "clear"}));
}

// The Packs button looks active while any pack of any kind waits, letters' pack included.
TEST_F(SettlementTest, PacksLookFollowsEveryKindOfPack) {
  struct Case {
    int common, rare, epic;
    bool letters;
    bool active;
  };
  const Case cases[] = {{0, 0, 0, false, false}, {1, 0, 0, false, true}, {0, 1, 0, false, true},
                        {0, 0, 1, false, true},  {0, 0, 0, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.common) + std::to_string(c.rare) + std::to_string(c.epic) +
                 (c.letters ? " letters" : ""));
    fresh();
    gd().update({{"commonPacks", c.common}, {"rarePacks", c.rare}, {"epicPacks", c.epic}});
    std::vector<bool> looks;
    view.packsLook = [&](bool active) { looks.push_back(active); };
    GameStats r = run(10);
    if (c.letters) r.letterZ = r.letterU = r.letterN = r.letterO = true;
    settlement().settle(r);
    EXPECT_EQ(looks, std::vector<bool>{c.active});
  }
}

}  // namespace
