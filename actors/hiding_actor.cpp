/*
 * Ties visibility to the step: pause() hides, showOnce() reveals and replays.
 */
#include "actors/hiding_actor.h"

namespace game {

void HidingActor::pause() {
  SkeletalActor::pause();
  group().setAlpha(0);
}

void HidingActor::showOnce(std::string_view animation) {
  setGuard();
  skeleton().setToSetupPose();
  group().setAlpha(1);
  SkeletalActor::init();
  setAnimation(animation, false);
  // Comes after setAnimation so that the new animation is the one posed.
  showNow();
}

}  // namespace game
