/*
 * Chooses a rig from an optional letter, loops it, and on collection plays a last animation that a
 * timer freezes.
 */
#include "actors/coin.h"

#include <utility>

#include "engine/display/image.h"

namespace game {

namespace {

// An empty optional never equals kFireball, so a plain coin takes the second rig.
SkeletalActorDef coinDef(const std::optional<std::string>& letter) {
  if (letter == Coin::kFireball) {
    return {.file = "KickBooster.json",
            .scale = 0.2,
            .imageFolder = "Blue/",
            .viaHub = true,
            .label = "coin"};
  }
  return {
      .file = "Coin.json", .scale = 0.25, .imageFolder = "Coin/", .viaHub = true, .label = "coin"};
}

}  // namespace

// The base is built before letter_, so coinDef reads the argument before it is moved from.
Coin::Coin(std::optional<std::string> letter)
    : SkeletalActor(coinDef(letter)), letter_(std::move(letter)) {}

void Coin::init() {
  SkeletalActor::init();
  setAnimation(isFireball() ? "animation" : "Coin", true);
}

void Coin::collect() {
  setAnimation("Collect", true);
  // duration is in seconds and after takes milliseconds.
  after(duration("Collect") * 1000, [this] { pause(); });
}

eng::DisplayObjectPtr Coin::createImage(const eng::RegionAttachment& attachment) {
  // The letters are the same pictures the runner's letter display shows.
  if (letter_ && !isFireball() && attachment.name == "Coin") {
    // Letter "Z" gives "images/album/Z.png".
    return eng::Image::create("images/album/" + *letter_ + ".png");
  }
  return SkeletalActor::createImage(attachment);
}

}  // namespace game
