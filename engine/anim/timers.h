// Timers: one-shot, repeating and endless delayed calls on the frame clock, fired in the
// timers step of each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class App;

// Handle of a timer; 0 is never handed out and names no timer.
using TimerId = std::uint64_t;

// What a timer's callback hears.
struct TimerEvent {
  TimerId id = 0;
  int count = 0;     // how many times this timer has fired, this call included (from 1)
  double time = 0;   // the due time of this call on the frame clock, ms
};

using TimerFn = std::function<void(const TimerEvent&)>;

// The per-app timer service: app.service<Timers>(). Due timers fire in the timers step in
// (due time, creation) order; a timer made during a frame fires in a later frame at the
// earliest, whatever its delay. A repeating timer's next due time is its last due time plus its
// period, so it fires once for every due time that has passed, several times in one frame when
// its period is shorter than a frame.
class Timers {
 public:
  explicit Timers(App& app);
  ~Timers();
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // Calls fn after `ms` milliseconds, `iterations` times (0 = until cancelled), every `ms`.
  // `owner` tags the timer for cancelOwner(); an empty owner leaves it untagged, and an
  // untagged timer runs to its end through pauses and scene changes.
  TimerId performWithDelay(double ms, TimerFn fn, int iterations = 1, std::string owner = {});

  // Stops a timer for good; safe from inside its own callback and for ended timers. Gives
  // false when the timer had already ended or never existed.
  bool cancel(TimerId id);
  // Cancels every timer carrying the owner key.
  void cancelOwner(const std::string& owner);
  // Pauses a timer, keeping its remaining time; gives that time in ms (0 when unknown or ended).
  double pause(TimerId id);
  // Resumes a paused timer: it falls due after the time it had left. Gives that time in ms.
  double resume(TimerId id);

  // True while the timer may still fire (paused timers included).
  bool isActive(TimerId id) const;
  // Timers that may still fire.
  std::size_t size() const;

 private:
  struct Timer {
    TimerId id;
    TimerFn fn;
    double period;
    double due;
    int iterations;
    int fired = 0;
    std::int64_t waitFrame;  // fires only in frames after this one
    std::string owner;
    bool paused = false;
    double remaining = 0;
    bool done = false;
  };
  void tick();
  Timer* find(TimerId id);
  const Timer* find(TimerId id) const;

  App& app_;
  std::uint64_t hook_ = 0;
  TimerId nextId_ = 1;
  std::vector<Timer> timers_;  // in creation order: ids grow with it
};

}  // namespace eng
