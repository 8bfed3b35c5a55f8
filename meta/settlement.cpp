/*
 * Turns a finished run into changes of the shared game record, analytics events and calls to the
 * view. A run enters through settle(), which picks a short settlement for the first two games and
 * the full game-over sequence afterwards. The full sequence depends on its order: old values are
 * read before banking, the level before the meters are added, and the save comes before the
 * closing events. Leaderboard work continues in later callbacks, which check a shared alive flag
 * before they touch the object. The view is a set of optional functions, so a missing one is
 * skipped.
 */
#include "meta/settlement.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "core/achivmentsManager.h"
#include "core/commonData.h"
#include "core/menu_services.h"
#include "core/record_files.h"
#include "core/record_schema.h"
#include "core/translation.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"

namespace game {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kDaySeconds = 86400;

constexpr std::array<double, 6> kCoinMilestones = {20, 50, 100, 200, 500, 1000};
constexpr std::array<double, 15> kHighScoreMilestones = {1000,  2000,  3000,  5000,   7000,
                                                         10000, 15000, 20000, 30000,  40000,
                                                         50000, 60000, 80000, 100000, 150000};
constexpr std::array<double, 17> kGamesMilestones = {1,  2,  3,  4,   5,   7,   10,  15,  20,
                                                     30, 50, 75, 100, 150, 200, 500, 1000};

// An absent key reads as 0, which lets a new record go through the same arithmetic as an old one.
double count(const Json& record, const char* key) {
  return eng::readCount(record, key);
}

void add(Json& record, const char* key, double amount) {
  record[key] = recordNumber(count(record, key) + amount);
}

std::string text(double v) {
  return eng::numberText(v);
}

// The hub's formatter is used when it is set, else the built-in one.
std::string comma(double v) {
  const auto& fn = commonData().comma_value;
  return fn ? fn(v) : commaValue(v);
}

// The record's variant tag, or nothing when it has none.
std::optional<std::string> abVersion(const Json& gameData) {
  // A missing, null or empty tag, or one that is neither text nor number, gives nothing, so the
  // event name stays plain.
  auto it = gameData.find("abVersion");
  if (it == gameData.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) {
    if (it->get<std::string>().empty()) return std::nullopt;
    return it->get<std::string>();
  }
  if (it->is_number()) return text(it->get<double>());
  return std::nullopt;
}

// With the tag "B", "finishGame" becomes "finishGame in version B".
std::string versioned(std::string name, const Json& gameData) {
  if (auto v = abVersion(gameData)) name += " in version " + *v;
  return name;
}

int levelOf(const Json& gameData) {
  const auto& fn = commonData().getLevel;
  return fn ? fn() : playerLevel(count(gameData, "totalMeters"));
}

bool allLetters(const GameStats& r) {
  // A letter the run has no value for counts as not collected.
  return r.letterZ.value_or(false) && r.letterU.value_or(false) && r.letterN.value_or(false) &&
         r.letterO.value_or(false);
}

template <typename F, typename... Args>
void call(const F& fn, Args&&... args) {
  if (fn) fn(std::forward<Args>(args)...);
}

Json namesArray(const std::vector<std::string>& names) {
  // Made as an array from the start, so an empty list is stored as [] and not as null.
  Json list = Json::array();
  for (const auto& n : names) list.push_back(n);
  return list;
}

}  // namespace

std::int64_t leaderEod(std::int64_t nowSeconds) {
  // Division in C++ rounds toward zero, so times before 1970 are rounded down by hand: -1 gives
  // day -1, not day 0.
  const std::int64_t day =
      nowSeconds >= 0 ? nowSeconds / kDaySeconds : -((-nowSeconds + kDaySeconds - 1) / kDaySeconds);
  std::int64_t end = day * kDaySeconds + kLeaderDayEndSeconds;
  // When today's end has already passed, the next day's is taken. A time exactly on the end still
  // belongs to the day that is ending.
  if (end < nowSeconds) end += kDaySeconds;
  return end;
}

std::string leaderCountdown(std::int64_t nowSeconds) {
  // The clamp keeps the hours within two digits and the text within the buffer: 3725 seconds left
  // gives "01:02:05".
  const std::int64_t left =
      std::clamp<std::int64_t>(leaderEod(nowSeconds) - nowSeconds, 0, kDaySeconds - 1);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(left / 3600),
                static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
  return buffer;
}

