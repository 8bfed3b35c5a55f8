// The animated watch-an-ad button: it drops in, spins while idle, and presses or opens.
#pragma once

#include "actors/skeletal_actor.h"

namespace game {

class WatchAd : public SkeletalActor {
 public:
  explicit WatchAd(double scale);

  // Registers the step.
  void init() override { SkeletalActor::init(); }
  // "Idel_Down" once from its first frame.
  void open();
  // "Open" once from its first frame.
  void openSpecial();
  // "Idel" looped.
  void spin();
  // "Drop" once from its first frame, then spins when the drop is over (fading into the spin
  // over 1 s).
  void drop();
};

}  // namespace game
