#include "actors/chaser.h"

#include "engine/display/image.h"

namespace game {

Chaser::Chaser(eng::App& app)
    : OfficialActor({.file = "ars.json", .scale = 0.35, .skin = "BadGuy01"}) {
  group().setPosition(0, app.kContentHeight * 0.85);
  // He is already running when the first run starts; the runner only registers his step.
  setAnimation("Run", true);
}

void Chaser::catchHero() {
  playNow("EnemyCatch", false);
}

eng::DisplayObjectPtr Chaser::createImage(const eng::RegionAttachment& attachment) {
  if (attachment.name == kSharedBallAttachment) return eng::Image::create("balls/emptyBall.png");
  return eng::Image::create(attachment.name + ".png");
}

}  // namespace game
