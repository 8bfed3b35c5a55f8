/*
 * Asks a replaceable function for the ids on each call, with fixed defaults behind it.
 */
#include "actors/hero_items.h"

#include <utility>

namespace game {

namespace {

std::function<HeroItemIds()>& source() {
  // Function-local, so it is built on first use, whatever the static initialization order.
  static std::function<HeroItemIds()> s;
  return s;
}

}  // namespace

HeroItemIds heroItemIds() {
  if (source()) return source()();
  return {"Kolani", "NormalBall", "Kolani", "NormalBall"};
}

void setHeroItemSource(std::function<HeroItemIds()> source_) {
  source() = std::move(source_);
}

}  // namespace game
