/*
 * Plays the button's animations through SkeletalActor, with a timer leading from the drop into the
 * looped spin.
 */
#include "actors/watchAd.h"

namespace game {

WatchAd::WatchAd(double scale)
    : SkeletalActor({.file = "WatchAdBtn.json",
                     .scale = scale,
                     .imageFolder = "Coin/",
                     .crossfades = {{"Drop", "Idel", 1}},
                     .guard = true}) {}

void WatchAd::open() {
  setGuard();
  setAnimation("Idel_Down", false);
}

void WatchAd::openSpecial() {
  setGuard();
  setAnimation("Open", false);
}

void WatchAd::spin() {
  setAnimation("Idel", true);
}

void WatchAd::drop() {
  setGuard();
  setAnimation("Drop", false);
  // Durations are in seconds and timers in milliseconds: 0.8 s waits 800.
  after(duration("Drop") * 1000, [this] { spin(); });
}

}  // namespace game
