/*
 * A step hook advances a list of tweens once per frame and writes interpolated values into their
 * display objects. Both ways of starting one go through add(), which stores a channel per named
 * property; tick() later moves the channels and runs completions. Cancelling only marks an entry
 * done, and tick() erases marked entries after its loop, so a completion may cancel or start
 * transitions without shifting the entries being walked.
 */
#include "engine/anim/transitions.h"

#include <algorithm>

#include "engine/app/app.h"

namespace eng {

namespace {
// The properties a definition names, with their given values.
std::vector<std::pair<Prop, double>> namedValues(const TweenDef& d, const DisplayObject& target) {
  std::vector<std::pair<Prop, double>> out;
  auto add = [&](Prop p, const std::optional<double>& v) {
    if (v) out.emplace_back(p, *v);
  };
  add(Prop::X, d.x);
  add(Prop::Y, d.y);
  add(Prop::XScale, d.xScale);
  add(Prop::YScale, d.yScale);
  add(Prop::Rotation, d.rotation);
  add(Prop::Alpha, d.alpha);
  if (target.hasSize()) {
    add(Prop::Width, d.width);
    add(Prop::Height, d.height);
  }
  return out;
}
}  // namespace

Transitions::Transitions(App& app) : app_(app) {
  hook_ = app_.addStepHook(FrameStep::Transitions, [this] { tick(); });
}

Transitions::~Transitions() { app_.removeStepHook(hook_); }

TransitionId Transitions::to(const DisplayObjectPtr& target, TweenDef def) {
  return add(target, std::move(def), false);
}

TransitionId Transitions::from(const DisplayObjectPtr& target, TweenDef def) {
  return add(target, std::move(def), true);
}

TransitionId Transitions::add(const DisplayObjectPtr& target, TweenDef def, bool fromValues) {
  if (!target) return 0;
  Tween tw{.id = nextId_++,
           .target = target,
           .raw = target.get(),
           .startTime = app_.now(),
           .def = std::move(def),
           .channels = {}};
  for (auto [prop, value] : namedValues(tw.def, *target)) {
    // Both ends hold the given value for now: a "to" replaces start at its first moving step, a
    // "from" replaces end just below.
    tw.channels.push_back(Channel{prop, value, value});
  }
  if (fromValues) {
    // A "from" knows both ends now: the current values are where it goes back to.
    for (auto& c : tw.channels) {
      // Read before the set below, which overwrites the current value. That set happens at once,
      // so the given values show during any delay.
      c.end = target->get(c.prop);
      target->set(c.prop, c.start);
    }
    tw.started = true;
  }
  tweens_.push_back(std::move(tw));
  return tweens_.back().id;
}

bool Transitions::cancel(TransitionId id) {
  for (auto& t : tweens_) {
    if (t.id == id && !t.done) {
      t.done = true;
      return true;
    }
  }
  return false;
}

void Transitions::cancelTarget(const DisplayObject* target) {
  for (auto& t : tweens_) {
    if (t.raw == target) t.done = true;
  }
}

void Transitions::cancelOwner(const std::string& owner) {
  // Untagged tweens carry an empty owner, so an empty key would end them all.
  if (owner.empty()) return;
  for (auto& t : tweens_) {
    if (t.def.owner == owner) t.done = true;
  }
}

bool Transitions::isActive(TransitionId id) const {
  return std::any_of(tweens_.begin(), tweens_.end(),
                     [id](const Tween& t) { return t.id == id && !t.done; });
}

std::size_t Transitions::size() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.done; }));
}

void Transitions::tick() {
  const double now = app_.now();
  // Transitions started by a completion begin moving next frame; the vector may grow meanwhile.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (tweens_[i].done) continue;
    // The locked pointer keeps the target alive through this step, its completion included.
    auto target = tweens_[i].target.lock();
    bool onStage = target && target->isOnStage();
    if (onStage) tweens_[i].seenOnStage = true;
    // Objects may be built off the stage and inserted later; only leaving it ends them.
    if (!target || (tweens_[i].seenOnStage && !onStage)) {
      tweens_[i].done = true;
      continue;
    }
    Tween& tw = tweens_[i];
    double elapsed = now - tw.startTime - tw.def.delay;
    if (elapsed < 0) continue;
    if (!tw.started) {
      for (auto& c : tw.channels) c.start = target->get(c.prop);
      tw.started = true;
    }
    // With time 500 and delay 100, 350 ms after the start gives elapsed 250 and p 0.5. A time of 0
    // or less finishes on the first step past the delay.
    double p = tw.def.time > 0 ? std::min(1.0, elapsed / tw.def.time) : 1.0;
    double k = p >= 1 ? 1.0 : tw.def.easing(p);
    for (const auto& c : tw.channels) target->set(c.prop, c.start + (c.end - c.start) * k);
    if (p >= 1) {
      tw.done = true;
      // Moved into a local because the completion may start a transition and reallocate tweens_,
      // which would destroy a function still running there; tw may dangle after the call.
      if (auto fn = std::move(tw.def.onComplete)) {
        app_.guard("transition", [&] { fn(*target); });
      }
    }
  }
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

}  // namespace eng
