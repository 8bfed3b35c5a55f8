/*
 * Turns the run record into JSON for the game-over overlay and ties delayed callbacks to the run
 * segment they were made in.
 */
#include "runner/run_state.h"

#include <nlohmann/json.hpp>

namespace game {

nlohmann::json GameStats::toJson() const {
  nlohmann::json j = {{"coins", coins},
                      {"gameScore", gameScore},
                      {"meters", meters},
                      {"bounces", bounces},
                      {"swapBounces", swapBounces},
                      {"bouncesPerfect", bouncesPerfect},
                      {"bouncesGood", bouncesGood},
                      {"bouncesEarly", bouncesEarly},
                      {"bouncesLate", bouncesLate},
                      {"bouncesLeft", bouncesLeft},
                      {"bouncesRight", bouncesRight},
                      {"jumps", jumps},
                      {"combo", combo},
                      {"isGoalScoredInTheGame", isGoalScoredInTheGame}};
  if (finishReason) j["finishReason"] = *finishReason;
  const std::pair<const char*, const std::optional<bool>*> letters[] = {
      {"letterZ", &letterZ}, {"letterU", &letterU}, {"letterN", &letterN}, {"letterO", &letterO}};
  // A letter stored as false is still written; only one that was never set is left out.
  for (const auto& [key, flag] : letters) {
    if (*flag) j[key] = **flag;
  }
  return j;
}

std::function<void()> RunSegment::guard(std::function<void()> fn) const {
  // The weak pointer keeps the callback from prolonging the number's life. The value is copied
  // when wrapping, so a step made in segment 4 does nothing once next() has moved on to 5.
  std::weak_ptr<std::uint64_t> number = number_;
  return [number, made = *number_, fn = std::move(fn)] {
    auto now = number.lock();
    if (now && *now == made) fn();
  };
}

}  // namespace game
