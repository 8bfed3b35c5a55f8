// The actors that hide when paused: the praise words, the reward bursts and the promotion wings.
#pragma once

#include <string_view>

#include "actors/skeletal_actor.h"

namespace game {

class HidingActor : public SkeletalActor {
 public:
  // Removes the step and hides the figure (alpha 0).
  void pause() override;

 protected:
  using SkeletalActor::SkeletalActor;
  // Shows the figure and plays the animation once from its first frame, posed at once so it
  // shows before the next step.
  void showOnce(std::string_view animation);
};

}  // namespace game
