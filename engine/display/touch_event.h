// A touch as display objects receive it.
#pragma once

namespace eng {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int id = 0;         // finger id
  double x = 0;       // content coordinates
  double y = 0;
  double xStart = 0;  // where the finger went down
  double yStart = 0;
  double time = 0;    // frame clock, ms
  DisplayObject* target = nullptr;  // the object the event is delivered to
};

}  // namespace eng
