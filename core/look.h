// The colours every screen's texts share: gold over its darker copy drawn 2 units lower, and
// cream.
#pragma once

#include "engine/display/color.h"

namespace game {

inline constexpr eng::Color kGold = eng::Color::rgb255(255, 206, 0);
inline constexpr eng::Color kGoldShadow = eng::Color::rgb255(128, 97, 40);
inline constexpr eng::Color kCream = eng::Color::rgb255(255, 241, 208);

}  // namespace game
