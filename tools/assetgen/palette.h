// The colours the placeholder pictures share: the outline ink and the screens' gold and cream.
#pragma once

#include "tools/assetgen/canvas.h"

namespace assetgen {

inline constexpr Rgba kClear{0, 0, 0, 0};
inline constexpr Rgba kInk{30, 30, 40, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kGold{255, 206, 0, 255};
inline constexpr Rgba kGoldShadow{128, 97, 40, 255};
inline constexpr Rgba kCream{255, 241, 208, 255};

}  // namespace assetgen
