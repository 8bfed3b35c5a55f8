/*
 * Plays the wings through showOnce and sets no hiding timer; another init replays them from the
 * start.
 */
#include "actors/promotion.h"

namespace game {

Promotion::Promotion(int /*type*/)
    : HidingActor({.file = "Promotion Wings/PromoWings.json",
                   .scale = 0.33,
                   .imageFolder = "Promotion Wings/",
                   .guard = true}) {}

void Promotion::init() {
  showOnce("animation");
}

}  // namespace game
