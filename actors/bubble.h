// The coach's speech bubble: a thumbs-up after a perfect kick, a cross after any other.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class Bubble : public SkeletalActor {
 public:
  // "GoodIn" is set once at build, so the first run opens with it.
  Bubble();

  // The runner calls it at every run start and continue and never pauses the bubble; the step
  // stays registered once however often it comes.
  void init() override { SkeletalActor::init(); }
  // "GoodIn" once, after a perfect kick.
  void good();
  // "BadIn" once, after any other kick.
  void bad();
  // The ball touching the ground shows nothing.
  void floor() {}
};

}  // namespace game
