/*
 * Plays the continue button's press and idle animations through SkeletalActor.
 */
#include "actors/watchAdContinue.h"

namespace game {

WatchAdContinue::WatchAdContinue(double scale)
    : SkeletalActor({.file = "Btns/WatchAdContinue.json",
                     .scale = scale,
                     .imageFolder = "Btns/",
                     .crossfades = {{"Drop", "Idel", 1}},
                     .guard = true}) {}

void WatchAdContinue::open() {
  // Zeroes the next step, so time already elapsed skips no opening frames.
  setGuard();
  setAnimation("Idel_Down", false);
}

void WatchAdContinue::idel() {
  setAnimation("Idel", true);
}

}  // namespace game
