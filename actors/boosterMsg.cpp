/*
 * Builds a guarded rig and starts its single animation, unlooped, again at every init.
 */
#include "actors/boosterMsg.h"

namespace game {

BoosterMsg::BoosterMsg()
    : SkeletalActor(
          {.file = "BoosterMsg.json", .scale = 0.55, .imageFolder = "HeroMsg/", .guard = true}) {}

void BoosterMsg::init() {
  SkeletalActor::init();
  setGuard();
  setAnimation("animation", false);
}

}  // namespace game
