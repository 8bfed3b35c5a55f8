/*
 * Starts the countdown and returns its length for the caller to wait on.
 */
#include "actors/continueGame.h"

namespace game {

ContinueGame::ContinueGame(double scale)
    : SkeletalActor({.file = "BG/ContinueScreen.json",
                     .scale = scale,
                     .imageFolder = "BG/ContinueBtns/",
                     .guard = true}) {}

double ContinueGame::count() {
  setGuard();
  setAnimation("CountDown", false);
  // duration() gives seconds, so a 5 s animation returns 5000.
  return duration("CountDown") * 1000;
}

}  // namespace game
