#include "engine/anim/timers.h"

#include <algorithm>

#include "engine/app/app.h"

namespace eng {

Timers::Timers(App& app) : app_(app) {
  hook_ = app_.addStepHook(FrameStep::Timers, [this] { tick(); });
}

Timers::~Timers() { app_.removeStepHook(hook_); }

TimerId Timers::performWithDelay(double ms, TimerFn fn, int iterations, std::string owner) {
  ms = std::max(0.0, ms);
  TimerId id = nextId_++;
  timers_.push_back(Timer{.id = id,
                          .fn = std::move(fn),
                          .period = ms,
                          .due = app_.now() + ms,
                          .iterations = std::max(0, iterations),
                          .waitFrame = app_.frameNumber(),
                          .owner = std::move(owner)});
  return id;
}

Timers::Timer* Timers::find(TimerId id) {
  auto it = std::lower_bound(timers_.begin(), timers_.end(), id,
                             [](const Timer& t, TimerId v) { return t.id < v; });
  return it != timers_.end() && it->id == id && !it->done ? &*it : nullptr;
}

const Timers::Timer* Timers::find(TimerId id) const {
  return const_cast<Timers*>(this)->find(id);
}

bool Timers::cancel(TimerId id) {
  Timer* t = find(id);
  if (!t) return false;
  t->done = true;
  return true;
}

void Timers::cancelOwner(const std::string& owner) {
  if (owner.empty()) return;
  for (auto& t : timers_) {
    if (t.owner == owner) t.done = true;
  }
}

double Timers::pause(TimerId id) {
  Timer* t = find(id);
  if (!t) return 0;
  if (!t->paused) {
    t->paused = true;
    t->remaining = std::max(0.0, t->due - app_.now());
  }
  return t->remaining;
}

double Timers::resume(TimerId id) {
  Timer* t = find(id);
  if (!t || !t->paused) return 0;
  t->paused = false;
  t->due = app_.now() + t->remaining;
  return t->remaining;
}

bool Timers::isActive(TimerId id) const { return find(id) != nullptr; }

std::size_t Timers::size() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.done; }));
}

void Timers::tick() {
  const double now = app_.now();
  const std::int64_t frame = app_.frameNumber();
  // Fire the earliest due timer, one call at a time, so that a repeating timer's later due
  // times interleave correctly with other timers and a callback can cancel anything not yet run.
  // Timers made during this frame wait for the next one, whatever their delay.
  for (;;) {
    Timer* next = nullptr;
    for (auto& t : timers_) {
      if (t.done || t.paused || t.waitFrame >= frame || t.due > now) continue;
      if (!next || t.due < next->due) next = &t;  // ties keep creation order
    }
    if (!next) break;
    TimerEvent ev{next->id, ++next->fired, next->due};
    bool last = next->iterations != 0 && next->fired >= next->iterations;
    if (last) {
      next->done = true;
    } else {
      next->due += next->period;
      // A 0 ms repeating timer would never let the frame end; it fires once per frame instead.
      if (next->period <= 0) next->waitFrame = frame;
    }
    TimerFn fn = last ? std::move(next->fn) : next->fn;  // the vector may grow in the callback
    app_.guard("timer", [&] { fn(ev); });
  }
  std::erase_if(timers_, [](const Timer& t) { return t.done; });
}

}  // namespace eng
