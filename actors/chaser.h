// The referee who chases the hero: one figure per app, shared by every caller. Built the first
// time the runner asks for it, standing at (0, 272) with "Run" looping, and stopped until the
// first run's init.
#pragma once

#include "actors/official.h"

namespace game {

class Chaser : public OfficialActor {
 public:
  // Built by the app's service table on the first get(); callers use get().
  explicit Chaser(eng::App& app);

  // The app's single referee, built on the first call.
  static Chaser& get(eng::App& app) { return app.service<Chaser>(); }

  // Registers the step; the current animation goes on.
  void init() override { SkeletalActor::init(); }
  // "EnemyCatch" once, shown at once: the referee grabs the hero.
  void catchHero();
  // The referee coming back onto the screen changes nothing in the figure.
  void chase() {}

 protected:
  // The ball at the feet is the blank ball; the rest are whole image paths.
  eng::DisplayObjectPtr createImage(const eng::RegionAttachment& attachment) override;
};

}  // namespace game
