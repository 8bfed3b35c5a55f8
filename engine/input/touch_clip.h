// An object that limits where touches may reach its descendants (a scroll view's viewport).
#pragma once

#include "engine/display/affine.h"

namespace eng {

class TouchClip {
 public:
  virtual ~TouchClip() = default;
  // True when a touch at this content point may reach the object's children.
  virtual bool admitsTouch(Point content) const = 0;
};

}  // namespace eng
