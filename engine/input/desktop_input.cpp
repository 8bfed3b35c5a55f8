// The desktop's stand-ins for a phone's touch screen and back key. Window close, minimise and
// focus changes are the App's own (exit, suspend, resume).
#include <SDL.h>

#include <algorithm>

#include "engine/input/input.h"

namespace eng {

// Runs as the App's SDL hook and only translates and queues; handlers hear the result when tick
// dispatches the queue in the input step.
void Input::onSdlEvent(const SDL_Event& ev) {
  constexpr double kHalfLeftX = App::kContentWidth / 4, kHalfRightX = App::kContentWidth * 3 / 4;
  constexpr double kMidY = App::kContentHeight / 2;
  double cx = 0, cy = 0;
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send mouse events; their fingers arrive as finger events.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
      app_.pointToContent(ev.button.x, ev.button.y, cx, cy);
      mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
      queueTouch(mouseDown_ ? TouchPhase::Began : TouchPhase::Ended, kMouseFinger, cx, cy);
      return;
    case SDL_MOUSEMOTION:
      // Hovering is no touch: motion counts only between a left press and its release.
      if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
      app_.pointToContent(ev.motion.x, ev.motion.y, cx, cy);
      queueTouch(TouchPhase::Moved, kMouseFinger, cx, cy);
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window, 0 to 1, so they are scaled to
      // window units before the conversion.
      app_.windowToContent(ev.tfinger.x * app_.windowWidth(), ev.tfinger.y * app_.windowHeight(),
                           cx, cy);
      std::int64_t key = static_cast<std::int64_t>(ev.tfinger.fingerId);
      auto it = screenFingers_.find(key);
      if (ev.type == SDL_FINGERDOWN) {
        if (it != screenFingers_.end()) return;
        // The smallest free id, so ids stay small however long the session runs.
        int id = kFirstTouchScreenFinger;
        // With ids 10 and 12 taken, the search stops at 11.
        while (std::any_of(screenFingers_.begin(), screenFingers_.end(),
                           [id](const auto& kv) { return kv.second == id; })) {
          ++id;
        }
        screenFingers_[key] = id;
        queueTouch(TouchPhase::Began, id, cx, cy);
      } else if (it != screenFingers_.end()) {
        int id = it->second;
        // The id was copied out first, since erasing ends the iterator. It is free again at once:
        // a new finger reusing it queues its began behind this ended.
        if (ev.type == SDL_FINGERUP) screenFingers_.erase(it);
        queueTouch(ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, id, cx, cy);
      }
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its down event; only the first may start a touch.
      if (ev.key.repeat) return;
      const bool down = ev.type == SDL_KEYDOWN;
      const TouchPhase phase = down ? TouchPhase::Began : TouchPhase::Ended;
      switch (ev.key.keysym.sym) {
        case SDLK_LEFT:
          // Arrows press the middle of their half, a quarter or three quarters across, so
          // listeners can tell the side from x.
          queueTouch(phase, kLeftKeyFinger, kHalfLeftX, kMidY);
          return;
        case SDLK_RIGHT:
          queueTouch(phase, kRightKeyFinger, kHalfRightX, kMidY);
          return;
        case SDLK_SPACE:
        case SDLK_UP:
          // Queued as a key, not as touches, because dispatchJump picks one finger or two by what
          // is down at dispatch time.
          queueJumpKey(down ? KeyPhase::Down : KeyPhase::Up);
          return;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
          queueKey("back", down ? KeyPhase::Down : KeyPhase::Up);
          return;
        default:
          return;
      }
    }
    default:
      return;
  }
}

}  // namespace eng
