/*
 * Places a single running figure at three quarters of the content height and restarts its loop at
 * each init.
 */
#include "actors/coach.h"

#include "engine/display/image.h"

namespace game {

Coach::Coach(eng::App& app)
    : OfficialActor({.file = "Coach.json", .scale = 0.25, .skin = "Coach"}) {
  group().setPosition(0, app.kContentHeight * 0.75);
}

void Coach::init() {
  SkeletalActor::init();
  setAnimation("Run", true);
}

eng::DisplayObjectPtr Coach::createImage(const eng::RegionAttachment& attachment) {
  // The chaser puts a blank picture here; this figure returns none.
  if (attachment.name == kSharedBallAttachment) return nullptr;
  return eng::Image::create(attachment.name + ".png");
}

}  // namespace game
