/*
 * Walks the stage depth first, each parent before its children, and fills one ScreenView on the
 * way, handing down whether the ancestors are shown and whether the subtree counts.
 */
#include "tests/soak/screen_view.h"

#include <cmath>
#include <initializer_list>

#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/physics/physics_world.h"

namespace soak {

namespace {

bool finite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

struct Walk {
  ScreenView& view;
  eng::PhysicsWorld* world;

  void visit(const eng::DisplayObjectPtr& object, bool parentShown, bool counted) {
    const eng::DisplayObject& o = *object;
    // The views of hidden scenes (the runner lives on behind the menu) are not counted: their
    // figures make their pictures as they first need them.
    const eng::Group* parent = o.parent();
    // The cleared flag reaches the whole subtree, which is still checked for non-finite values.
    if (parent && parent->name() == "scenes" && !o.isVisible()) counted = false;
    if (counted) ++view.objects;
    // Once a description is set, later objects skip both checks, so the first find is kept.
    if (!view.notFinite &&
        !finite({o.x(), o.y(), o.rotation(), o.xScale(), o.yScale(), o.alpha()})) {
      view.notFinite = "display object \"" + o.name() + "\" at (" + std::to_string(o.x()) + ", " +
                       std::to_string(o.y()) + ")";
    }
    if (world && !view.notFinite) {
      if (eng::BodyPtr body = world->bodyOf(o); body && !body->isRemoved()) {
        const eng::Point p = body->position(), v = body->linearVelocity();
        if (!finite({p.x, p.y, v.x, v.y, body->rotation(), body->angularVelocity()}))
          view.notFinite = "body of \"" + o.name() + "\"";
      }
    }
    // A child with alpha 1 under a group with alpha 0 is not shown, yet it is still counted and
    // checked.
    const bool shown = parentShown && o.isVisible() && o.alpha() > 0;
    // Assignment, not insertion: a later object of the same name replaces the earlier one, which
    // leaves the topmost.
    if (shown && !o.name().empty()) view.shown[o.name()] = object;
    auto* group = dynamic_cast<const eng::Group*>(&o);
    if (!group) return;
    // Only direct children give bounds; deeper pieces fall within their parent's entry.
    const bool obstacles = shown && o.name() == "gameObstacles";
    for (const eng::DisplayObjectPtr& child : group->children()) {
      visit(child, shown, counted);
      if (obstacles && child->isVisible() && child->alpha() > 0)
        view.obstacles.push_back(child->contentBounds());
    }
  }
};

}  // namespace

std::string ScreenView::text(const std::string& name) const {
  // An absent name and an object that is not a text both give a null pointer here.
  auto* t = dynamic_cast<eng::Text*>(get(name).get());
  return t ? t->text() : std::string();
}

ScreenView look(eng::App& app) {
  ScreenView view;
  // The world may be null, and then the body checks are skipped.
  Walk walk{view, app.findService<eng::PhysicsWorld>()};
  walk.visit(app.stagePtr(), true, true);
  return view;
}

}  // namespace soak
