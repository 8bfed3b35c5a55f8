#include "runner/ultra_mode.h"

#include <cmath>

#include "runner/obstacle_pool.h"

namespace game {
namespace {

constexpr double kLevelMoveMs = 50;
constexpr double kGlowStepMs = 30, kGlowStep = 0.05;
constexpr int kGlowSteps = 16;
constexpr double kDarkStepMs = 100, kDarkStep = 0.015;
constexpr int kDarkSteps = 20;
// The ultra ball flickers through the last second.
constexpr double kFlickerFromMs = ULTRA_MODE_DURATION - 1000, kFlickerStepMs = 50;
constexpr int kFlickerSteps = 20;
constexpr double kHueStep = 10;
// Ultra coins still on the field go beyond the left edge, where the coin step retires them.
constexpr double kRetiredCoinX = -100;

}  // namespace

UltraMode::UltraMode(RunState& state, const RunContext& context, RunHooks& hooks, World& world,
                     Spawner& spawner, UltraView& view)
    : state_(state),
      context_(context),
      hooks_(hooks),
      world_(world),
      spawner_(spawner),
      view_(view) {}

std::function<void()> UltraMode::thisEntry(std::function<void()> fn) {
  // The look's timers run on through a pause and a stop, but never into a later ultra mode.
  return [this, entry = entry_, fn = std::move(fn)] {
    if (entry == entry_) fn();
  };
}

void UltraMode::enterUltraMode() {
  GameStatus& s = state_.gameStatus;
  // A second entry would leave the first exit timer behind with nothing to cancel it.
  if (s.isUltraMode) return;
  ++entry_;
  if (!hooks_.isMute()) hooks_.pauseMusic();
  view_.startEmitters();
  view_.praiseVoice();
  view_.startUltraSounds();
  state_.ob.nextCoinPos = state_.ob.score + 1;
  state_.ob.ultraCoinsCollected = 0;
  s.isUltraMode = true;
  view_.showEffects();
  startTimers();
  look_.fullSpree = true;
  view_.showLook(look_);
  for (int n = 1; n <= OBSTACLE_COUNT; ++n) {
    ObstacleSlot& slot = spawner_.obstacles().slot(n);
    if (slot.alive) slot.sensor = true;
  }
  view_.poolsChanged();
}

void UltraMode::startTimers() {
  if (context_.cancel) context_.cancel(exitTimer_);
  exitTimer_ = context_.after(ULTRA_MODE_DURATION, thisEntry([this] {
                                exitTimer_ = 0;
                                exitUltraMode();
                              }));
  context_.after(kLevelMoveMs, thisEntry([this] { world_.moveToNextLevel(); }));

  look_.glowShown = true;
  look_.glowAlpha = 0;
  context_.repeat(kGlowStepMs, kGlowSteps, thisEntry([this] {
                    look_.glowAlpha += kGlowStep;
                    view_.showLook(look_);
                  }));

  look_.darkShown = true;
  look_.darkAlpha = 1;
  context_.repeat(kDarkStepMs, kDarkSteps, thisEntry([this] {
                    look_.darkAlpha -= kDarkStep;
                    view_.showLook(look_);
                  }));

  look_.invert = false;
  context_.after(kFlickerFromMs, thisEntry([this] {
                   context_.repeat(kFlickerStepMs, kFlickerSteps, thisEntry([this] {
                                     look_.invert = !look_.invert;
                                     view_.showLook(look_);
                                   }));
                 }));
}

void UltraMode::exitUltraMode() {
  GameStatus& s = state_.gameStatus;
  RunValues& ob = state_.ob;

  // 1, 2, 4: the look goes, the ball's own picture comes back; the multiplier stays.
  view_.hideEffects();
  look_.darkShown = false;
  look_.glowShown = false;
  look_.fullSpree = false;
  view_.showLook(look_);
  s.isUltraMode = false;
  ob.ultraCoinsCollected = 0;
  s.sreeCount = 0;
  view_.clearSpree();

  // 3.
  hooks_.resumeMusic();
  view_.forgetUltraSounds();

  // 5.
  cancelExitTimer();

  // 6, 7: ultra coins leave the field; kids behind the ball stop the ball again, and so does
  // the goal top, which the entry made a sensor.
  for (int n = 1; n <= PICKUP_COUNT; ++n) {
    PickupSlot& coin = spawner_.pickups().slot(n);
    if (!coin.alive || !coin.ultra) continue;
    coin.x = kRetiredCoinX;
    coin.ultra = false;
  }
  for (int n = 1; n <= OBSTACLE_COUNT; ++n) {
    ObstacleSlot& slot = spawner_.obstacles().slot(n);
    if (n == GOAL_INDEX) {
      slot.sensor = false;
    } else if (isKidSlot(n) && slot.alive && slot.x < BALL_X + 30) {
      slot.sensor = false;
    }
  }
  view_.poolsChanged();

  // 8: with ultra mode off, the coin mark takes a normal gap.
  if (s.inEvent == EVENT_COIN) s.inEvent = EVENT_NONE;
  spawner_.getNextCoinPos(10, 10);

  // 9.
  if (view_.ultraEndEndsRun()) view_.stopGame();
}

void UltraMode::pauseExitTimer() {
  if (exitTimer_ && context_.pauseTimer) context_.pauseTimer(exitTimer_);
}

void UltraMode::resumeExitTimer() {
  if (exitTimer_ && context_.resumeTimer) context_.resumeTimer(exitTimer_);
}

void UltraMode::cancelExitTimer() {
  if (exitTimer_ && context_.cancel) context_.cancel(exitTimer_);
  exitTimer_ = 0;
}

std::optional<double> UltraMode::hueTurn(const std::string& boosterId) {
  GameStatus& s = state_.gameStatus;
  if (!s.isUltraMode || boosterId != "rgbGlow") return std::nullopt;
  s.hueAngle = std::fmod(s.hueAngle + kHueStep, 360);
  return s.hueAngle;
}

}  // namespace game
