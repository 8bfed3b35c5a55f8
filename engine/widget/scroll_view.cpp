/*
 * Shows a group of content through a fixed window and moves it along one axis by drag, momentum or
 * timed scroll. The position is the content group's own coordinate: 0 at the start, falling to the
 * zero or negative minOffset() at the far end. Touches move it directly and leave a velocity;
 * ScrollClock then advances each living view once per tick, where a timed scroll takes precedence
 * over momentum. These moves all go through setContentOffset(), which keeps the scroll bar in
 * step.
 */
#include "engine/widget/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/easing.h"
#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/widget/clip.h"

namespace eng {

namespace {
// How far a finger must travel along the axis before a held child's drag becomes the view's.
constexpr double kDragThreshold = 10;
// A finger that rested this long before lifting leaves no momentum.
constexpr double kRestMs = 100;
// The spring back after a drag past an end (bounce on).
constexpr double kBounceBackMs = 300;
// Friction only scales the speed down, which would leave an ever smaller drift; below this, a
// tenth of a unit per second, it counts as stopped.
constexpr double kStopSpeed = 1e-4;  // content units per ms
constexpr double kBarThickness = 4;
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(ScrollViewDef def) {
  std::shared_ptr<ScrollView> v(new ScrollView(std::move(def)));
  const double w = v->def_.width, h = v->def_.height;
  v->setName(v->def_.name);
  v->setPosition(v->def_.left, v->def_.top);
  if (!v->def_.hideBackground) {
    // Rectangles are placed by their centre, so half the size puts the background's corner at the
    // view's origin, in line with localBounds().
    v->background_ = Rect::create(w / 2, h / 2, w, h);
    v->background_->setFillColor(v->def_.backgroundColor);
    v->insert(v->background_);
  }
  v->content_ = Group::create();
  v->insert(v->content_);
  v->bar_ = Rect::create(0, 0, kBarThickness, kBarThickness);
  v->bar_->setFillColor(Color{0, 0, 0, 0.4f});
  v->bar_->setVisible(false);
  v->insert(v->bar_);
  // The view holds this handler, so capturing the shared_ptr instead would make it own itself and
  // never be freed.
  v->setTouchHandler([raw = v.get()](const TouchEvent& e) { return raw->onTouch(e); });
  // Without an app the view is not registered with the clock, so no tick advances its timed
  // scrolls or momentum.
  if (App* app = App::get()) app->service<ScrollClock>().add(v);
  return v;
}

ScrollView::ScrollView(ScrollViewDef def) : def_(std::move(def)) {}

double ScrollView::now() const { return App::get() ? App::get()->now() : 0; }

double ScrollView::contentOffset() const { return along(content_->x(), content_->y()); }

// Takes the offset unclamped, since a bouncing drag or a timed scroll may pass an end; callers
// apply the limits they need.
void ScrollView::setContentOffset(double offset) {
  if (def_.axis == ScrollAxis::Horizontal) {
    content_->setX(offset);
  } else {
    content_->setY(offset);
  }
  updateScrollBar();
}

// The offset at which the content's far edge meets the view's: a view of 300 over content of 1000
// gives -700. Content of 200 would give 100, which is cut to 0, so it has nowhere to scroll. With
// no scrollSize set, the content is measured anew on each call, so added children count at once.
double ScrollView::minOffset() const {
  double view = along(def_.width, def_.height);
  double size = def_.scrollSize;
  if (size <= 0) {
    Bounds b = content_->localBounds();
    size = b.empty() ? 0 : std::max(0.0, along(b.xMax, b.yMax));
  }
  return std::min(0.0, view - size);
}

void ScrollView::scrollToPosition(double offset, double ms, std::function<void()> onComplete) {
  // A scroll-to in progress is replaced; its completion still runs, so callers' flags clear.
  finishScrollTo();
  velocity_ = 0;
  // The start is read after the old completion has run, as that may have moved the content. The
  // target is not clamped, and a duration of 0 arrives on the next advance(), not here.
  scrollTo_ = ScrollTo{true, contentOffset(), offset, now(), std::max(0.0, ms), std::move(onComplete)};
}

void ScrollView::finishScrollTo() {
  if (!scrollTo_.active) return;
  // Cleared before the completion runs, so a completion may start a new scroll without this one
  // being finished twice.
  scrollTo_.active = false;
  if (auto fn = std::move(scrollTo_.onComplete)) {
    if (App* app = App::get()) {
      app->guard("scroll view", fn);
    } else {
      fn();
    }
  }
}

bool ScrollView::wantsDrag(const TouchEvent& e) const {
  if (locked_ || finger_ >= 0) return false;
  // Only travel along the axis counts, measured from where the touch began: 10 units are not
  // enough, 11 are.
  return std::abs(along(e.x - e.xStart, e.y - e.yStart)) > kDragThreshold;
}

void ScrollView::takeFocus(const TouchEvent& e) {
  if (App* app = App::get()) app->service<Input>().handOver(e.id, *this);
}

void ScrollView::notify(ScrollPhase phase, const TouchEvent& e, ScrollDirection dir) {
  if (!def_.listener) return;
  def_.listener(ScrollEvent{phase, e.x, e.y, e.xStart, e.yStart, dir, this});
}

// Tells the listener once per arrival. limitSide_ is 1 at the start, 2 at the far end and 0 once
// the content is strictly between them, which arms the next report. The direction is the way the
// content was moving, and the touch coordinates are 0 because momentum can get here with no finger
// down.
void ScrollView::limitReached(bool atStart) {
  const int side = atStart ? 1 : 2;
  if (limitSide_ == side) return;
  limitSide_ = side;
  const bool horizontal = def_.axis == ScrollAxis::Horizontal;
  ScrollDirection dir = atStart ? (horizontal ? ScrollDirection::Right : ScrollDirection::Down)
                                : (horizontal ? ScrollDirection::Left : ScrollDirection::Up);
  if (def_.listener) def_.listener(ScrollEvent{ScrollPhase::LimitReached, 0, 0, 0, 0, dir, this});
}

void ScrollView::moveBy(double delta) {
  const double off = contentOffset(), lo = minOffset(), hi = 0;
  double next = off + delta;
  // From -4, a drag of 10 would reach 6, so half is applied and the content stands at 1. Without
  // bounce the same drag stops at 0, while content already at 30 stays there but can still be
  // dragged back.
  if (def_.bounce) {
    // Past an end the content follows the finger at half speed, and springs back on release.
    if (next > hi || next < lo) next = off + delta / 2;
  } else {
    // Without bounce it stops at the ends (or where it stands, when a scroll-to left it past).
    if (delta > 0 && next > hi) next = std::max(off, hi);
    if (delta < 0 && next < lo) next = std::min(off, lo);
  }
  setContentOffset(next);
  if (delta > 0 && next >= hi) {
    limitReached(true);
  } else if (delta < 0 && next <= lo) {
    limitReached(false);
  } else if (next < hi && next > lo) {
    limitSide_ = 0;
  }
}

bool ScrollView::onTouch(const TouchEvent& e) {
  const double pos = along(e.x, e.y);
  switch (e.phase) {
    case TouchPhase::Began: {
      if (finger_ >= 0) return true;
      finishScrollTo();
      finger_ = e.id;
      velocity_ = 0;
      lastPos_ = pos;
      lastTime_ = e.time;
      if (App* app = App::get()) app->service<Input>().setFocus(this, e.id);
      notify(ScrollPhase::Began, e);
      return true;
    }
    case TouchPhase::Moved: {
      if (e.id != finger_) return true;
      if (!locked_) {
        const double delta = pos - lastPos_;
        moveBy(delta);
        if (e.time > lastTime_) {
          // 8 units in 16 ms give 0.5 units per ms. A move with the same time stamp has no elapsed
          // time to divide by, so it adds its share of a nominal frame instead.
          velocity_ = delta / (e.time - lastTime_);
          lastTime_ = e.time;
        } else {
          velocity_ += delta / App::kFrameMs;  // several moves in one frame
        }
      }
      // Followed even while locked, so unlocking in mid-drag does not make the content jump by the
      // distance covered meanwhile.
      lastPos_ = pos;
      notify(ScrollPhase::Moved, e);
      return true;
    }
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
      if (e.id != finger_) return true;
      finger_ = -1;
      if (locked_ || e.phase == TouchPhase::Cancelled || def_.friction <= 0 ||
          e.time - lastTime_ > kRestMs) {
        velocity_ = 0;
      }
      const double off = contentOffset(), lo = minOffset();
      if (def_.bounce && (off > 0 || off < lo)) {
        velocity_ = 0;
        // The spring back is an ordinary timed scroll without a completion, so advance() needs no
        // case of its own for it.
        scrollTo_ = ScrollTo{true, off, off > 0 ? 0 : lo, now(), kBounceBackMs, {}};
      }
      notify(e.phase == TouchPhase::Ended ? ScrollPhase::Ended : ScrollPhase::Cancelled, e);
      return true;
    }
  }
  return true;
}

void ScrollView::advance(double ms) {
  if (scrollTo_.active) {
    // Progress comes from the clock and not from summed ticks, so uneven frames still end on time.
    // Halfway, the quadratic ease-out is at 0.75: a scroll from 0 to -200 stands at -150.
    double p = scrollTo_.ms > 0 ? std::clamp((now() - scrollTo_.start) / scrollTo_.ms, 0.0, 1.0) : 1.0;
    setContentOffset(scrollTo_.from + (scrollTo_.to - scrollTo_.from) * easing::outQuad(p));
    if (p >= 1) finishScrollTo();
    return;
  }
  if (finger_ >= 0 || velocity_ == 0) return;
  const double off = contentOffset(), lo = minOffset();
  double next = off + velocity_ * ms;
  // Applied once per tick whatever its length, and after the step, so the first step runs at the
  // full release speed.
  velocity_ *= def_.friction;
  if (std::abs(velocity_) < kStopSpeed) velocity_ = 0;
  // Momentum never carries the content past an end.
  if (next > 0 && off <= 0) {
    setContentOffset(0);
    velocity_ = 0;
    limitReached(true);
  } else if (next < lo && off >= lo) {
    setContentOffset(lo);
    velocity_ = 0;
    limitReached(false);
  } else {
    setContentOffset(next);
    if (next < 0 && next > lo) limitSide_ = 0;
  }
}

void ScrollView::updateScrollBar() {
  const double view = along(def_.width, def_.height);
  const double size = view - minOffset();
  // Returning when the content fits also keeps the division by size - view below from dividing by
  // zero.
  if (!def_.showScrollBar || size <= view) {
    bar_->setVisible(false);
    return;
  }
  // A view of 300 over content of 1000 gives a bar 90 long; at offset -350 progress is 0.5 and the
  // centre 45 + 210 * 0.5 = 150. The clamp on progress holds the bar inside the view while the
  // content is past an end.
  const double length = std::max(kBarThickness * 2, view * view / size);
  const double progress = std::clamp(-contentOffset() / (size - view), 0.0, 1.0);
  const double centre = length / 2 + (view - length) * progress;
  bar_->setVisible(true);
  if (def_.axis == ScrollAxis::Horizontal) {
    bar_->setWidth(length);
    bar_->setHeight(kBarThickness);
    bar_->setPosition(centre, def_.height - kBarThickness);
  } else {
    bar_->setWidth(kBarThickness);
    bar_->setHeight(length);
    bar_->setPosition(def_.width - kBarThickness, centre);
  }
}

Bounds ScrollView::localBounds() const {
  Bounds b;
  b.add(Point{0, 0});
  b.add(Point{def_.width, def_.height});
  return b;
}

Bounds ScrollView::contentBounds() const { return contentTransform().apply(localBounds()); }

bool ScrollView::hitTest(Point content) const {
  return localBounds().contains(contentToLocal(content));
}

void ScrollView::render(Renderer& r, const Affine& world, float alpha) {
  ClipScope clip(r, world.apply(localBounds()));
  if (clip.visible()) Group::render(r, world, alpha);
}

ScrollClock::ScrollClock(App& app) : app_(app) {
  hook_ = app_.addStepHook(FrameStep::Animations, [this] { tick(); });
}

// The hook captures this clock, so it must not outlive it.
ScrollClock::~ScrollClock() { app_.removeStepHook(hook_); }

void ScrollClock::add(const std::shared_ptr<ScrollView>& view) { views_.push_back(view); }

void ScrollClock::tick() {
  const double now = app_.now();
  // The first tick has no earlier time to measure from and takes one nominal frame.
  const double dt = last_ < 0 ? App::kFrameMs : now - last_;
  last_ = now;
  std::erase_if(views_, [](const auto& w) { return w.expired(); });
  auto views = views_;  // a completion may make new views
  for (auto& w : views) {
    // Locking each view in turn skips one that an earlier completion released, and keeps the
    // current one alive until its advance() returns.
    if (auto v = w.lock()) app_.guard("scroll view", [&] { v->advance(dt); });
  }
}

}  // namespace eng