double levelFraction(double totalMeters, int level) {
  const double l = level;
  // Level l starts at 50 * l * (l + 1) meters and is 100 * (l + 1) meters long. Level 1 runs from
  // 100 to 300, so 200 meters gives 0.5. The result passes 1 once the meters leave the level, and
  // callers cap it.
  return (totalMeters - 50 * l * (l + 1)) / (100 * (l + 1));
}

int arrowBox(int active, int step, bool signedIn) {
  const int boxes = signedIn ? 3 : 2;
  int next = (active + step) % boxes;
  // The remainder keeps the sign of its left side, so stepping back from box 0 gives -1, which
  // wraps to 2 with three boxes or 1 with two.
  if (next < 0) next += boxes;
  return next;
}

Settlement::Settlement(SettlementContext context) : context_(std::move(context)) {}

// Callbacks still waiting hold their own copy of the flag, so they can read it after this object
// is gone and do nothing.
Settlement::~Settlement() {
  *alive_ = false;
}

bool Settlement::settle(const GameStats& gameResult, std::optional<std::uint64_t> run) {
  // Refused before the run is remembered, so the same run can still be banked once a record has
  // been loaded.
  if (!commonData().gameData.is_object()) return false;
  // The runner may hand the same record again (a refresh racing a new show): a run is banked
  // once, whatever reaches the overlay after it.
  if (run && lastRun_ && *run == *lastRun_) return false;
  // Only the latest run is remembered, and a call without a run number is not checked for repeats.
  if (run) lastRun_ = run;
  priceResult_ = gameResult;
  showFinishGame();
  return true;
}

void Settlement::showFinishGame() {
  // The count does not include this run yet: 0 and 1 take the short way, and the third game is the
  // first to get the full one.
  if (count(commonData().gameData, "gamesCount") < 2) {
    shortSettlement(priceResult_);
  } else {
    showGameOver(priceResult_);
  }
}

// Changes the record in memory only. High score, meters and saving are left to the callers, and
// since gamesCount rises here, anything that needs the count before this run must read it earlier.
void Settlement::bank(Json& gd, const GameStats& r) {
  add(gd, "coins", bankCoinsTwiceForTests ? 2.0 * r.coins : r.coins);
  add(gd, "gamesCount", 1);
  add(gd, "totalScore", r.gameScore);
  add(gd, "bounces", r.bounces);
  add(gd, "bouncesPerfect", r.bouncesPerfect);
  add(gd, "bouncesGood", r.bouncesGood);
  add(gd, "bouncesEarly", r.bouncesEarly);
  add(gd, "bouncesLate", r.bouncesLate);
  add(gd, "jumps", r.jumps);
}

void Settlement::shortSettlement(const GameStats& r) {
  call(view_.showVictory);
  Json& gd = commonData().gameData;
  bank(gd, r);
  // The short way raises the high score without the confetti, events or reward of the full one.
  if (r.gameScore > count(gd, "highScore")) gd["highScore"] = recordNumber(r.gameScore);
  if (allLetters(r)) add(gd, "commonPacks", 1);
  save();
  logGamesCount(commonData().gameData);
}

