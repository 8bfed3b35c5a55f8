/*
 * Poses the goal, then loops one animation after a delay and plays another once on scoring.
 */
#include "actors/goal.h"

namespace game {

GoalActor::GoalActor()
    : SkeletalActor({.file = "Goal/Goal.json", .scale = 0.65, .imageFolder = "Goal/"}) {}

void GoalActor::init() {
  SkeletalActor::init();
  skeleton().setToSetupPose();
  // The timer's id is not kept, so goal() cannot cancel it.
  after(kGoalInDelayMs, [this] { setAnimation("GoalIn", true); });
}

void GoalActor::goal() {
  skeleton().setToSetupPose();
  setAnimation("Score", false);
}

}  // namespace game
