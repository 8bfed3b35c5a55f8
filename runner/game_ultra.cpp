// The runner scene's side of ultra mode, the booster effects and the continue offer: the dark
// layer, the glow and the effects group drawn as the rules say, and the bodies an accepted
// continue puts back in place.
#include "actors/boostersConfig.h"
#include "actors/chaser.h"
#include "actors/coach.h"
#include "actors/comments.h"
#include "core/commonData.h"
#include "engine/display/filter.h"
#include "engine/physics/physics_world.h"
#include "runner/continue_dialog.h"
#include "runner/fire_group.h"
#include "runner/game.h"
#include "runner/hud.h"
#include "runner/runner_hub.h"

namespace game {
namespace {

constexpr double kGlowX = 120, kGlowY = 273;
// The kick-over lesson puts its ball at the same height, 240, through a separate constant in the
// guidance rules, so changing one leaves the other as it is.
constexpr double kHeldBallY = 240;
// An accepted continue drops the ball in from near the top before it is held.
constexpr double kContinueBallY = 10;

}  // namespace

// Must run before buildView, which inserts the dark layer, the glow, the effects group and the
// dialog's group into the view, and before setUpBooster, which calls into fire_. The layer and the
// glow start invisible and stay so until showLook draws them.
void GameScene::buildUltraAndContinue() {
  fire_ = std::make_unique<FireGroup>();

  darkLayer_ =
      eng::Rect::create(0, 0, context_.screenWidth * 1.1, app_.actualContentHeight() * 1.1);
  darkLayer_->setPosition(240, 160);
  darkLayer_->setFillColor(eng::Color::rgb255(0, 0, 0));
  darkLayer_->setName("gameUltraDark");
  darkLayer_->setVisible(false);

  ultraGlow_ = eng::Image::create("images/UltraHighlight.png");
  ultraGlow_->setPosition(kGlowX, kGlowY);
  ultraGlow_->setName("gameUltraGlow");
  ultraGlow_->setAlpha(0);
  ultraGlow_->setVisible(false);

  // Both callbacks hold a bare pointer to the scene, so the dialog must not call them once the
  // scene is gone.
  continueDialog_ = std::make_unique<ContinueDialog>(
      ContinueScreen{.width = context_.screenWidth,
                     .height = app_.actualContentHeight(),
                     .margin = context_.margin,
                     .top = app_.screenOriginY()},
      [this] { continue_.accept(); }, [this] { continue_.decline(); });
}

void GameScene::setUpBooster() {
  // The set-up may return no sound; then the audio is not called and keeps the kick sound it has.
  if (auto kickSound =
          fire_->setUp(BoostersConfig::get(app_), commonData().selectedBooster, viewPtr())) {
    audio_->setBoosterKickSound(*kickSound);
  }
}

void GameScene::enterUltraMode() {
  ultra_.enterUltraMode();
}

void GameScene::exitUltraMode() {
  ultra_.exitUltraMode();
}

void GameScene::pauseUltraTimer() {
  ultra_.pauseExitTimer();
}

void GameScene::resumeUltraTimer() {
  ultra_.resumeExitTimer();
}

void GameScene::hideContinueDialog() {
  continueDialog_->hide();
  continue_.drop();
}

bool GameScene::offerContinue() {
  return continue_.decide();
}

void GameScene::fireShot() {
  hud_->obstacleArrow->setAlpha(0);
  // Hides the ball and its picture and leaves the effects in their place, so the group must be put
  // at the ball before the emitters start.
  showEffects();
  fire_->startEmitters(false);
}

void GameScene::ultraKick() {
  audio_->playUltraKick();
  fire_->startEmitters(true);
}

void GameScene::followEffects() {
  fire_->follow(ball_->x(), ball_->y(), ball_->rotation());
  // Its body flies as the ball does, so the physics step keeps the effects on the ball.
  if (fireBody_) {
    // Velocity and gravity scale are both copied: with equal speed but different gravity the two
    // bodies would drift apart between calls.
    const eng::Point v = ballBody_->linearVelocity();
    fireBody_->setLinearVelocity(v.x, v.y);
    fireBody_->setGravityScale(ballBody_->gravityScale());
  }
  // With no turn to show, the filter is left alone, so an inversion set by showLook survives this
  // call.
  if (const auto hue = ultra_.hueTurn(fire_->builtFor())) {
    fire_->setBallFilter(eng::ImageFilter::hueRotate(*hue));
  }
}

void GameScene::showLook(const UltraLook& look) {
  darkLayer_->setVisible(look.darkShown);
  darkLayer_->setAlpha(look.darkAlpha);
  ultraGlow_->setVisible(look.glowShown);
  ultraGlow_->setAlpha(look.glowAlpha);
  hud_->fullSpree->setAlpha(look.fullSpree ? 1 : 0);
  // Without inversion an empty filter is set rather than none being sent, which clears what an
  // earlier look left behind. The hue turn of followEffects goes through the same setter, so the
  // later call decides.
  fire_->setBallFilter(look.invert ? eng::ImageFilter::invert() : eng::ImageFilter{});
}

void GameScene::showEffects() {
  fire_->showAt(ball_->x(), ball_->y());
  ball_->setVisible(false);
  ballPicture_->setVisible(false);
}

void GameScene::hideEffects() {
  fire_->hide();
  // The plain ball shows only while the picture group is empty. With one picture in the group the
  // count is 1, the plain ball stays hidden and the two are not drawn over each other.
  ball_->setVisible(ballPicture_->numChildren() == 0);
  ballPicture_->setVisible(true);
}

void GameScene::startEmitters() {
  fire_->startEmitters(false);
}

void GameScene::praiseVoice() {
  comments_->showReward(true);
}

void GameScene::startUltraSounds() {
  audio_->startUltraSounds();
}

void GameScene::forgetUltraSounds() {
  audio_->forgetUltraSounds();
}

void GameScene::clearSpree() {
  kicks_.updateScoreboard(0);
}

void GameScene::poolsChanged() {
  drawPools();
}

bool GameScene::ultraEndEndsRun() {
  return guidance_->ultraEndEndsRun();
}

void GameScene::stopGame() {
  collisions_.stopGame();
}

double GameScene::showContinueDialog() {
  return continueDialog_->show();
}

void GameScene::logEvent(const std::string& name, const eng::AnalyticsParams& params) {
  runner_hub::logEvent(name, params);
}

int GameScene::playerLevel() {
  const CommonData& hub = commonData();
  // The hub may have no level function set; calling an empty one would fail, so the level is then
  // 0.
  return hub.getLevel ? hub.getLevel() : 0;
}

void GameScene::goToGameOver() {
  collisions_.goToGameOver();
}

void GameScene::readyColliders() {
  kickBody_->setSensor(false);
  ballBody_->setSleepingAllowed(false);
}

void GameScene::placeContinueBodies() {
  placeRunStartBodies();
  // Comes after the run-start placing, which would otherwise override this height, and before the
  // effects group takes its position from the ball. The drawing comes last, so it shows the bodies
  // where they end up.
  ball_->setY(kContinueBallY);
  fire_->group()->setPosition(ball_->x(), ball_->y());
  fire_->hide();
  world_.placeReferee();
  drawWorld();
}

void GameScene::clearWorld() {
  world_.layTiles();
  putPickupsAway();
  putObstaclesAway();
}

void GameScene::markNextObstacle() {
  spawner_.getNextObstecalePos(1, 1);
}

void GameScene::holdBall() {
  resetHandsAndPads(false);
  chaser_->group().setVisible(true);
  coach_->group().setVisible(true);
  kickBody_->setSensor(false);
  ball_->setVisible(ballPicture_->numChildren() == 0);
  ballPicture_->setVisible(true);
  ball_->setPosition(BALL_X, kHeldBallY);
  // Both lines are needed to hold the ball: speed left from its drop would carry it on, and with
  // gravity still acting it would start to fall again from rest.
  ballBody_->setLinearVelocity(0, 0);
  ballBody_->setGravityScale(0);
}

}  // namespace game
