// The animated watch-an-ad-to-continue button.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class WatchAdContinue : public SkeletalActor {
 public:
  explicit WatchAdContinue(double scale);

  // Registers the step.
  void init() override { SkeletalActor::init(); }
  // "Idel_Down" once from its first frame.
  void open();
  // "Idel" looped.
  void idel();
};

}  // namespace game
