// A reward burst: a small or a big coin splash, or a trophy. It shows itself at init, plays once
// and hides when its animation is over. Callers call init and then place the group.
#pragma once

#include <array>
#include <string_view>

#include "actors/hiding_actor.h"

namespace game {

// One burst type: its skeleton file and scale.
struct RewardType {
  std::string_view file;
  double scale;
};

// Type t at index t - 1: 1 small coin splash, 2 big coin splash, 3 trophy.
inline constexpr std::array<RewardType, 3> rewardTypes = {{
    {"Coin/CoinSplashSmall.json", 0.3},
    {"Coin/CoinSplasBig.json", 0.3},
    {"Coin/TrophieReward.json", 0.37},
}};

class Reward : public HidingActor {
 public:
  // type 1 to 3 (others are taken as the nearest).
  explicit Reward(int type);

  // Shows the burst from its first frame and hides it after one run of "animation".
  void init() override;

  int type() const { return type_; }

 private:
  int type_;
};

}  // namespace game
