/*
 * Queues a single press or release per call, so a full keystroke or click takes two calls, down
 * first.
 */
#include "tests/support/desktop_events.h"

namespace testing_support {

void pushKey(SDL_Keycode key, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  ev.key.keysym.sym = key;
  SDL_PushEvent(&ev);
}

void pushMouse(double x, double y, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  ev.button.button = SDL_BUTTON_LEFT;
  ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  // The cast drops the fraction, so 120.9 lands on pixel 120.
  ev.button.x = static_cast<Sint32>(x);
  ev.button.y = static_cast<Sint32>(y);
  SDL_PushEvent(&ev);
}

}  // namespace testing_support
