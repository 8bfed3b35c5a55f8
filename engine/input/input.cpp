#include "engine/input/input.h"

#include <algorithm>

#include "engine/display/group.h"
#include "engine/input/touch_clip.h"

namespace eng {

namespace {

// Collects, topmost first, the objects with a touch handler that the point reaches under o.
// Gives true when the point lands on a shown object of o's subtree, so that a group with a
// handler takes the touches that land on its children.
bool collectHits(const DisplayObjectPtr& o, Point p, std::vector<DisplayObjectPtr>& out) {
  if (!o->isVisible() || o->alpha() <= 0) return false;
  bool hit = false;
  if (auto g = std::dynamic_pointer_cast<Group>(o)) {
    auto clip = dynamic_cast<const TouchClip*>(o.get());
    if (!clip || clip->admitsTouch(p)) {
      const auto children = g->children();  // handlers may change the tree later
      for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (collectHits(*it, p, out)) hit = true;
      }
    }
  }
  if (o->hitTest(p)) hit = true;
  if (hit && o->hasTouchHandler()) out.push_back(o);
  return hit;
}

void findTopmost(const DisplayObjectPtr& o, const std::string& name, DisplayObjectPtr& found) {
  if (!o->isVisible() || o->alpha() <= 0) return;
  if (o->name() == name) found = o;
  if (auto g = std::dynamic_pointer_cast<Group>(o)) {
    for (const auto& c : g->children()) findTopmost(c, name, found);
  }
}

}  // namespace

DisplayObjectPtr findTopmostShown(const DisplayObjectPtr& root, const std::string& name) {
  DisplayObjectPtr found;
  if (root) findTopmost(root, name, found);
  return found;
}

Input::Input(App& app) : app_(app) {
  // The app calls the dispatch first in its input step, however many services came before.
  app_.setInputDispatch([this] { tick(); });
  sdlHook_ = app_.addSdlEventHook([this](const SDL_Event& ev) { onSdlEvent(ev); });
}

Input::~Input() {
  app_.setInputDispatch(nullptr);
  app_.removeSdlEventHook(sdlHook_);
}

void Input::queueTouch(TouchPhase phase, int finger, double x, double y) {
  queue_.push_back(
      Queued{.kind = Queued::Kind::Touch, .phase = phase, .finger = finger, .x = x, .y = y});
}

void Input::queueKey(std::string keyName, KeyPhase phase) {
  queue_.push_back(Queued{.kind = Queued::Kind::Key, .key = std::move(keyName), .keyPhase = phase});
}

void Input::queueJumpKey(KeyPhase phase) {
  queue_.push_back(Queued{.kind = Queued::Kind::Jump, .keyPhase = phase});
}

ListenerId Input::addTouchListener(std::function<bool(const TouchEvent&)> fn) {
  return touchListeners_.add(std::move(fn));
}

void Input::removeTouchListener(ListenerId id) {
  touchListeners_.remove(id);
}

ListenerId Input::addKeyListener(std::function<bool(const KeyEvent&)> fn) {
  return keyListeners_.add(std::move(fn));
}

void Input::removeKeyListener(ListenerId id) {
  keyListeners_.remove(id);
}

ListenerId Input::addSource(std::function<void()> fn) {
  return sources_.add(std::move(fn));
}

void Input::removeSource(ListenerId id) {
  sources_.remove(id);
}

void Input::setFocus(DisplayObject* obj, int finger) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  it->second.focus = obj ? obj->weak_from_this() : std::weak_ptr<DisplayObject>{};
  it->second.focused = obj != nullptr;
}

DisplayObject* Input::focusOf(int finger) const {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return nullptr;
  return it->second.focus.lock().get();
}

void Input::cancelTouch(int finger) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  Finger f = it->second;
  fingers_.erase(it);
  if (auto target = f.focus.lock()) {
    TouchEvent e{TouchPhase::Cancelled, finger, f.x, f.y, f.xStart, f.yStart, app_.now(), nullptr};
    target->dispatchTouch(e);
  }
}

void Input::handOver(int finger, DisplayObject& to) {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return;
  Finger& f = it->second;
  auto old = f.focus.lock();
  auto keep = to.weak_from_this().lock();
  f.focus = to.weak_from_this();
  f.focused = true;
  const Finger copy = f;  // handlers may queue or cancel; work from a copy
  if (old && old.get() != &to) {
    old->dispatchTouch(TouchEvent{TouchPhase::Cancelled, finger, copy.x, copy.y, copy.xStart,
                                  copy.yStart, app_.now(), nullptr});
  }
  to.dispatchTouch(TouchEvent{TouchPhase::Began, finger, copy.x, copy.y, copy.xStart, copy.yStart,
                              app_.now(), nullptr});
}

