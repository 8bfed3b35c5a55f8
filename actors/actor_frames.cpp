#include "actors/actor_frames.h"

namespace game {

eng::ListenerId addActorFrameListener(ActorFrameFn fn, const std::string& /*label*/) {
  eng::App* app = eng::App::get();
  if (app == nullptr) return 0;
  // The label is not an owner key: a scene clearing its own listeners must not stop an actor.
  return app->addFrameListener(std::move(fn));
}

void removeActorFrameListener(eng::ListenerId id, const std::string& /*label*/) {
  eng::App* app = eng::App::get();
  if (app == nullptr || id == 0) return;
  app->removeFrameListener(id);
}

}  // namespace game
