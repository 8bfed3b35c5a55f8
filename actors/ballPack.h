// The prize-ball box of the prize-ball packs scene: empty, a ball dropping in at half speed, and
// the box bursting open at full speed.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class BallPack : public SkeletalActor {
 public:
  static constexpr double kSlowSpeed = 0.5;

  BallPack();

  // Registers the step and plays "Empty" once.
  void init() override;
  // A ball drops in: "NewBall" once from its first frame, at half speed again.
  void drop();
  // The box opens: "Open" once from its first frame at full speed, until the next drop.
  void openSpecial();
};

}  // namespace game
