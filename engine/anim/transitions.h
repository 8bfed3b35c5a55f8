// Transitions: display-object properties moved from their values to targets (or from given
// values back to the current ones) over time, with an easing, advanced in the transitions step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/display/display_object.h"

namespace eng {

class App;

// Handle of a transition; 0 names none.
using TransitionId = std::uint64_t;

// What a transition animates and how. Absent properties are left alone. Width and height only
// act on objects that have a size.
struct TweenDef {
  double time = 500;   // ms
  double delay = 0;    // ms before it starts moving
  Easing easing = easing::linear;
  std::optional<double> x{}, y{}, xScale{}, yScale{}, rotation{}, alpha{}, width{}, height{};
  // Runs once when the transition reaches its end (not when cancelled or when its target left
  // the stage); gets the target.
  std::function<void(DisplayObject&)> onComplete{};
  std::string owner{};  // tag for cancelOwner(); empty: untagged
};

// The per-app transition service: app.service<Transitions>(). Targets are held weakly: a
// target destroyed, or removed from the stage after it has been on it, ends its transitions
// silently at their next step.
class Transitions {
 public:
  explicit Transitions(App& app);
  ~Transitions();
  Transitions(const Transitions&) = delete;
  Transitions& operator=(const Transitions&) = delete;

  // Moves the target's properties from their values when the transition starts (after its
  // delay) to the values given.
  TransitionId to(const DisplayObjectPtr& target, TweenDef def);
  // Sets the given values now and moves the properties back to the values they had.
  TransitionId from(const DisplayObjectPtr& target, TweenDef def);

  // Ends a transition where it stands, without its completion. False when it had ended.
  bool cancel(TransitionId id);
  // Ends every transition of a target.
  void cancelTarget(const DisplayObject* target);
  // Ends every transition carrying the owner key.
  void cancelOwner(const std::string& owner);

  bool isActive(TransitionId id) const;
  std::size_t size() const;

 private:
  struct Channel {
    Prop prop;
    double start = 0;
    double end = 0;
  };
  struct Tween {
    TransitionId id;
    std::weak_ptr<DisplayObject> target;
    const DisplayObject* raw;  // for cancelTarget, never dereferenced
    double startTime;
    TweenDef def;
    std::vector<Channel> channels{};
    bool started = false;  // start values captured
    bool seenOnStage = false;
    bool done = false;
  };
  TransitionId add(const DisplayObjectPtr& target, TweenDef def, bool fromValues);
  void tick();

  App& app_;
  std::uint64_t hook_ = 0;
  TransitionId nextId_ = 1;
  std::vector<Tween> tweens_;
};

}  // namespace eng
