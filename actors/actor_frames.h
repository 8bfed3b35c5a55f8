// The per-frame registration of the actors that go through the hub (the hero, the kids, the
// coins): one place, so the hub's own addFrameListener can take it over without touching them.
#pragma once

#include <functional>
#include <string>

#include "engine/app/app.h"

namespace game {

using ActorFrameFn = std::function<void(const eng::FrameEvent&)>;

// Puts fn on the per-frame event (frame step 4) of the live app; the label only names it. Gives
// the handle removeActorFrameListener takes, 0 without an app.
eng::ListenerId addActorFrameListener(ActorFrameFn fn, const std::string& label);
// Takes a listener off again; safe for 0 and for one already removed.
void removeActorFrameListener(eng::ListenerId id, const std::string& label);

}  // namespace game
