// ScrollView: a clipped viewport that scrolls a content group along one axis, by drag with
// momentum, or to a given offset over time. Its position is the viewport's top-left corner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/input/touch_clip.h"

namespace eng {

class App;
class ScrollView;

enum class ScrollAxis { Horizontal, Vertical };
enum class ScrollPhase { Began, Moved, Ended, Cancelled, LimitReached };
// For LimitReached: the way the content was moving when it met the limit ("left" is the
// content moving left, so its right end has come into view).
enum class ScrollDirection { Left, Right, Up, Down };

struct ScrollEvent {
  ScrollPhase phase = ScrollPhase::Began;
  double x = 0, y = 0, xStart = 0, yStart = 0;  // content coordinates of the finger
  ScrollDirection direction = ScrollDirection::Left;
  ScrollView* target = nullptr;
};

struct ScrollViewDef {
  double left = 0, top = 0;  // the viewport's top-left corner in the parent
  double width = 480, height = 320;
  ScrollAxis axis = ScrollAxis::Vertical;
  // The speed (content units per ms) is multiplied by this each frame once the finger lifts;
  // 0 gives no momentum at all.
  double friction = 0.972;
  bool bounce = true;  // may be dragged past the ends and springs back; off: stops at them
  bool hideBackground = false;
  Color backgroundColor{};
  bool showScrollBar = false;
  // The content's extent along the axis; 0 takes the far edge of the content's bounds.
  double scrollSize = 0;
  std::function<void(const ScrollEvent&)> listener{};
  std::string name{};
};

class ScrollView : public Group, public TouchClip {
 public:
  // Made while an App lives, the view is advanced by that app's animations step.
  static std::shared_ptr<ScrollView> create(ScrollViewDef def);

  // The group that scrolls; insert the items here, in its own coordinates.
  Group& content() { return *content_; }
  void insertContent(const DisplayObjectPtr& obj) { content_->insert(obj); }

  // The content's offset from the viewport's left (top) edge: 0 shows the content's start at
  // the edge, more negative values move the content further left (up).
  double contentOffset() const;
  void setContentOffset(double offset);
  // Scrolls to an offset over `ms` (eased out), then calls onComplete. Not limited to the
  // ends. A touch that begins on the view meanwhile ends the scroll where it stands, and the
  // completion runs then.
  void scrollToPosition(double offset, double ms, std::function<void()> onComplete = {});
  bool isScrollingTo() const { return scrollTo_.active; }

  // The scroll speed in content units per ms along the axis; setting 0 stops the momentum.
  double velocity() const { return velocity_; }
  void setVelocity(double v) { velocity_ = v; }

  // A locked view does not move under the finger (its listener still hears the touches).
  void setLocked(bool locked) { locked_ = locked; }
  bool isLocked() const { return locked_; }

  double viewWidth() const { return def_.width; }
  double viewHeight() const { return def_.height; }
  ScrollAxis axis() const { return def_.axis; }

  // For a child control holding a finger: true when its drag should become the view's.
  bool wantsDrag(const TouchEvent& e) const;
  // Takes the finger from the child that holds it (the child's touch is cancelled).
  void takeFocus(const TouchEvent& e);

  // Advances momentum, a scroll-to and the bounce-back by the elapsed ms (the animations step).
  void advance(double ms);

  Bounds localBounds() const override;
  Bounds contentBounds() const override;
  bool hitTest(Point content) const override;
  bool admitsTouch(Point content) const override { return hitTest(content); }
  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  explicit ScrollView(ScrollViewDef def);

 private:
  struct ScrollTo {
    bool active = false;
    double from = 0, to = 0, start = 0, ms = 0;
    std::function<void()> onComplete;
  };
  bool onTouch(const TouchEvent& e);
  double along(double x, double y) const { return def_.axis == ScrollAxis::Horizontal ? x : y; }
  double minOffset() const;
  void moveBy(double delta);
  void notify(ScrollPhase phase, const TouchEvent& e, ScrollDirection dir = ScrollDirection::Left);
  void limitReached(bool atStart);
  void finishScrollTo();
  void updateScrollBar();
  double now() const;

  ScrollViewDef def_;
  std::shared_ptr<Group> content_;
  std::shared_ptr<Rect> background_;
  std::shared_ptr<Rect> bar_;
  double velocity_ = 0;
  bool locked_ = false;
  int finger_ = -1;
  double lastPos_ = 0, lastTime_ = 0;
  int limitSide_ = 0;  // the end last reported (1 start, 2 end) until the content leaves it
  ScrollTo scrollTo_;
};

// The per-app service that advances live scroll views in the animations step, holding them
// weakly.
class ScrollClock {
 public:
  explicit ScrollClock(App& app);
  ~ScrollClock();
  ScrollClock(const ScrollClock&) = delete;
  ScrollClock& operator=(const ScrollClock&) = delete;
  void add(const std::shared_ptr<ScrollView>& view);

 private:
  void tick();
  App& app_;
  std::uint64_t hook_ = 0;
  double last_ = -1;
  std::vector<std::weak_ptr<ScrollView>> views_;
};

}  // namespace eng
