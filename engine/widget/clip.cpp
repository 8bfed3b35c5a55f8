#include "engine/widget/clip.h"

#include <cmath>
#include <vector>

#include "engine/display/renderer.h"

namespace eng {

namespace {
// The clips in force, outermost first; drawing is single-threaded.
std::vector<Bounds>& clipStack() {
  static std::vector<Bounds> stack;
  return stack;
}

void apply(Renderer& r, const Bounds& b) {
  int x = static_cast<int>(std::floor(b.xMin)), y = static_cast<int>(std::floor(b.yMin));
  int w = static_cast<int>(std::ceil(b.xMax)) - x, h = static_cast<int>(std::ceil(b.yMax)) - y;
  // The renderer treats an empty box as "no clip"; a sliver off-screen shows nothing instead.
  if (w <= 0 || h <= 0) {
    x = -2;
    y = -2;
    w = h = 1;
  }
  r.setClip(x, y, w, h);
}
}  // namespace

ClipScope::ClipScope(Renderer& r, const Bounds& windowBox) : r_(r) {
  Bounds b = windowBox;
  auto& stack = clipStack();
  if (!stack.empty()) {
    const Bounds& o = stack.back();
    b = Bounds{std::max(b.xMin, o.xMin), std::max(b.yMin, o.yMin), std::min(b.xMax, o.xMax),
               std::min(b.yMax, o.yMax)};
  }
  visible_ = !b.empty() && b.width() > 0 && b.height() > 0;
  stack.push_back(b);
  apply(r_, b);
}

ClipScope::~ClipScope() {
  auto& stack = clipStack();
  stack.pop_back();
  if (stack.empty()) {
    r_.clearClip();
  } else {
    apply(r_, stack.back());
  }
}

}  // namespace eng