void Input::tick() {
  sources_.forEach([&](const std::function<void()>& fn) {
    app_.guard("input source", fn);
    return false;
  });

  // Events queued by handlers during dispatch wait for the next frame. The frame's touches go
  // first (the jump key is fingers), then its keys, each in the order they were queued.
  auto queue = std::move(queue_);
  queue_.clear();
  for (const auto& q : queue) {
    if (q.kind == Queued::Kind::Touch) {
      app_.guard("touch", [&] { dispatchTouch(q.phase, q.finger, q.x, q.y); });
    } else if (q.kind == Queued::Kind::Jump) {
      app_.guard("touch", [&] { dispatchJump(q.keyPhase); });
    }
  }
  for (const auto& q : queue) {
    if (q.kind == Queued::Kind::Key) {
      app_.guard("key", [&] { dispatchKey(KeyEvent{q.key, q.keyPhase}); });
    }
  }
}

void Input::dispatchTouch(TouchPhase phase, int finger, double x, double y) {
  auto it = fingers_.find(finger);
  if (phase == TouchPhase::Began) {
    if (it != fingers_.end()) return;
    it = fingers_.emplace(finger, Finger{x, y, app_.now(), x, y, {}, false}).first;
  } else if (it == fingers_.end()) {
    return;
  }
  it->second.x = x;
  it->second.y = y;
  const Finger f = it->second;
  const bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  // The finger is forgotten before its last phase runs, so handlers see it lifted.
  if (last) fingers_.erase(it);
  TouchEvent e{phase, finger, x, y, f.xStart, f.yStart, app_.now(), nullptr};
  if (isKeyFinger(finger)) {
    toScreenListeners(e);
    return;
  }

  if (f.focused) {
    auto target = f.focus.lock();
    if (target && target->isOnStage()) {
      if (!target->dispatchTouch(e)) toScreenListeners(e);
      return;
    }
    // The focus object is gone, or has left the stage (its screen was taken down while the
    // finger was on it): whoever still holds it hears the touch end as cancelled, so a button
    // resets without acting, and the finger falls back to hit testing.
    if (!last) {
      fingers_[finger].focused = false;
      fingers_[finger].focus.reset();
    }
    if (target) {
      target->dispatchTouch(
          TouchEvent{TouchPhase::Cancelled, finger, x, y, f.xStart, f.yStart, app_.now(), nullptr});
      if (phase == TouchPhase::Cancelled) return;
    }
  }

  std::vector<DisplayObjectPtr> hits;
  collectHits(app_.stagePtr(), Point{x, y}, hits);
  for (const auto& obj : hits) {
    // An earlier handler may have hidden or removed what lay beneath it.
    if (!obj->isEffectivelyShown() || !obj->isOnStage()) continue;
    if (obj->dispatchTouch(e)) return;
  }
  toScreenListeners(e);
}

bool Input::toScreenListeners(const TouchEvent& e) {
  return touchListeners_(e);
}

void Input::dispatchKey(const KeyEvent& e) {
  keyListeners_(e);
}

void Input::dispatchJump(KeyPhase phase) {
  constexpr double kLeftX = App::kContentWidth / 4, kRightX = App::kContentWidth * 3 / 4;
  constexpr double kY = App::kContentHeight / 2;
  if (phase == KeyPhase::Down) {
    if (jumpKeyHeld_) return;
    jumpKeyHeld_ = true;
    jumpFingers_.clear();
    if (fingers_.empty()) {
      // Two fingers landing in the same frame: the hero's jump.
      jumpFingers_ = {kJumpFingerA, kJumpFingerB};
      dispatchTouch(TouchPhase::Began, kJumpFingerA, kLeftX, kY);
      dispatchTouch(TouchPhase::Began, kJumpFingerB, kRightX, kY);
    } else {
      // A second finger on the half the held one is not on.
      bool heldOnLeft = fingers_.begin()->second.x < App::kContentWidth / 2;
      jumpFingers_ = {kJumpFingerA};
      dispatchTouch(TouchPhase::Began, kJumpFingerA, heldOnLeft ? kRightX : kLeftX, kY);
    }
    return;
  }
  if (!jumpKeyHeld_) return;
  jumpKeyHeld_ = false;
  auto lifted = std::move(jumpFingers_);
  jumpFingers_.clear();
  for (int id : lifted) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) dispatchTouch(TouchPhase::Ended, id, it->second.x, it->second.y);
  }
}

}  // namespace eng
