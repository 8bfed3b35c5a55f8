/*
 * Picks a skin from the pack type, then plays the opening animation in it.
 */
#include "actors/cardPack.h"

namespace game {

// The match is exact and case-sensitive: "Rare" gives "Common".
std::string_view cardPackSkin(std::string_view packType) {
  if (packType == "rare") return "Rare";
  if (packType == "epic") return "Epic";
  return "Common";
}

CardPack::CardPack()
    : SkeletalActor(
          {.file = "Packs/Pack.json", .scale = 0.3, .imageFolder = "Packs/", .guard = true}) {}

void CardPack::open(std::string_view packType) {
  skeleton().setSkin(cardPackSkin(packType));
  setGuard();
  setAnimation("Open", false);
}

}  // namespace game
