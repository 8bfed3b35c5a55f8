// The run settlement: turns a finished run's record into lasting progress in the game record
// (balances, statistics, card packs, the player level, the unlocked lists), sends the scores to
// the games service, the milestone and run events to analytics, and saves. It also pays the two
// pack rewards: first place of the daily leaderboard and the first new high score after a
// high-score reminder.
//
// A plain class over the hub `commonData`: it reads and writes the records through the hub at
// the moment of use and draws nothing. What the game-over overlay shows at each step it asks of
// the overlay through SettlementView; tests leave those empty and drive the settlement with
// their own clock, random draw and timer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/analytics.h"
#include "runner/run_state.h"

namespace game {

// A fault planted on purpose: while set, a settlement pays the run's coins twice. Only the
// soak's own test sets it, to prove that the soak's coin check catches a double payment.
inline bool bankCoinsTwiceForTests = false;

// The three boxes of the result panel, by their `activeScreen` numbers.
inline constexpr int kChallengesBox = 0;
inline constexpr int kScoreBox = 1;
inline constexpr int kLeadersBox = 2;

// The leader day ends at 07:00 UTC.
inline constexpr std::int64_t kLeaderDayEndSeconds = 7 * 3600;

// The end of the leader day that `nowSeconds` (since the epoch) lies in: the next 07:00 UTC, or
// that very second at exactly 07:00:00 (where the games service's own day has already turned:
// the reward and the countdown count that second to the day that ends).
std::int64_t leaderEod(std::int64_t nowSeconds);
// The countdown text "HH:MM:SS" of the time left until the end of the leader day.
std::string leaderCountdown(std::int64_t nowSeconds);
// The level fraction f of a meters total within level L (not capped).
double levelFraction(double totalMeters, int level);
// The box the arrows lead to from `active`, one step left (-1) or right (+1).
int arrowBox(int active, int step, bool signedIn);

// What the settlement has the overlay do. Every entry may be empty (tests, or a view gone).
struct SettlementView {
  std::function<void()> showVictory;     // victory panel shown, the other two hidden
  std::function<void()> startClock;      // the leader-day countdown starts
  std::function<void()> hideAll;         // every panel, the popup and its actor hidden
  std::function<void(bool place)> hand;  // hand under Play (true), or paused and hidden
  std::function<void(const std::string&)> scoreText;
  std::function<void()> buildChallenges;  // the challenge rows rebuilt
  std::function<void()> hideRateUsOk;
  std::function<void()> startSpinner;
  std::function<void()> stopSpinner;
  std::function<bool()> clearLeaders;    // old leader rows removed; false: the box is gone
  std::function<void()> buildLeaders;    // leader rows built from the hub's lists
  std::function<void()> leadersToFront;  // the daily leaders box brought to the front
  std::function<void()> clearConfetti;
  std::function<void()> startConfetti;
  std::function<void(const std::string&)> scoreTitle;
  std::function<void()> refreshCoins;                   // the runner's outerRefreshCoins
  std::function<void(double x, double y)> trophyBurst;  // the runner's outerTrophieReward
  std::function<void(int level, double f)> barStart;    // labels of level L, fill at f at once
  std::function<void(int level)> showLevelUp;
  std::function<void()> showResult;
  std::function<void(double f)> barTo;  // the fill moves to f over 500 ms
  std::function<void(int combo)> comboLine;
  std::function<void()> showRateUs;
  std::function<void(bool active)> packsLook;
  std::function<void(const std::string&)> highScoreCorner;
  std::function<void(int box)> showBox;
};

// What the settlement needs of the app, injected so tests control it.
struct SettlementContext {
  bool isAndroid = true;
  std::function<std::int64_t()> nowSeconds;         // the wall clock, seconds since the epoch
  std::function<int(int low, int high)> randomInt;  // uniform whole number in [low, high]
  std::function<void(double ms, std::function<void()>)> after;  // a one-shot timer
  std::function<std::string()> currentScene;                    // the scene manager's current scene
  double letterboxHalfWidth = 0;                                // (actual width - 480) / 2
};

class Settlement {
 public:
  explicit Settlement(SettlementContext context);
  ~Settlement();
  Settlement(const Settlement&) = delete;
  Settlement& operator=(const Settlement&) = delete;

  void setView(SettlementView view) { view_ = std::move(view); }

  // Takes a run record as `priceResult` and settles it (showFinishGame). `run` names the run
  // the record came from: a run already settled is not settled again, and false comes back.
  // Without a game record in the hub nothing happens either.
  bool settle(const GameStats& gameResult, std::optional<std::uint64_t> run = std::nullopt);

  // The short settlement while fewer than two games are counted, else showGameOver.
  void showFinishGame();
  // The full settlement of one run record.
  void showGameOver(const GameStats& gameResult);

  // The leader rows' build: old rows removed, the first-place check, rows from the hub's lists;
  // nothing while not signed in to the games service or when the box is gone.
  void buildLeadersPart();
  // The daily first-place check against the hub's leaderboard lists.
  void checkFirstPlace();
  std::int64_t getLeaderEod() const;

  void leaderReward(double score);
  void notificationReward(double score);

  // The milestone events of the analytics.
  void logCoins(const nlohmann::json& gameData, double newCoins);
  void logHighScore(const nlohmann::json& gameData, double newHighScore);
  void logGamesCount(const nlohmann::json& gameData);

  const GameStats& priceResult() const { return priceResult_; }
  // Whether the last full settlement set a new high score.
  bool newHighScore() const { return newHighScore_; }
  // The box chosen at the end of the last full settlement.
  int chosenBox() const { return chosenBox_; }

 private:
  void shortSettlement(const GameStats& r);
  void bank(nlohmann::json& gameData, const GameStats& r);
  void save();
  void log(const std::string& name, const eng::AnalyticsParams& params);

  SettlementContext context_;
  SettlementView view_;
  GameStats priceResult_;
  std::optional<std::uint64_t> lastRun_;
  bool newHighScore_ = false;
  int chosenBox_ = kScoreBox;
  // Dropped with the settlement: completions that arrive later find it gone and do nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
