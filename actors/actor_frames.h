// The per-frame registration of the actors that go through the hub (the hero, the kids, the
// coins): the hub's addFrameListener and removeFrameListener once the menu module has put them
// there, the app's frame listeners before that. Both run the step in frame step 4.
#pragma once

#include <functional>
#include <string>

#include "engine/app/app.h"

namespace game {

using ActorFrameFn = std::function<void(const eng::FrameEvent&)>;

// A registration, and whether the hub made it (its removal goes back the same way).
struct ActorFrameHandle {
  eng::ListenerId id = 0;
  bool viaHub = false;
  explicit operator bool() const { return id != 0; }
};

// How an actor asks for its step: through the hub's frame functions when the menu module has
// put them there (the app's frame listeners before that), or straight on the app's.
enum class ActorFramePath { Hub, App };

// Puts fn on the per-frame event the given way; the label only names it. Empty without an app.
ActorFrameHandle addActorFrameListener(ActorFrameFn fn, const std::string& label,
                                       ActorFramePath path = ActorFramePath::Hub);
// Takes a registration off again and empties the handle; safe for an empty one.
void removeActorFrameListener(ActorFrameHandle& handle, const std::string& label);

}  // namespace game
