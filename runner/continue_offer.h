// The continue offer: after a run has stopped, a veteran whose run scored at least as much as
// more than half of his last ten may be offered to go on with the same run. The chance
// (`continueProb` in 10) falls with every offer and rises with every acceptance. Plain rules
// over the run state and the game record; the scene shows the dialog and moves the bodies.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/analytics.h"
#include "runner/run_context.h"
#include "runner/run_state.h"

namespace game {

// The chance out of 10 a record without one starts with.
inline constexpr int CONTINUE_PROB_DEFAULT = 7;
// The chance never falls below this through offers.
inline constexpr int CONTINUE_PROB_FLOOR = 3;

// The decision after a stop with the draw r (1 to 10): a record, `canContinue`, more than five
// of `lastScores` at most the run's unrounded points, and r at most `continueProb`. An absent
// `continueProb` is written as 7 once the record and `canContinue` are there.
bool offersContinue(nlohmann::json* gameData, bool canContinue, double newScore, std::int64_t r);

// The analytics values of the offer and of its decline, each the decimal text of its number.
eng::AnalyticsParams offeredParams(const nlohmann::json& gameData, double gameScore);
eng::AnalyticsParams declinedParams(const nlohmann::json& gameData, double gameScore,
                                    int playerLevel);

// What the offer asks of the scene. Every call does nothing by default.
class ContinueView {
 public:
  virtual ~ContinueView() = default;
  // The dialog shown and its countdown started; gives the countdown's length in ms.
  virtual double showContinueDialog() { return 0; }
  // The dialog hidden and its countdown stopped (also what the hand-off does).
  virtual void hideContinueDialog() {}
  virtual void logEvent(const std::string& name, const eng::AnalyticsParams& params) {
    (void)name, (void)params;
  }
  // The player's level (the hub's getLevel).
  virtual int playerLevel() { return 0; }
  // The hand-off to the game-over overlay.
  virtual void goToGameOver() {}

  // ---- An accepted continue, in its order ----
  // The kick collider solid, the ball kept awake.
  virtual void readyColliders() {}
  // The ball, the hero body, the coach, the bubble and the referee at their places to go on
  // from; the kick colliders parked.
  virtual void placeContinueBodies() {}
  // Ground tiles, pick-ups and obstacles put away as at a run start.
  virtual void clearWorld() {}
  // The obstacle mark drawn with (1, 1).
  virtual void markNextObstacle() {}
  // Both pads white, the referee, the coach and the ball's picture shown, the ball held at kick
  // height without gravity.
  virtual void holdBall() {}
};

class ContinueOffer {
 public:
  ContinueOffer(RunState& state, const RunContext& context, RunHooks& hooks, ContinueView& view);

  // Run right after every stop: true when the offer is made (the run then waits for the
  // player's answer or the time-out), false when the hand-off must follow at once.
  bool decide();
  // The decline button: the hand-off, with its event.
  void decline();
  // The accept button: the same run goes on from a held ball.
  void accept();
  // No offer stands any more (the dialog was hidden by the hand-off or a run start).
  void drop();

  // True while an offer waits for its answer.
  bool isOffered() const { return offered_; }

 private:
  void offer(nlohmann::json& gameData);
  void cancelTimeOut();

  RunState& state_;
  const RunContext& context_;
  RunHooks& hooks_;
  ContinueView& view_;
  bool offered_ = false;
};

}  // namespace game
