#include "actors/ars.h"

#include <algorithm>
#include <utility>

#include "actors/official.h"
#include "engine/display/image.h"

namespace game {

namespace {

constexpr const char* kBlank = "balls/emptyBall.png";

SkeletalActorDef kidDef(int kind) {
  const KidType& t = kidTypes[static_cast<std::size_t>(kind - 1)];
  // Each kind plays one animation only, so only that one is read from the shared rig.
  return {.file = "jsons/Enemy.json",
          .animations = std::set<std::string, std::less<>>{std::string(t.animation)},
          .scale = t.scale,
          .skin = std::string(t.skin),
          .viaHub = true,
          .label = "ars"};
}

}  // namespace

int kidSkinForDraw(std::int64_t draw) {
  return draw == 2 ? 6 : static_cast<int>(draw);
}

Ars::Ars(int kind, RandomDraw draw)
    : SkeletalActor(kidDef(std::clamp(kind, 1, 5))),
      kind_(std::clamp(kind, 1, 5)),
      draw_(drawOrApp(std::move(draw))) {}

void Ars::init() {
  SkeletalActor::init();
  skeleton().setToSetupPose();
  if (kind_ == 5) {
    skinNumber_ = 2;
  } else {
    skinNumber_ = kidSkinForDraw(draw_(5));
    // Every picture is made again at the next draw, with this kid's own face rule.
    skeleton().clearImages();
    skeleton().setSkin("BadGuy0" + std::to_string(skinNumber_));
  }
  setAnimation(type().animation, true);
}

void Ars::fail() {
  setAnimation(type().animation, true);
}

eng::DisplayObjectPtr Ars::createImage(const eng::RegionAttachment& attachment) {
  if (attachment.name == kSharedBallAttachment) return eng::Image::create(kBlank);
  if (kidFaceBlank(skinNumber_) && std::string_view(attachment.name).ends_with("Face")) {
    return eng::Image::create(kBlank);
  }
  return eng::Image::create(attachment.name + ".png");
}

}  // namespace game
