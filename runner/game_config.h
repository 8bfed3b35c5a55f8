// The runner's tuning constants. Speeds are content units per frame at 30 frames per second,
// heights content units of the 480 x 320 area (y downwards), distances metres of the run.
#pragma once

#include "core/record_files.h"

namespace game {

// The record files (GAME_DATA_FILE, SHOP_FILE) live with the records code in
// core/record_files.h; the runner's pause-screen exit saves to GAME_DATA_FILE.

// Top world speed, 10 at launch. Every run start replaces it by 4 + the equipped skin's speed
// (10 to 13), so the launch value never holds during a run. Kicks clamp the speed to it.
extern double MAX_SPEED;
// World speed at a run start, 7 at launch; 8 once a run of this launch has had a top speed above
// 11.
extern double START_SPEED;

// The lowest speed after a kick; a low ball slows the world to one below it at most.
inline constexpr double MIN_SPEED = 6;
// The referee starts at this speed and gains REFEREE_ACCELERATION at 60, 80, 100... metres, up
// to REFEREE_MAX_SPEED.
inline constexpr double REFEREE_START_SPEED = 5;
inline constexpr double REFEREE_ACCELERATION = 0.5;
inline constexpr double REFEREE_MAX_SPEED = 7;

// The kick windows, measured as the ball's y less 170 at contact: perfect from 30 to 70, good
// from 10 to 30 and from 70 to 90.
inline constexpr double PERFECT_POSITION = 50;
inline constexpr double PERFECT_MARGIN = 20;
inline constexpr double GOOD_RANGE = 20;

// Up to and including this distance obstacles are drawn by the weights below; beyond it every
// one of the first eight obstacle slots is equally likely.
inline constexpr int EASY_MODE_LENGTH = 100;
// Obstacle weights. The names are crossed on purpose and kept: P_BANANA weighs the barrel (slot
// CONE_INDEX) and P_CAN the cone (slot CAN_INDEX).
inline constexpr int P_BANANA = 5;
inline constexpr int P_CAN = 5;
inline constexpr int P_BIRD = 5;
inline constexpr int P_DOG = 20;
inline constexpr int P_KID = 20;
inline constexpr int P_TALL_KID = 10;
inline constexpr int P_DOUBLE_KID = 7;
// Second weights for the kid slots DOG_INDEX and KID_INDEX.
inline constexpr int P_BIRD_DOG = 10;
inline constexpr int P_BIRD_KID = 6;
// A goal comes instead of an obstacle when a draw of 1 to 100 is below this (7 chances in 100)
// and the run still has goals allowed.
inline constexpr int P_GOAL = 8;

// A swing, once a touch starts it, runs by itself to its end; there is no other kick mode.
inline constexpr bool IS_AUTO_KICK = true;
// The ball shadow's scale with the ball on the ground; it shrinks as the ball rises.
inline constexpr double SHADOW_MAX_SCALE = 0.3;
// A kick that leaves the speed at this or above earns YouLittleRunner and the maxSpeed challenge.
inline constexpr double LITTLE_RUNNER_SPEED = 9.5;
// The number of fields; moving on from the last returns to the first.
inline constexpr int LEVELS_COUNT = 5;
// Ultra mode starts when the spree reaches this many units, and lasts this many milliseconds
// (also the length of a booster emitter whose duration is -1).
inline constexpr int ULTRA_MODE_PERFECTS = 8;
inline constexpr int ULTRA_MODE_DURATION = 6000;
// The ball's home column: it is held and put back here, and the kick colliders, guidance markers
// and the kick-to-start animation stand here.
inline constexpr double BALL_X = 180;
// A kid that touches the ball ends the run.
inline constexpr bool END_GAME_WHEN_DEF_TOUCH = true;

// Sets the speeds for a run start with a skin of this speed skill: MAX_SPEED becomes 4 + it, and
// a top speed above 11 raises START_SPEED to 8 for the rest of the launch (a slower skin later
// does not lower it again).
void setRunStartSpeeds(int skinSpeed);
// Puts MAX_SPEED and START_SPEED back to their values at launch; for a new launch of the game in
// the same process (each App in the tests).
void resetLaunchSpeeds();

}  // namespace game
