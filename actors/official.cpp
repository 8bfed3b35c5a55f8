/*
 * Both poses loop through playNow, which sets the animation first so showNow poses the new one.
 */
#include "actors/official.h"

namespace game {

void OfficialActor::playNow(std::string_view animation, bool loop) {
  setAnimation(animation, loop);
  showNow();
}

void OfficialActor::walk() {
  playNow("Run", true);
}

void OfficialActor::stand() {
  playNow("EnemyStand", true);
}

}  // namespace game
