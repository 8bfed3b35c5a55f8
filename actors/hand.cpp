/*
 * Both taps loop the same animation, so the side changes nothing in the figure itself.
 */
#include "actors/hand.h"

namespace game {

Hand::Hand(double scale)
    : SkeletalActor(
          {.file = "Tutorialhand/finger.json", .scale = scale, .imageFolder = "Tutorialhand/"}) {}

void Hand::tapLeft() {
  setAnimation("Tap", true);
}

void Hand::tapRight() {
  setAnimation("Tap", true);
}

}  // namespace game
