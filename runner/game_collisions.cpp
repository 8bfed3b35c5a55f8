// The runner scene's side of the collisions: contacts turned into what the rules read, the
// hero's and the referee's reactions, the shot's end, and the hand-off of an ended run to the
// game-over overlay.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "actors/bubble.h"
#include "actors/chaser.h"
#include "actors/coin.h"
#include "actors/goal.h"
#include "actors/hero.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "runner/game.h"
#include "runner/game_config.h"
#include "runner/game_over_link.h"
#include "runner/runner_hub.h"

namespace game {
namespace {

constexpr double kOverlayFadeMs = 400;
// The shot ends with the ball falling back into its column from above the screen.
constexpr double kShotEndY = -300, kShotEndVy = -5;
// The ball in the net rises slowly without gravity, then falls again in its column.
constexpr double kGoalRiseVy = -5, kGoalFallVy = 20;

}  // namespace

// Obstacle and pick-up slots are both numbered from 1, so the slot alone does not tell the pools
// apart; the body's name does. A body in neither pool, such as the ball, the jump leg or the
// goal's net, keeps slot 0.
ContactSide GameScene::sideOf(const eng::BodyPtr& body) const {
  ContactSide side{
      .name = body->name(), .isBall = body == ballBody_, .isJumpLeg = body == jumpLegBody_};
  // The test for slot 0 ends both loops at the first match, so an obstacle found here skips the
  // pick-up search.
  for (int i = 1; i <= OBSTACLE_COUNT && side.slot == 0; ++i) {
    if (obstacleParts_[static_cast<std::size_t>(i - 1)].body == body) side.slot = i;
  }
  for (int i = 1; i <= PICKUP_COUNT && side.slot == 0; ++i) {
    if (pickupParts_[static_cast<std::size_t>(i - 1)].body == body) side.slot = i;
  }
  return side;
}

// The ball's speed comes from the state stored in the event, not from the body, whose velocity may
// have changed by the time the rules read it. With no ball in the pair, ballVy keeps its default.
Contact GameScene::contactOf(const eng::ContactEvent& e) const {
  Contact c{.a = sideOf(e.a), .b = sideOf(e.b)};
  if (c.a.isBall) c.ballVy = e.stateA.velocity.y;
  if (c.b.isBall) c.ballVy = e.stateB.velocity.y;
  return c;
}

void GameScene::onCollision(const eng::ContactEvent& e) {
  // sideOf reads the name through the pointer, so a contact that lacks a body must stop here.
  if (!e.a || !e.b) return;
  collisions_.onCollision(contactOf(e));
}

void GameScene::ballOutTest() {
  collisions_.checkCollisions(ball_->x());
}

void GameScene::legContact(bool isJumpLeg) {
  kicks_.legContact(isJumpLeg);
}

void GameScene::groundBounceLook() {
  // Keeps the resting ball awake; releaseWorld allows sleeping again.
  ballBody_->setSleepingAllowed(false);
  kicks_.updateScoreboard(0);
  KickView::showMultiplier("x1");
  bubble_->floor();
}

void GameScene::heroFall() {
  hero_->fallObstecale();
}

void GameScene::heroGameOver() {
  hero_->gameOver();
}

void GameScene::heroCaught() {
  hero_->caught();
}

void GameScene::refereeCatch() {
  chaser_->catchHero();
}

void GameScene::markDead(int slot) {
  spawner_.obstacles().slot(slot).dead = true;
}

// With y downwards, -300 lies above the top edge and a vertical speed of -5 still points up, so
// the ball climbs a little further before gravity brings it down.
void GameScene::endShot() {
  ball_->setPosition(BALL_X, kShotEndY);
  ballBody_->setLinearVelocity(0, kShotEndVy);
  ballBody_->setAngularVelocity(0);
  hideEffects();
}

bool GameScene::isGameCurrent() {
  return app_.service<eng::SceneManager>().currentSceneName() == "game";
}

void GameScene::handOff(const GameStats& stats, std::uint64_t run) {
  auto& scenes = app_.service<eng::SceneManager>();
  if (!scenes.isRegistered(GAME_OVER_SCENE)) {
    // No game-over overlay in this build: the run record goes to the log.
    std::fprintf(stderr, "zuno: run ended %s\n", stats.toJson().dump().c_str());
    return;
  }
  // The cast gives null both for a null scene and for one that is not a GameOverLink, and either
  // case falls through to showOverlay. A live view must be refreshed instead, so that one overlay
  // settles the new record.
  if (auto* link = dynamic_cast<GameOverLink*>(scenes.getScene(GAME_OVER_SCENE));
      link && link->isViewExists()) {
    link->outerRefreshResults(stats, run);
    return;
  }
  scenes.showOverlay(GAME_OVER_SCENE, eng::OverlayOptions{.params = {{GAME_OVER_RESULTS, stats},
                                                                     {GAME_OVER_RUN, run},
                                                                     {"gameDisplay", view()}},
                                                          .fadeMs = kOverlayFadeMs});
}

void GameScene::handleCoin(int slot) {
  pickups_.handleCoin(slot);
}

void GameScene::handleGoal() {
  pickups_.handleGoal();
}

void GameScene::collectFigure(int slot) {
  // Slots count from 1 and the array from 0. The figure is held by its base type, so anything but
  // a Coin is passed over.
  if (auto* coin =
          dynamic_cast<Coin*>(pickupParts_[static_cast<std::size_t>(slot - 1)].figure.get())) {
    coin->collect();
  }
}

void GameScene::goalFigure() {
  if (auto* goal = dynamic_cast<GoalActor*>(
          obstacleParts_[static_cast<std::size_t>(GOAL_INDEX - 1)].figure.get())) {
    goal->goal();
  }
}

void GameScene::distanceRewards(int meters) {
  pickups_.distanceRewards(meters);
}

int GameScene::unlockChallenge(const std::string& name) {
  return runner_hub::unlockChallenge(name);
}

void GameScene::logScoredGoal() {
  runner_hub::logEvent("scoredGoal", {{"prizeCategory", "2"}});
}

// Called with false, the ball gets gravity 0 and velocity (0, -5), a steady rise; with true,
// gravity 1 and (0, 20), so it starts down fast and gains speed. The zero sideways speed keeps it
// in the column at 180.
void GameScene::goalBall(bool falling) {
  ball_->setX(BALL_X);
  ballBody_->setGravityScale(falling ? 1 : 0);
  ballBody_->setLinearVelocity(0, falling ? kGoalFallVy : kGoalRiseVy);
}

}  // namespace game
