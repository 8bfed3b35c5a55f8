// What a window would deliver, pushed into SDL's event queue for the app's next input step:
// keys and left mouse clicks in window pixels (headless, points and pixels are one).
#pragma once

#include <SDL.h>

namespace testing_support {

void pushKey(SDL_Keycode key, bool down);
void pushMouse(double x, double y, bool down);

}  // namespace testing_support