void Settlement::showGameOver(const GameStats& r) {
  CommonData& hub = commonData();
  // Both values are taken before this run changes them; the new-high-score test and the challenge
  // events rely on that.
  const double n = count(hub.gameData, "gamesCount");
  const double oldHighScore = count(hub.gameData, "highScore");

  // 1-3: the countdown, the panels hidden, the hand, the score texts.
  call(view_.startClock);
  call(view_.hideAll);
  call(view_.hand, n == 2);
  call(view_.scoreText, comma(r.gameScore));

  // 4: the ring of the last ten scores, entries counted from 1.
  {
    Json& scores = hub.gameData["lastScores"];
    if (!scores.is_array()) scores = Json::array();
    // The slot is the games count modulo 10, so count 13 overwrites what count 3 wrote. The first
    // full settlement has count 2, and slots 0 and 1 are filled with 0 to reach it.
    const auto slot = static_cast<std::size_t>(std::fmod(n, 10));
    while (scores.size() <= slot) scores.push_back(0);
    scores[slot] = recordNumber(r.gameScore);
  }

  // 5: the run's completed challenge; the rows are rebuilt once the settlement is over.
  const std::vector<Challenge> completed = getNewUnlockedChalenges();
  if (context_.after) {
    // The settlement goes on changing the record after this point, so the rows are built from a
    // timer.
    context_.after(1, [this, alive = alive_] {
      if (*alive) call(view_.buildChallenges);
    });
  }
  for (const Challenge& c : completed) {
    log("newChallenge",
        {{"name", c.text}, {"gamesCount", text(n)}, {"highScore", text(oldHighScore)}});
  }

  // 6-7: the rate-us OK hidden; the scores sent.
  call(view_.hideRateUsOk);
  const auto score = static_cast<std::int64_t>(std::llround(r.gameScore));
  if (context_.isAndroid) {
    if (hub.androidGamesService) {
      hub.androidGamesService->submitScore(
          config::androidScoreLeaderboardId, score, hub.selectedSkin, [this, alive = alive_](bool) {
            // The score is sent first and the lists are reloaded after it, so they can include
            // this run. Each step arrives later, so the alive flag is tested again, and the rows
            // are rebuilt only while the scene is still "game".
            if (!*alive || !commonData().reloadLeaderboard) return;
            commonData().reloadLeaderboard([this, alive] {
              if (!*alive) return;
              if (context_.currentScene && context_.currentScene() != "game") return;
              buildLeadersPart();
              call(view_.stopSpinner);
            });
          });
    }
    call(view_.startSpinner);
    if (hub.androidGamesService) {
      hub.androidGamesService->submitScore(config::androidComboLeaderboardId, r.combo, std::nullopt,
                                           {});
    }
  } else if (hub.iosGamesService) {
    hub.iosGamesService->submitScore(config::iosScoreLeaderboardId, score);
    hub.iosGamesService->submitScore(config::iosComboLeaderboardId, r.combo);
  }

  // 8: the leader rows from the lists in memory.
  if (context_.after) {
    // The rows are first built from the lists already held, without waiting for the reload.
    context_.after(1, [this, alive = alive_] {
      if (*alive) buildLeadersPart();
    });
  }

  // 9: a new high score (strictly greater).
  call(view_.clearConfetti);
  newHighScore_ = r.gameScore > oldHighScore;
  if (newHighScore_) {
    call(view_.startConfetti);
    // Has to run before the record takes the new high score, since it compares the two to find the
    // milestones between them.
    logHighScore(hub.gameData, r.gameScore);
    hub.gameData["highScore"] = recordNumber(r.gameScore);
    call(view_.scoreTitle, "NEW HIGH SCORE:");
    if (hub.isTropyOnHighScore) {
      // This reward changes and saves the record itself; clearing the flag afterwards keeps the
      // next high score from paying it again.
      notificationReward(r.gameScore);
      hub.isTropyOnHighScore = false;
    }
    if (hub.setHighScoreNotification) hub.setHighScoreNotification(r.gameScore);
  } else {
    call(view_.scoreTitle, getTransaltedText("youReached") + ":");
  }

  // 10-11: banking and the registry's lists.
  Json& gd = commonData().gameData;
  // From here on the counts include this run, so the letter events report a games count one higher
  // than the challenge events above.
  bank(gd, r);
  gd["unlockedAchivments"] = namesArray(getUnlockedAchivments());
  gd["unlockedChallenges"] = namesArray(getUnlockedChallenges());

  // 12-13: the letters.
  const double margin = count(gd, "letterMargin");
  const std::array<std::pair<const char*, bool>, 4> letters = {{{"Z", r.letterZ.value_or(false)},
                                                                {"U", r.letterU.value_or(false)},
                                                                {"N", r.letterN.value_or(false)},
                                                                {"O", r.letterO.value_or(false)}}};
  for (const auto& [letter, collected] : letters) {
    if (!collected) continue;
    log(std::string("lettersCollected ") + letter, {{"gamesCount", text(count(gd, "gamesCount"))},
                                                    {"highScore", text(count(gd, "highScore"))},
                                                    {"gameScore", text(r.gameScore)},
                                                    {"letterMargin", text(margin)},
                                                    {"cardsCount", text(count(gd, "totalCards"))}});
  }
  // All four letters give a common pack and raise the margin by 2. Otherwise it falls by 0.5 but
  // not below 5: from 8, a full set gives 10 and an incomplete one 7.5, while 5.2 gives 5.
  if (allLetters(r)) {
    add(gd, "commonPacks", 1);
    gd["letterMargin"] = recordNumber(margin + 2);
  } else {
    gd["letterMargin"] = recordNumber(std::max(margin - 0.5, 5.0));
  }

  // 14: the runner's coin counter.
  call(view_.refreshCoins);

  // 15-19: experience, measured in the level the run started in.
  const int level = levelOf(gd);
  // Capped as the end is: past the highest level a meters total gives no fraction of one.
  call(view_.barStart, level, std::min(levelFraction(count(gd, "totalMeters"), level), 1.0));
  // The key test stores the first run's combo even when it is 0.
  if (!gd.contains("highestCombo") || count(gd, "highestCombo") < r.combo) {
    gd["highestCombo"] = r.combo;
  }
  add(gd, "totalMeters", r.meters);
  // Still measured in the old level, so a run that crosses its end fills the bar: from 90 to 120
  // meters in level 0 the fraction goes from 0.9 to 1.2, capped to 1.
  const double f = std::min(levelFraction(count(gd, "totalMeters"), level), 1.0);
  const int newLevel = levelOf(gd);
  if (newLevel > level) {
    call(view_.showLevelUp, newLevel);
  } else {
    call(view_.showResult);
  }
  call(view_.barTo, f);
  call(view_.comboLine, r.combo);

  // 20: the rate-us prompt, once per record.
  if (count(gd, "gamesCount") > 50 && newHighScore_ && !eng::readFlag(gd, "rateUsShown")) {
    // The count includes this run, so the 51st game is the earliest. The flag goes into the record
    // before the save below, which keeps the prompt from returning.
    call(view_.showRateUs);
    gd["rateUsShown"] = true;
  }

  // 21-23: the time of the game, the save, the milestones.
  if (context_.nowSeconds) {
    const auto now = static_cast<double>(context_.nowSeconds());
    // The time only moves forward, so a device clock set back does not lower it.
    if (!gd.contains("lastGameTime") || count(gd, "lastGameTime") < now) {
      gd["lastGameTime"] = recordNumber(now);
    }
  }
  // Stores the whole settlement at once; the events after it read the finished record.
  save();
  logCoins(commonData().gameData, r.coins);
  logGamesCount(commonData().gameData);

  // 24: the run's event.
  {
    const Json& g = commonData().gameData;
    const int unrated =
        r.bounces - r.bouncesPerfect - r.bouncesGood - r.bouncesEarly - r.bouncesLate;
    // Bounces without a rating are what is left after the four rated kinds: 20 bounces with 8
    // perfect, 6 good, 2 early and 1 late leave 3.
    eng::AnalyticsParams params = {
        {"gamesCount", text(count(g, "gamesCount"))},
        {"gameScore", text(r.gameScore)},
        {"highScore", text(count(g, "highScore"))},
        {"pgbsj", text(r.bouncesPerfect) + "/" + text(r.bouncesGood) + "/" + text(r.bouncesEarly) +
                      "/" + text(unrated) + "/" + text(r.jumps)},
        {"leftRight", text(r.bouncesLeft) + "/" + text(r.bouncesRight)}};
    if (r.finishReason) params["reason"] = *r.finishReason;
    log(versioned("finishGame", g), params);
  }

  // 25-26: the Packs look, the high-score corner, the achievements posted.
  {
    const Json& g = commonData().gameData;
    // The three card-pack kinds are counted together; trophy packs under "packs" play no part.
    call(view_.packsLook,
         count(g, "commonPacks") + count(g, "rarePacks") + count(g, "epicPacks") > 0);
    call(view_.highScoreCorner, comma(count(g, "highScore")));
  }
  for (const Achievement& a : getNewUnlockedAchivments()) postAchivment(a);

  // 27: the box to show.
  if (newHighScore_) {
    // A new high score goes before a completed challenge. With neither, a box is drawn at random,
    // and the range includes box 2 only when the player is signed in.
    chosenBox_ = kScoreBox;
  } else if (!completed.empty()) {
    chosenBox_ = kChallengesBox;
  } else {
    const bool signedIn = commonData().gpgsConnected.value_or(false);
    chosenBox_ = context_.randomInt ? context_.randomInt(0, signedIn ? 2 : 1) : kScoreBox;
  }
  call(view_.showBox, chosenBox_);
}

