// The item ids the hero rig wears, read at the moment of use: the equipped skin and ball, and the
// pair the shop is previewing. They live on the hub; this is the rig's one door to them.
#pragma once

#include <functional>
#include <string>

namespace game {

struct HeroItemIds {
  std::string selectedSkin;
  std::string selectedBall;
  std::string shopSkin;
  std::string shopBall;
};

// The ids as they stand now. Until a source is installed they are the defaults the menu scene
// starts the hub with (Kolani, NormalBall for both pairs).
HeroItemIds heroItemIds();
// Installs where the ids come from (the hub); an empty function goes back to the defaults.
void setHeroItemSource(std::function<HeroItemIds()> source);

}  // namespace game
