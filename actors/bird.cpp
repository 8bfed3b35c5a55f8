/*
 * Builds a mirrored rig at scale 0.22 and plays its one unlooped animation at each init.
 */
#include "actors/bird.h"

namespace game {

Bird::Bird()
    : SkeletalActor({.file = "WaterBot/WaterBot.json",
                     .scale = 0.22,
                     .imageFolder = "WaterBot/",
                     .flipX = true}) {}

void Bird::init() {
  SkeletalActor::init();
  setAnimation("Idel", false);
}

}  // namespace game
