#include "actors/actor_frames.h"

#include "core/commonData.h"

namespace game {

ActorFrameHandle addActorFrameListener(ActorFrameFn fn, const std::string& label,
                                       ActorFramePath path) {
  CommonData& hub = commonData();
  if (path == ActorFramePath::Hub && hub.addFrameListener && hub.removeFrameListener) {
    return {hub.addFrameListener(std::move(fn), label), true};
  }
  eng::App* app = eng::App::get();
  if (app == nullptr) return {};
  // The label is not an owner key: a scene clearing its own listeners must not stop an actor.
  return {app->addFrameListener(std::move(fn)), false};
}

void removeActorFrameListener(ActorFrameHandle& handle, const std::string& label) {
  if (!handle) return;
  CommonData& hub = commonData();
  if (handle.viaHub) {
    if (hub.removeFrameListener) hub.removeFrameListener(handle.id, label);
  } else if (eng::App* app = eng::App::get()) {
    app->removeFrameListener(handle.id);
  }
  handle = {};
}

}  // namespace game