void Settlement::buildLeadersPart() {
  if (!commonData().gpgsConnected.value_or(false)) return;
  // A view that answers false stops the build, and no reward is tested then; a view without this
  // function does not.
  if (view_.clearLeaders && !view_.clearLeaders()) return;
  // Tested before the rows are built, so a reward is entered and saved by the time they show.
  checkFirstPlace();
  call(view_.buildLeaders);
}

std::int64_t Settlement::getLeaderEod() const {
  return leaderEod(context_.nowSeconds ? context_.nowSeconds() : 0);
}

void Settlement::checkFirstPlace() {
  CommonData& hub = commonData();
  if (!hub.gpgsConnected.value_or(false)) return;
  const auto& top = hub.leaderboard.top;
  const auto& single = hub.leaderboard.single;
  // The player's own id comes from the first entry of the single list, so without it nobody can be
  // matched.
  if (!top || !single || single->empty() || !single->front().player) return;
  const std::string own = single->front().player->id;
  // Copied: the reward saves, and a reload may replace the lists meanwhile.
  const std::vector<eng::LeaderboardEntry> entries = *top;
  for (const eng::LeaderboardEntry& entry : entries) {
    if (!entry.player || entry.player->id != own || entry.rank != 1) continue;
    const auto d = static_cast<double>(getLeaderEod());
    Json& gd = commonData().gameData;
    // The stored date is the end of the leader day already paid, which limits the reward to one
    // per day, also when the rows are built several times.
    if (gd.contains("leaderRewardDate") && count(gd, "leaderRewardDate") >= d) continue;
    // Written before the reward because leaderReward saves the record: the pack and its date reach
    // the file together.
    gd["leaderRewardDate"] = recordNumber(d);
    leaderReward(static_cast<double>(entry.score));
    call(view_.leadersToFront);
  }
}

