// The flying obstacle: a water robot, mirrored to face the hero.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class Bird : public SkeletalActor {
 public:
  Bird();

  // Registers the step and plays "Idel" once. Without a guard, a robot stopped for longer than
  // "Idel" shows its end at once.
  void init() override;
};

}  // namespace game
