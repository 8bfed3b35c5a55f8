/*
 * Turns pick-ups, goals and distances into coins, letter flags and challenge reports. The three
 * entry points handleCoin, handleGoal and distanceRewards all pass through reportChallenge, which
 * adds whatever the registry pays to the same run coins they may have just raised. Delayed steps
 * run from one-shot timers whose callbacks capture this object, so it has to stay alive while they
 * are pending.
 */
#include "runner/pickups.h"

#include <array>
#include <utility>

#include "runner/obstacle_pool.h"

namespace game {
namespace {

constexpr double kRemoveMs = 500;
constexpr double kLaterRefreshMs = 4000;
constexpr double kBannerMs = 4000;
constexpr double kGoalDropMs = 200;
constexpr double kTopEdgeY = 30;
constexpr double kGoneY = 700;
constexpr int kGoalPrizeBase = 3, kGoalPrizeDraw = 8;

const std::array<std::pair<int, const char*>, 7> kMeterChallenges = {{{10, "reacehedMeters10"},
                                                                      {20, "reacehedMeters20"},
                                                                      {50, "reacehedMeters50"},
                                                                      {100, "reacehedMeters100"},
                                                                      {150, "reacehedMeters150"},
                                                                      {200, "reacehedMeters200"},
                                                                      {300, "reacehedMeters300"}}};
const std::array<std::pair<int, const char*>, 3> kMeterAchivments = {
    {{50, "LittleFlerk"}, {100, "LittleBigFlerk"}, {200, "Tavuni"}}};

}  // namespace

Pickups::Pickups(RunState& state, const RunContext& context, RunHooks& hooks, PickupView& view,
                 Spawner& spawner)
    : state_(state), context_(context), hooks_(hooks), view_(view), spawner_(spawner) {}

void Pickups::handleCoin(int slot) {
  PickupSlot& pickup = spawner_.pickups().slot(slot);
  if (!pickup.enabled || !state_.gameStatus.isGameActive) return;
  // Cleared at the first contact, so further contacts during the 500 ms before removeCoin return
  // early and pay nothing; alive stays true until then.
  pickup.enabled = false;
  view_.collectFigure(slot);
  context_.after(kRemoveMs, [this, slot] { removeCoin(slot); });
  view_.playSound(RunSound::Coin);
  if (slot == FIREBALL_SLOT) {
    view_.showFirePad();
    spawner_.getNextFirePos(80, 40);
    return;
  }
  // Slot 5 has already returned, so slots 1 to 4 end here as letters and 6 to 15 go on to be paid
  // as coins.
  if (const std::optional<char> letter = PickupPool::letterOf(slot)) {
    view_.colourLetter(*letter);
    GameStats& stats = state_.gameStats;
    switch (*letter) {
      case 'Z':
        stats.letterZ = true;
        break;
      case 'U':
        stats.letterU = true;
        break;
      case 'N':
        stats.letterN = true;
        break;
      default:
        stats.letterO = true;
        break;
    }
    return;
  }
  state_.gameStats.coins += 1;
  reportChallenge("collectCoin");
  hooks_.setCoinsCount();
  // An ultra coin counts towards the spree challenges and is not tested for height; goldDigger is
  // for other coins taken at y 30 or higher up the screen.
  if (pickup.ultra) {
    const int n = ++state_.ob.ultraCoinsCollected;
    // Equality reports each challenge at one count: the sixth coin reports the second without
    // repeating the first.
    if (n == 4) reportChallenge("collectSpreeCoins");
    if (n == 6) reportChallenge("collectSpreeCoins2");
  } else if (pickup.y <= kTopEdgeY) {
    reportChallenge("goldDigger");
  }
}

void Pickups::removeCoin(int slot) {
  PickupSlot& pickup = spawner_.pickups().slot(slot);
  pickup.alive = false;
  pickup.y = kGoneY;
  pickup.figureY = kGoneY;
}

void Pickups::handleGoal() {
  GameStatus& s = state_.gameStatus;
  view_.goalFigure();
  hooks_.achivmentAlert("GOAL");
  reportChallenge("scoreGoal");
  if (!state_.ob.onGround) reportChallenge(s.isSalta ? "saltaGoal" : "headerGoal");
  state_.gameStats.isGoalScoredInTheGame = true;
  // Matches the third goal alone; a fourth in the same row raises the count to 4 and reports
  // nothing here.
  if (++s.goalInARow == 3) reportChallenge("hattrick");
  if (s.isUltraMode) reportChallenge("fireGoal");
  // The net and the top jump out of the ball's reach; the goal figure stays where it is and
  // leaves with the world.
  ObstacleSlot& goal = spawner_.obstacles().slot(GOAL_INDEX);
  goal.x = 0;
  goal.netX = 0;
  // The prize runs from 4 to 11 coins: a draw of 5 gives 3 + 5 = 8.
  const int prize = kGoalPrizeBase + static_cast<int>(context_.inRange(1, kGoalPrizeDraw));
  view_.playSound(RunSound::CoinsGoal);
  state_.gameStats.coins += prize;
  refreshCoinsTwice();
  view_.logScoredGoal();
  view_.goalBurst();
  view_.goalBall(false);
  // A held ball (a freeze may come within the drop) stays where it is.
  context_.after(kGoalDropMs, state_.segment.guard([this] {
    if (!state_.gameStatus.isStaticBall) view_.goalBall(true);
  }));
}

void Pickups::reportChallenge(const std::string& name) {
  const int coins = view_.unlockChallenge(name);
  // Both -1 (not completed) and 0 (completed without coins) stop here, so a challenge that pays
  // nothing gets no sound and no banner.
  if (coins <= 0) return;
  view_.playSound(RunSound::Challenge);
  state_.gameStats.coins += coins;
  refreshCoinsTwice();
  view_.showChallengeBanner(name);
  // The timer keeps its own banner number. With banner 1 shown at 0 ms and banner 2 at 3000 ms,
  // the timer at 4000 ms sees 2 instead of 1 and does nothing; the one at 7000 ms hides the
  // banner.
  const int banner = ++bannerShown_;
  context_.after(kBannerMs, [this, banner] {
    if (banner == bannerShown_) view_.hideChallengeBanner();
  });
}

// Marks are matched exactly, so the caller has to pass every meter count once: a jump from 49 to
// 51 would miss the 50 m rewards, and a repeated 50 would report them again.
void Pickups::distanceRewards(int meters) {
  for (const auto& [at, name] : kMeterChallenges) {
    if (meters == at) reportChallenge(name);
  }
  if (meters == 60 && state_.gameStats.jumps == 0) reportChallenge("noJump60");
  for (const auto& [at, name] : kMeterAchivments) {
    if (meters == at) hooks_.achivmentAlert(name);
  }
}

void Pickups::refreshCoinsTwice() {
  hooks_.setCoinsCount();
  // Once the run has stopped its stop has refreshed the counter; after the settlement a late
  // refresh would count the banked coins twice.
  context_.after(kLaterRefreshMs, state_.segment.guard([this] {
    if (state_.gameStatus.isGameActive) hooks_.setCoinsCount();
  }));
}

}  // namespace game
