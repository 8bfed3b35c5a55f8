// Colours of the display list: red, green, blue and alpha from 0 to 1.
#pragma once

namespace eng {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  // From 0..255 components, the way the game's screens give their colours.
  static constexpr Color rgb255(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  bool operator==(const Color&) const = default;
};

enum class BlendMode { Normal, Add };

}  // namespace eng
