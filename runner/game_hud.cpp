// The runner scene's side of the HUD, the audio and guidance as the kicks, the spawner, the
// collisions and the pick-ups call for them: sounds, rings, floating points, the arrow, the
// banner, the fire pad and letters, the lessons, freezes and hands.
#include <nlohmann/json.hpp>

#include "actors/reward.h"
#include "core/look.h"
#include "core/translation.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "runner/game.h"
#include "runner/guidance.h"
#include "runner/hud.h"
#include "runner/run_audio.h"
#include "runner/runner_hub.h"

namespace game {
namespace {

// Where the points of a passed obstacle float, left of the ball.
constexpr double kPassPointsDx = -100, kPassPointsY = 180;

eng::Color colorOf(const RingColor& c) {
  return eng::Color{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1};
}

// The colour of a kick's points: green perfect, gold good, red early or late; an air kick
// leaves the copy as it was.
std::optional<eng::Color> pointsColor(KickRating rating) {
  switch (rating) {
    case KickRating::Perfect:
      return eng::Color::rgb255(0, 255, 0);
    case KickRating::Good:
      return kGold;
    case KickRating::Early:
    case KickRating::Late:
      return eng::Color::rgb255(255, 0, 0);
    case KickRating::Air:
      break;
  }
  return std::nullopt;
}

}  // namespace

void GameScene::playSound(RunSound sound) {
  audio_->play(sound);
}

void GameScene::playMultiplier(int unit) {
  audio_->playMultiplier(unit);
}

bool GameScene::isFirePadShown() {
  return hud_->isFirePadShown();
}

bool GameScene::isInsideFirePad(double x, double y) {
  return hud_->isInsideFirePad(x, y);
}

void GameScene::plainPads() {
  hud_->plainPads();
}

void GameScene::sideRings(const RingColor& color, double ringScale, double alpha,
                          double circleScale, bool left, bool right) {
  hud_->sideRings(colorOf(color), ringScale, alpha, circleScale, left, right);
}

void GameScene::middleRing(double y, const RingColor& color, double scale, double alpha) {
  hud_->middleRingAt(y, colorOf(color), scale, alpha);
}

void GameScene::hideMiddleRing() {
  hud_->hideMiddleRing();
}

bool GameScene::middleRingDue(double ballVy) {
  return guidance_->middleRingDue(ballVy);
}

bool GameScene::freezeBall(double ballY, double ballVy) {
  return guidance_->onHeroStep(ballY, ballVy);
}

void GameScene::afterKick(bool ground, bool leftLeg) {
  guidance_->afterKick(ground, leftLeg);
}

void GameScene::floatingPoints(const std::string& text, KickRating rating, double x, double y,
                               const std::string& nextMultiplier) {
  hud_->floatKickPoints(text, pointsColor(rating), x, y, nextMultiplier,
                        rating == KickRating::Perfect);
}

void GameScene::showArrow(double x) {
  hud_->showArrow(x);
}

void GameScene::hideArrow() {
  hud_->hideArrow();
}

void GameScene::kickOverLesson(int slot) {
  if (nlohmann::json* record = runner_hub::gameData()) {
    guidance_->onKid(*record, spawner_.obstacles().slot(slot).x);
  }
}

void GameScene::jumpOverLesson(int slot) {
  if (nlohmann::json* record = runner_hub::gameData()) {
    guidance_->onHardObstacle(*record, spawner_.obstacles().slot(slot).x);
  }
}

void GameScene::showPassPoints(int points) {
  hud_->showPoints(state_.gameStatus.newScore);
  hud_->floatPassPoints("+" + eng::numberText(points), ball_->x() + kPassPointsDx, kPassPointsY);
}

void GameScene::playGroundHit(double ballVy) {
  audio_->playGroundHit(ballVy);
}

void GameScene::playFallVoice() {
  audio_->playFallVoice();
}

void GameScene::jumpOverHelp() {
  if (nlohmann::json* record = runner_hub::gameData()) {
    guidance_->onHardHit(*record, eng::readCount(*record, "jumps"));
  }
}

void GameScene::hideScoreboard() {
  hud_->hideScoreboard();
}

void GameScene::showChallengeBanner(const std::string& name) {
  hud_->showChallenge(getTransaltedText(name));
}

void GameScene::hideChallengeBanner() {
  hud_->hideChallenge();
}

void GameScene::colourLetter(char letter) {
  hud_->colourLetter(letter);
}

void GameScene::showFirePad() {
  hud_->showFirePad();
}

void GameScene::goalBurst() {
  Reward& burst = *rewards_[1];
  burst.init();
  burst.group().setPosition(ball_->x(), ball_->y());
}

}  // namespace game
