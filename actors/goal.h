// The goal the hero shoots at: it sways its net once it is on the field and flashes a sign when a
// goal is scored.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class GoalActor : public SkeletalActor {
 public:
  // The net stays still for this long after init before "GoalIn" starts looping.
  static constexpr double kGoalInDelayMs = 800;

  GoalActor();

  // Registers the step, back to the setup pose, and "GoalIn" looped 800 ms later.
  void init() override;
  // A goal has been scored: the setup pose and "Score" once. A "GoalIn" still due from init
  // replaces it when it falls due.
  void goal();
};

}  // namespace game
