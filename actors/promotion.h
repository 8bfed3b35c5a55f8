// The promotion wings: they spread once behind a badge and stay until paused.
#pragma once

#include "actors/hiding_actor.h"

namespace game {

class Promotion : public HidingActor {
 public:
  // The type is not used: there is one kind of wings.
  explicit Promotion(int type = 0);

  // Shows the wings from their first frame and plays "animation" once; they do not hide.
  void init() override;
};

}  // namespace game
