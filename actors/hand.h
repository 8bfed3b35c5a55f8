// The tutorial finger tapping on what the player should touch. Users show it by alpha with init
// and a tap, and hide it by alpha with pause; a left-hand finger is the group mirrored.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class Hand : public SkeletalActor {
 public:
  static constexpr double kDefaultScale = 0.35;

  explicit Hand(double scale = kDefaultScale);

  // Registers the step; pause removes it.
  void init() override { SkeletalActor::init(); }
  // "Tap" looped; the side is only the caller's intent.
  void tapLeft();
  void tapRight();
};

}  // namespace game
