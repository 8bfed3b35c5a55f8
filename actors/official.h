// What the referee and the coach share: a single figure built once per app, running at the left
// of the field, that walks and stands at once and continues where it stopped after a pause.
#pragma once

#include <string_view>

#include "actors/skeletal_actor.h"

namespace game {

// The attachment these rigs share with the hero for the ball at the feet.
inline constexpr std::string_view kSharedBallAttachment = "HeroResized/WempoSkin/Ball001";

class OfficialActor : public SkeletalActor {
 public:
  // "Run" looped, shown at once even while the step is stopped.
  void walk();
  // "EnemyStand" looped, shown at once.
  void stand();
  // Continues the current animation: the stopped time is not played.
  void resume() { resumeStep(); }

 protected:
  using SkeletalActor::SkeletalActor;
  // Sets an animation and updates the figure now.
  void playNow(std::string_view animation, bool loop);
};

}  // namespace game
