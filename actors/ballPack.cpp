/*
 * Drives a box rig through unlooped animations, each started by its own method.
 */
#include "actors/ballPack.h"

namespace game {

BallPack::BallPack()
    : SkeletalActor({.file = "jsons/PacksScreen.json",
                     .scale = 0.5,
                     .imageFolder = "PacksScreen/",
                     .guard = true,
                     .speed = kSlowSpeed}) {}

void BallPack::init() {
  SkeletalActor::init();
  setAnimation("Empty", false);
}

void BallPack::drop() {
  setGuard();
  // openSpecial leaves the factor at 1, so each drop has to set the slow speed back.
  setSpeedFactor(kSlowSpeed);
  setAnimation("NewBall", false);
}

void BallPack::openSpecial() {
  setGuard();
  setSpeedFactor(1);
  setAnimation("Open", false);
}

}  // namespace game
