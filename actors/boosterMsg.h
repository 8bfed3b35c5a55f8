// The animated figure of the message pop-ups (the runner's tips, the game-over messages). It
// plays once and holds its last pose; whoever holds the panel hides it.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class BoosterMsg : public SkeletalActor {
 public:
  BoosterMsg();

  // Registers the step and plays "animation" once from its first frame.
  void init() override;
};

}  // namespace game
