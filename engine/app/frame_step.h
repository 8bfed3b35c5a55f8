// The fixed order of work inside one frame. Engine modules hook their work into a step.
#pragma once

namespace eng {

enum class FrameStep {
  Input,        // touches and keys, other event sources (hooks here), system events, completions
  Timers,       // due timers, in (due time, creation) order
  Transitions,  // tweens advance
  Listeners,    // frame listeners, in registration order (run by the App itself)
  Physics,      // one fixed step, then contact events
  Animations,   // sprites, emitters, scroll momentum, scene fades
  Render,       // drawing (skipped headless when nothing asks for a picture)
};

inline constexpr int kFrameStepCount = 7;

}  // namespace eng
