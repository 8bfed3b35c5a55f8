// Input: touches (several fingers), focus, screen-wide touch listeners and keys, dispatched in
// the input step; on the desktop the mouse, the arrow keys, Space and Escape stand in for them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/app.h"
#include "engine/display/display_object.h"
#include "engine/display/touch_event.h"

namespace eng {

enum class KeyPhase { Down, Up };

// A key as the game hears it; the only key the game knows is "back".
struct KeyEvent {
  std::string keyName;
  KeyPhase phase = KeyPhase::Down;
};

// The per-app input service: app.service<Input>(). Queued events are dispatched first in the
// next input step (the app calls it before any other part of the step): the touches in the
// order they were queued, then the keys. A touch goes to the topmost shown object that takes
// touches under it (then to the ones beneath while handlers return false), skipping objects
// that are invisible or at alpha 0 or inside such groups; a group takes a touch that lands on
// any of its shown descendants. A finger with a focus object sends every later phase there
// alone, while that object is on the stage; one that has left it gets the cancelled phase and
// the finger is hit-tested again. What no object swallows goes to the screen-wide touch
// listeners; the keys' fingers go there alone (isKeyFinger).
class Input {
 public:
  explicit Input(App& app);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Finger ids the desktop stand-ins use; other sources should pick ids outside 1..99.
  static constexpr int kMouseFinger = 1;
  static constexpr int kLeftKeyFinger = 2;
  static constexpr int kRightKeyFinger = 3;
  static constexpr int kJumpFingerA = 4;
  static constexpr int kJumpFingerB = 5;
  static constexpr int kFirstTouchScreenFinger = 10;
  // The keys' fingers (the arrows and the jump key) stand in for the runner's thumbs on the
  // two halves of the screen: they reach the screen-wide touch listeners only and never touch
  // an object under them, so a held arrow presses no button.
  static constexpr bool isKeyFinger(int finger) {
    return finger >= kLeftKeyFinger && finger <= kJumpFingerB;
  }

  // Queues a finger event in content coordinates. A began for a finger already down, or a
  // moved or ended for one that is not, is dropped when dispatched.
  void queueTouch(TouchPhase phase, int finger, double x, double y);
  // Queues a key event ("back").
  void queueKey(std::string keyName, KeyPhase phase);
  // Queues the desktop's jump key: pressed, it puts two fingers down when none is down, else
  // one more; released, it lifts what it put down.
  void queueJumpKey(KeyPhase phase);

  // Screen-wide touch listeners: get what no object swallowed, in registration order until
  // one returns true.
  ListenerId addTouchListener(std::function<bool(const TouchEvent&)> fn);
  void removeTouchListener(ListenerId id);
  // Key listeners, in registration order until one returns true (the key is consumed).
  ListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn);
  void removeKeyListener(ListenerId id);

  // Gives a finger's later phases to obj alone (null: back to hit testing). Only for a finger
  // that is down; usually called by obj's handler in the began phase.
  void setFocus(DisplayObject* obj, int finger);
  DisplayObject* focusOf(int finger) const;
  // Sends the cancelled phase to the finger's focus object (or nothing when it has none) and
  // forgets the finger: its later phases are dropped until it goes down again.
  void cancelTouch(int finger);
  // Takes a focused finger from its focus object (which gets the cancelled phase) and gives it
  // to `to`, which gets a began at the finger's current place and keeps the focus.
  void handOver(int finger, DisplayObject& to);

  bool isDown(int finger) const { return fingers_.count(finger) != 0; }
  std::size_t fingersDown() const { return fingers_.size(); }

  // Runs fn at the start of every input step, before the queue is dispatched: event sources
  // such as the input script queue their due events here.
  ListenerId addSource(std::function<void()> fn);
  void removeSource(ListenerId id);

 private:
  struct Finger {
    double xStart = 0, yStart = 0, startTime = 0, x = 0, y = 0;
    std::weak_ptr<DisplayObject> focus;
    bool focused = false;
  };
  struct Queued {
    enum class Kind { Touch, Key, Jump } kind;
    TouchPhase phase = TouchPhase::Began;
    int finger = 0;
    double x = 0, y = 0;
    std::string key{};
    KeyPhase keyPhase = KeyPhase::Down;
  };
  void tick();
  void dispatchTouch(TouchPhase phase, int finger, double x, double y);
  void dispatchKey(const KeyEvent& e);
  void dispatchJump(KeyPhase phase);
  bool toScreenListeners(const TouchEvent& e);
  void onSdlEvent(const SDL_Event& ev);

  App& app_;
  ListenerId sdlHook_ = 0;
  std::vector<Queued> queue_;
  std::unordered_map<int, Finger> fingers_;
  ListenerList<bool(const TouchEvent&)> touchListeners_;
  ListenerList<bool(const KeyEvent&)> keyListeners_;
  ListenerList<void()> sources_;
  std::vector<int> jumpFingers_;  // fingers the jump key holds down
  bool jumpKeyHeld_ = false;
  bool mouseDown_ = false;
  std::unordered_map<std::int64_t, int> screenFingers_;  // touch screen finger -> our id
};

// The topmost shown object with this name under root, in drawing order (the last drawn wins);
// null when there is none.
DisplayObjectPtr findTopmostShown(const DisplayObjectPtr& root, const std::string& name);

}  // namespace eng