void Settlement::leaderReward(double score) {
  // The burst's x is moved left by half the letterbox width: a half width of 20 puts it at 50.
  call(view_.trophyBurst, 70 - context_.letterboxHalfWidth, 165);
  add(commonData().gameData, "epicPacks", 1);
  save();
  log("leaderReward", {{"gameScore", text(score)}});
}

void Settlement::notificationReward(double score) {
  call(view_.trophyBurst, 70 - context_.letterboxHalfWidth, 165);
  add(commonData().gameData, "commonPacks", 1);
  save();
  log("notificationReward", {{"gameScore", text(score)}});
}

void Settlement::logCoins(const Json& gameData, double newCoins) {
  // Coins spent still count, so buying something does not lower the total the milestones are
  // measured on.
  const double total = count(gameData, "coins") + count(gameData, "usedcoins");
  for (double t : kCoinMilestones) {
    if (total > t && total < t + newCoins) {
      log("reached " + text(t) + " coins", {{"gamesCount", text(count(gameData, "gamesCount"))}});
    }
  }
}

void Settlement::logHighScore(const Json& gameData, double newHighScore) {
  const double highScore = count(gameData, "highScore");
  for (double t : kHighScoreMilestones) {
    // One run can pass several milestones, each with its own event: from 900 to 2500 it reports
    // 1000 and 2000.
    if (highScore < t && t < newHighScore) {
      log(versioned("reached " + text(t) + " points", gameData),
          {{"gamesCount", text(count(gameData, "gamesCount"))}});
    }
  }
}

void Settlement::logGamesCount(const Json& gameData) {
  const double games = count(gameData, "gamesCount");
  // An exact match works because the count rises by one per run: 7 is reported, 8 is not.
  if (std::find(kGamesMilestones.begin(), kGamesMilestones.end(), games) ==
      kGamesMilestones.end()) {
    return;
  }
  log(versioned("Played " + text(games) + " games", gameData),
      {{"highScore", text(count(gameData, "highScore"))},
       {"totalCoins", text(count(gameData, "coins") + count(gameData, "usedcoins"))},
       {"avgScore", text(count(gameData, "totalScore") / std::max(games, 1.0))}});
}

void Settlement::save() {
  const CommonData& hub = commonData();
  // The whole record is passed each time. Without a save function the changes stay in memory.
  if (hub.saveTable) hub.saveTable(hub.gameData, GAME_DATA_FILE);
}

void Settlement::log(const std::string& name, const eng::AnalyticsParams& params) {
  // Without an analytics service events are dropped, and the settlement goes on unchanged.
  if (eng::AnalyticsService* analytics = commonData().analytics) analytics->logEvent(name, params);
}

}  // namespace game
