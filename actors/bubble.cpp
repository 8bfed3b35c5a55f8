/*
 * Switches one rig between two unlooped animations, with the good one already set at build.
 */
#include "actors/bubble.h"

namespace game {

Bubble::Bubble()
    : SkeletalActor({.file = "Bubble/CoachBubble.json", .scale = 0.25, .imageFolder = "Bubble/"}) {
  setAnimation("GoodIn", false);
}

void Bubble::good() {
  setAnimation("GoodIn", false);
}

void Bubble::bad() {
  setAnimation("BadIn", false);
}

}  // namespace game
