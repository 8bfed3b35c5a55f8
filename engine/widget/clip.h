// Nested clipping of drawing: each scope narrows the clip of the scopes around it and puts the
// outer one back when it ends, so a clipped button label inside a scroll view stays clipped by
// the view too.
#pragma once

#include "engine/display/affine.h"

namespace eng {

class Renderer;

class ClipScope {
 public:
  // Clips to the window-pixel box, intersected with the enclosing scope's box.
  ClipScope(Renderer& r, const Bounds& windowBox);
  ~ClipScope();
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  // False when the intersection is empty: nothing drawn inside would show.
  bool visible() const { return visible_; }

 private:
  Renderer& r_;
  bool visible_ = true;
};

}  // namespace eng
