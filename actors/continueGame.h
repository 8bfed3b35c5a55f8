// The countdown of the continue offer: its length is what the player has to answer.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class ContinueGame : public SkeletalActor {
 public:
  explicit ContinueGame(double scale);

  // Registers the step.
  void init() override { SkeletalActor::init(); }
  // Plays "CountDown" once from its first frame, however long the actor was stopped, and gives
  // its length in ms.
  double count();
};

}  // namespace game
