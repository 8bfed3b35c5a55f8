// The coach who runs at the left edge of the field: one figure per app, shared by every caller,
// standing at (0, 240). He carries no ball.
#pragma once

#include "actors/official.h"

namespace game {

class Coach : public OfficialActor {
 public:
  // Built by the app's service table on the first get(); callers use get().
  explicit Coach(eng::App& app);

  // The app's single coach, built on the first call.
  static Coach& get(eng::App& app) { return app.service<Coach>(); }

  // Registers the step and starts "Run" looped.
  void init() override;

 protected:
  // No picture for the ball at the feet; the rest are whole image paths.
  eng::DisplayObjectPtr createImage(const eng::RegionAttachment& attachment) override;
};

}  // namespace game
