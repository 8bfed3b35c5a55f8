// The runner scene's side of the kicks: the hero rig, the ball body, the hands and the
// feedback the kick rules call for, and the run hooks that step them.
#include "actors/bubble.h"
#include "actors/chaser.h"
#include "actors/coach.h"
#include "actors/comments.h"
#include "actors/hand.h"
#include "actors/hero.h"
#include "engine/audio/audio.h"
#include "engine/particles/emitter.h"
#include "runner/game.h"
#include "runner/hud.h"
#include "runner/runner_hub.h"

namespace game {
namespace {

// A missing image gives no value instead of a point at 0, 0, so callers can tell the two apart.
std::optional<eng::Point> placeOf(const std::shared_ptr<eng::Image>& image) {
  if (!image) return std::nullopt;
  return eng::Point{image->x(), image->y()};
}

// A burst that is made stopped and named; null (with the loader's warning) when its file is
// missing, and then its kicks show none.
std::shared_ptr<eng::Emitter> stoppedBurst(const std::string& file, const std::string& name) {
  auto burst = eng::Emitter::load(file);
  if (!burst) return nullptr;
  burst->stop();
  burst->setName(name);
  return burst;
}

// The burst emits once more from (x, y).
void burstAt(const std::shared_ptr<eng::Emitter>& burst, double x, double y) {
  if (!burst) return;
  // The move comes before the start, so that the new particles do not begin at the place of the
  // previous burst.
  burst->setPosition(x, y);
  burst->start();
}

}  // namespace

void GameScene::buildKickBursts() {
  perfectBurst_ = stoppedBurst("images/kickemitters/PerfectKickBurst.json", "gamePerfectBurst");
  badBurst_ = stoppedBurst("images/kickemitters/BadKickBurst.json", "gameBadBurst");
  goodBurst_ = stoppedBurst("images/kickemitters/GoodKickBurst.json", "gameGoodBurst");
}

// There are just two outcomes here: whatever is not perfect shows the bad burst. The good burst
// belongs to spreeBurst.
void GameScene::kickBurst(bool perfect, double x, double y) {
  burstAt(perfect ? perfectBurst_ : badBurst_, x, y);
}

// Units count from 1: with eight of them, 8 reads index 7, while 0 and 9 are ignored.
void GameScene::spreeBurst(int i) {
  if (i < 1 || i > static_cast<int>(hud_->spreeUnits.size())) return;
  const auto& unit = hud_->spreeUnits[i - 1];
  burstAt(goodBurst_, unit->x(), unit->y());
}

// The rules step first, because placeKickBodies copies their result; the other way round the
// sprite and colliders would trail by one step.
void GameScene::heroStep() {
  kicks_.heroStep();
  placeKickBodies();
}

void GameScene::placeKickBodies() {
  // Only the height comes from the kick rules, and the hero's x is left alone. The two colliders
  // take both coordinates.
  heroSprite_->setY(kicks_.body().y);
  const KickColliders& c = kicks_.colliders();
  kickCollider_->setPosition(c.kickX, c.kickY);
  jumpLeg_->setPosition(c.legX, c.legY);
}

void GameScene::endSwing() {
  kicks_.endSwing();
}

void GameScene::reportChallenge(const std::string& name) {
  pickups_.reportChallenge(name);
}

void GameScene::achivmentAlert(const std::string& name) {
  runner_hub::achivmentAlert(name);
}

// The pointer can be null, so callers must test it before use, as kickOverLesson does.
nlohmann::json* GameScene::gameData() {
  return runner_hub::gameData();
}

double GameScene::now() {
  return app_.now();
}

void GameScene::startKick(bool isLeft) {
  hero_->startKick(isLeft);
}

void GameScene::setKickAngle(double angle, bool isLeft) {
  hero_->setKickAngle(angle, isLeft);
}

void GameScene::cancelKick() {
  hero_->cancelKick();
}

double GameScene::jump() {
  return hero_->jump();
}

double GameScene::saltaJump() {
  return hero_->saltaJump();
}

void GameScene::walk() {
  hero_->walk();
}

std::optional<eng::Point> GameScene::head() {
  return placeOf(hero_->getHead());
}

std::optional<eng::Point> GameScene::backShoe() {
  return placeOf(hero_->getLeftShoe());
}

std::optional<eng::Point> GameScene::frontShoe() {
  return placeOf(hero_->getRightShoe());
}

// Reads the body's velocity at this moment, unlike the ballVy of a contact, which is the value
// stored with the event.
double GameScene::ballVelocityY() {
  return ballBody_->linearVelocity().y;
}

void GameScene::setBallVelocity(double vx, double vy) {
  ballBody_->setLinearVelocity(vx, vy);
}

void GameScene::setBallSpin(double spin) {
  ballBody_->setAngularVelocity(spin);
}

// The ball's pictures are separate from ball_, the object the rest of the scene positions, so
// place and rotation have to be copied to every child. Their scale and alpha are not touched.
void GameScene::followBall() {
  for (std::size_t i = 0; i < ballPicture_->numChildren(); ++i) {
    const eng::DisplayObjectPtr picture = ballPicture_->child(i);
    picture->setPosition(ball_->x(), ball_->y());
    picture->setRotation(ball_->rotation());
  }
  followEffects();
}

// Ends the hold before play: the ball regains full gravity and may sleep again, which undoes
// groundBounceLook's setting, the chaser and the coach walk, and the kick-to-start hint gives way
// to the pause button.
void GameScene::releaseWorld() {
  ballBody_->setGravityScale(1);
  ballBody_->setSleepingAllowed(true);
  chaser_->walk();
  coach_->walk();
  hud_->hideKickToStart();
  hud_->showPauseButton();
  guidance_->onRelease();
}

void GameScene::clearBand() {
  world_.clearBand();
}

// As a sensor the kick body only reports its contacts; when it is not one, it also pushes what it
// meets.
void GameScene::setKickSensor(bool sensor) {
  kickBody_->setSensor(sensor);
}

void GameScene::hideHands() {
  guidance_->onSwingOrJump();
}

void GameScene::bubbleGood() {
  bubble_->good();
}

void GameScene::bubbleBad() {
  bubble_->bad();
}

void GameScene::showReward() {
  comments_->showReward();
}

}  // namespace game
