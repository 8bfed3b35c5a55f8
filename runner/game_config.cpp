#include "runner/game_config.h"

namespace game {

namespace {

constexpr double launchMaxSpeed = 10;
constexpr double launchStartSpeed = 7;
// A skin fast enough for a top speed above this gets the quicker start.
constexpr double fastSkinTopSpeed = 11;
constexpr double fastStartSpeed = 8;

}  // namespace

double MAX_SPEED = launchMaxSpeed;
double START_SPEED = launchStartSpeed;

void setRunStartSpeeds(int skinSpeed) {
  MAX_SPEED = 4 + skinSpeed;
  if (MAX_SPEED > fastSkinTopSpeed) START_SPEED = fastStartSpeed;
}

void resetLaunchSpeeds() {
  MAX_SPEED = launchMaxSpeed;
  START_SPEED = launchStartSpeed;
}

}  // namespace game
