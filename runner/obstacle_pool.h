// The pools of what comes towards the hero: nine obstacle slots and fifteen pick-up slots, made
// once with the scene and reused for the whole launch. Plain numbers: the scene puts each
// slot's body and figure where its slot says.
#pragma once

#include <array>
#include <optional>

namespace game {

// Obstacle slots, 1 to 9.
inline constexpr int DOG_INDEX = 1;
inline constexpr int KID_INDEX = 2;
inline constexpr int TALL_KID_INDEX = 3;
inline constexpr int DOUBLE_KIDS_INDEX = 4;
inline constexpr int TALL_INDEX = 5;
inline constexpr int CAN_INDEX = 6;   // the cone
inline constexpr int CONE_INDEX = 7;  // the barrel
inline constexpr int BIRD_INDEX = 8;
inline constexpr int GOAL_INDEX = 9;
inline constexpr int OBSTACLE_COUNT = 9;

// Pick-up slots, 1 to 15: the letters Z, U, N, O, the fireball, then ten coins.
inline constexpr int FIREBALL_SLOT = 5;
inline constexpr int FIRST_COIN_SLOT = 6;
inline constexpr int PICKUP_COUNT = 15;

// Kids are slots 1 to 5; the cone, the barrel and the flying obstacle are the ones to jump.
bool isKidSlot(int slot);
bool isJumpSlot(int slot);
// Slots 5 to 8 are hard: below 70 m they are passed over, and they give double pass points.
bool isHardSlot(int slot);

struct ObstacleSlot {
  static constexpr double kParkedX = 900, kParkedY = 500;
  double x = kParkedX, y = kParkedY;
  // The goal: its top is (x, y); the net stands at (netX, netY).
  double netX = kParkedX, netY = kParkedY;
  bool alive = false;
  bool dead = false;  // hit by a fireball shot; the next step retires it
  bool sensor = true;
  double alpha = 0;
  // The figure (a kid, the flying obstacle, the goal); the cone and barrel have none.
  double figureX = kParkedX, figureY = kParkedY;
  bool figureShown = false;
};

struct PickupSlot {
  static constexpr double kParkedX = 900;
  double x = kParkedX, y = 600;
  double figureY = 700;
  bool alive = false;
  bool enabled = false;
  bool ultra = false;  // placed during ultra mode
  bool figureShown = false;
};

class ObstaclePool {
 public:
  // Slot 1 to 9.
  ObstacleSlot& slot(int n) { return slots_[static_cast<std::size_t>(n - 1)]; }
  const ObstacleSlot& slot(int n) const { return slots_[static_cast<std::size_t>(n - 1)]; }
  // The drawn height of the cone, the barrel, the kids' hitboxes and the flying obstacle.
  void setHeight(int n, double height) { heights_[static_cast<std::size_t>(n - 1)] = height; }
  double height(int n) const { return heights_[static_cast<std::size_t>(n - 1)]; }
  // Off duty: every slot parked, not alive (the goal's parts too).
  void putAway();

 private:
  std::array<ObstacleSlot, OBSTACLE_COUNT> slots_{};
  std::array<double, OBSTACLE_COUNT> heights_{};
};

class PickupPool {
 public:
  // Slot 1 to 15.
  PickupSlot& slot(int n) { return slots_[static_cast<std::size_t>(n - 1)]; }
  const PickupSlot& slot(int n) const { return slots_[static_cast<std::size_t>(n - 1)]; }
  // The letter of slots 1 to 4 ('Z', 'U', 'N', 'O'); none for the others.
  static std::optional<char> letterOf(int n);
  // Off duty: every slot not alive, out of sight below the screen.
  void putAway();

 private:
  std::array<PickupSlot, PICKUP_COUNT> slots_{};
};

}  // namespace game
