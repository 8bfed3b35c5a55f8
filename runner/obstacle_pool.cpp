/*
 * Classifies obstacle slot numbers by kind and resets both pools in place; no slot is created or
 * destroyed.
 */
#include "runner/obstacle_pool.h"

namespace game {

bool isKidSlot(int slot) {
  return slot >= DOG_INDEX && slot <= TALL_INDEX;
}

bool isJumpSlot(int slot) {
  return slot == CAN_INDEX || slot == CONE_INDEX || slot == BIRD_INDEX;
}

// The kinds overlap: slot 5 is both kid and hard, slots 6 to 8 are jump and hard, and slot 9 is
// none.
bool isHardSlot(int slot) {
  return slot >= TALL_INDEX && slot <= BIRD_INDEX;
}

void ObstaclePool::putAway() {
  for (ObstacleSlot& s : slots_) {
    s.alive = false;
    s.dead = false;
    s.x = s.netX = s.figureX = ObstacleSlot::kParkedX;
    s.figureShown = false;
  }
}

std::optional<char> PickupPool::letterOf(int n) {
  static constexpr char kLetters[] = {'Z', 'U', 'N', 'O'};
  if (n < 1 || n > 4) return std::nullopt;
  return kLetters[n - 1];
}

void PickupPool::putAway() {
  for (PickupSlot& s : slots_) {
    s.alive = false;
    s.enabled = false;
    s.y = 600;
    s.figureY = 700;
    s.figureShown = false;
  }
}

}  // namespace game
