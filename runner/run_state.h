// The runner's shared state: the run record `gameStats`, the run-state record `gameStatus` and
// the run values the scene record `ob` carries, with the run segment number. Every runner rule
// reads and writes these; none of them draws anything.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/timers.h"

namespace game {

// The run record: made new at every run start (an accepted continue keeps it) and handed to the
// game-over overlay as `results` when the run ends.
struct GameStats {
  int coins = 0;         // coin pick-ups, challenge prizes and goal prizes of this run
  double gameScore = 0;  // the points, rounded when the run stops
  double meters = 0;     // metres run, rounded when the run stops
  int bounces = 0;       // ground kicks
  int bouncesPerfect = 0, bouncesGood = 0, bouncesEarly = 0, bouncesLate = 0;
  int bouncesLeft = 0, bouncesRight = 0;
  int swapBounces = 0;  // the current chain of ground kicks that changed leg
  int jumps = 0;
  int combo = 0;  // highest multiplier reached
  std::optional<std::string> finishReason;
  bool isGoalScoredInTheGame = false;
  // One flag per collected letter; absent means false.
  std::optional<bool> letterZ, letterU, letterN, letterO;

  // The record as the game-over overlay reads it (absent fields left out).
  nlohmann::json toJson() const;
};

// The run-state record every runner rule shares. A run start resets part of it (see
// RunLifecycle::restartGame); the rest lives from run to run until the app ends.
struct GameStatus {
  bool isGameActive = false;
  bool isGamePaused = false;
  bool isConfirmationRequired = false;
  bool isStaticBall = true;  // the ball is held still and the world stands
  bool preventJump = true;
  bool preventKick = false;
  double speed = 0;  // world speed, content units per frame
  double newScore = 0;
  int kicksMulti = 0;
  int sreeCount = 0;
  bool isUltraMode = false;
  bool isUltraKick = false;
  bool isFireLeg = false;
  int level = 1;  // the field being run through, 1 to LEVELS_COUNT
  int inEvent = 0;
  int obsCount = 0;
  int firstStage = 0, secondStage = 0;
  bool forceHard = false;
  double chaserLocation = -50;  // the referee's distance value; 0 is where he starts chasing
  double kickStart = 0, startY = 0, lastY = 0;
  bool kickEnded = false, isLeftLeg = false, isPrevLeft = false, isSalta = false;
  bool ignoreHeader = false;
  int shakeamount = 0, shakeamount2 = 0;  // frames of scene and multiplier shake still to play
  bool forceSwap = false;
  bool newbieHelp = false;
  bool canContinue = false;
  eng::TimerId continueHandle = 0;
  double hueAngle = 0;
  int sombreroCount = 0;
  double prevScore1 = 0, prevScore2 = 0;
  int goalInARow = 0;
  bool isTutorial = false;
};

// The run values of the scene record `ob` and the runner's module-wide run values.
struct RunValues {
  double groundLevel = 280;
  bool onGround = true;
  bool wasOnGround = true;
  double nextObsecalePos = 0, nextCoinPos = 0, nextLetterPos = 0, nextFirePos = 0;
  int ultraCoinsCollected = 0;
  // The referee body carries his own speed, units per frame.
  double refereeSpeed = 0;
  // Metres run in this run (a whole number; not the points).
  int score = 0;
  int consecutivePerfects = 0;
  int isGoalExists = 0;  // goals still allowed in this run
  bool isGoalScored = false;
  std::set<int> touchIDs;  // the fingers now down
  // Whether the run was active at the last world frame (the kids' end-of-run reaction); starts
  // false at each show.
  bool wasGameActive = false;
};

// The run segment: a number that grows first thing in each run start and accepted continue, and
// at the hide of an active run. A delayed runner step made in one segment does nothing once the
// number has moved on, so a timer left by an earlier run never acts on the next one.
class RunSegment {
 public:
  // Moves on to a new segment.
  void next() { ++*number_; }
  std::uint64_t number() const { return *number_; }
  // fn wrapped to run only while the segment it was made in lasts (and this object lives).
  std::function<void()> guard(std::function<void()> fn) const;

 private:
  std::shared_ptr<std::uint64_t> number_ = std::make_shared<std::uint64_t>(0);
};

// Everything the runner's rules share.
struct RunState {
  GameStatus gameStatus;
  GameStats gameStats;
  RunValues ob;
  RunSegment segment;
};

}  // namespace game
