/*
 * Plays the burst chosen by type once, then pauses itself, which hides it.
 */
#include "actors/reward.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

SkeletalActorDef rewardDef(int type) {
  const RewardType& t = rewardTypes[static_cast<std::size_t>(type - 1)];
  return {.file = std::string(t.file), .scale = t.scale, .imageFolder = "Coin/", .guard = true};
}

}  // namespace

// A type of 0 becomes 1 and 7 becomes 3 before rewardDef subtracts 1 to index the table.
Reward::Reward(int type)
    : HidingActor(rewardDef(std::clamp(type, 1, 3))), type_(std::clamp(type, 1, 3)) {}

void Reward::init() {
  showOnce("animation");
  after(duration("animation") * 1000, [this] { pause(); });
}

}  // namespace game
