// The card pack being opened, in the colours of its kind.
#pragma once

#include <string_view>

#include "actors/skeletal_actor.h"

namespace game {

// The pack's skin for a pack type: "Rare" for "rare", "Epic" for "epic", "Common" for any other
// ("common", "tutorial").
std::string_view cardPackSkin(std::string_view packType);

class CardPack : public SkeletalActor {
 public:
  CardPack();

  // Registers the step.
  void init() override { SkeletalActor::init(); }
  // Wears the type's skin and plays "Open" once from its first frame.
  void open(std::string_view packType);
};

}  // namespace game
