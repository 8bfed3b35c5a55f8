#include "runner/game.h"

#include "actors/bubble.h"
#include "actors/chaser.h"
#include "actors/coach.h"
#include "actors/comments.h"
#include "actors/hand.h"
#include "actors/hero.h"
#include "actors/reward.h"
#include "actors/skeletal_actor.h"
#include "core/achivmentsManager.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/particles/emitter.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/system_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/random.h"
#include "runner/game_config.h"
#include "runner/runner_hub.h"

namespace game {
namespace {

constexpr double kBallScale = 0.23;
constexpr double kBallRadius = 13;
constexpr double kHeldBallY = 240;
constexpr double kHeroBodyX = 120, kHeroBodyY = 285;
constexpr double kRefereeBodyY = 235;
constexpr double kPraiseX = 240, kPraiseY = 160;
const char* const kUpdateLabel = "gameUpdate";

// Collision categories and masks of the bodies the scene makes now.
constexpr std::uint16_t kBallCategory = 2, kBallMask = 61;
constexpr std::uint16_t kHeroCategory = 8, kHeroMask = 6;
constexpr std::uint16_t kRefereeCategory = 4, kRefereeMask = 11;
constexpr std::uint16_t kGroundCategory = 1, kGroundMask = 2;

std::shared_ptr<eng::Rect> invisibleRect(double w, double h) {
  auto rect = eng::Rect::create(0, 0, w, h);
  rect->setVisible(false);
  return rect;
}

eng::FixtureDef box(double w, double h, std::uint16_t category, std::uint16_t mask,
                    bool sensor = false, double friction = 0.4, double bounce = 0.1) {
  return eng::FixtureDef{.shape = eng::BoxShape{.width = w, .height = h},
                         .friction = friction,
                         .bounce = bounce,
                         .sensor = sensor,
                         .category = category,
                         .mask = mask};
}

}  // namespace

GameScene::GameScene(eng::App& app)
    : app_(app),
      world_(state_, context_, *this),
      lifecycle_(state_, world_, context_, *this),
      kicks_(state_, context_, static_cast<RunHooks&>(*this), static_cast<KickView&>(*this)),
      spawner_(state_, context_, static_cast<RunHooks&>(*this), static_cast<SpawnView&>(*this)),
      collisions_(state_, lifecycle_, context_, static_cast<RunHooks&>(*this),
                  static_cast<CollisionView&>(*this)),
      pickups_(state_, context_, static_cast<RunHooks&>(*this), static_cast<PickupView&>(*this),
               spawner_) {
  // The scene is made once per launch: the launch's speeds start here.
  resetLaunchSpeeds();
  context_.screenWidth = app.actualContentWidth();
  context_.margin = (context_.screenWidth - eng::App::kContentWidth) / 2;
  context_.inRange = [&app](std::int64_t lo, std::int64_t hi) {
    return app.service<eng::Random>().inRange(lo, hi);
  };
  context_.unit = [&app] { return app.service<eng::Random>().real(); };
  context_.after = [&app](double ms, std::function<void()> fn) {
    return app.service<eng::Timers>().performWithDelay(
        ms, [fn = std::move(fn)](const eng::TimerEvent&) { fn(); });
  };
  context_.repeat = [&app](double ms, int times, std::function<void()> fn) {
    return app.service<eng::Timers>().performWithDelay(
        ms, [fn = std::move(fn)](const eng::TimerEvent&) { fn(); }, times);
  };
}

GameScene::~GameScene() {
  unregisterUpdate();
  if (systemListener_) app_.removeSystemListener(systemListener_);
  if (auto* input = app_.findService<eng::Input>(); input && touchListener_) {
    input->removeTouchListener(touchListener_);
  }
  if (auto* physics = app_.findService<eng::PhysicsWorld>(); physics && contactListener_) {
    physics->removeContactListener(contactListener_);
  }
  runner_hub::clearPauseResume();
}

GameScene* gameScene(eng::App& app) {
  return dynamic_cast<GameScene*>(app.service<eng::SceneManager>().getScene("game"));
}

void registerGameScene(eng::App& app) {
  app.service<eng::SceneManager>().registerScene(
      "game", [&app] { return std::make_unique<GameScene>(app); });
}

void GameScene::create(const eng::SceneEvent&) {
  app_.service<eng::SystemInfo>().hideStatusBar();

  hero_ = Hero::forRunner();
  chaser_ = &Chaser::get(app_);
  coach_ = &Coach::get(app_);
  bubble_ = std::make_unique<Bubble>();
  comments_ = std::make_unique<Comments>();
  comments_->group().setPosition(kPraiseX, kPraiseY);

  // Two fingers make a jump; the input hears several fingers without being asked. Physics runs
  // at 60 units a metre from here on.
  app_.service<eng::PhysicsWorld>().start();

  runner_hub::restoreRegistry();

  auto& audio = app_.service<eng::Audio>();
  coinsGoal_ = audio.loadSound("CoinsGoal.mp3");
  trophieGoal_ = audio.loadSound("TrophieGoal.mp3");
  coachLookout_ = audio.loadSound("sounds/players/CoachLookout01.mp3");

  runner_hub::installPauseResume(
      [this](const eng::TouchEvent* event) { return lifecycle_.pauseGame(event); },
      [this] { lifecycle_.resumeGame(); });
  systemListener_ = app_.addSystemListener([this](const eng::SystemEvent& e) {
    if (e.type == eng::SystemEventType::ApplicationSuspend) lifecycle_.onSuspend();
  });

  for (int t = 1; t <= 3; ++t) rewards_[t - 1] = std::make_unique<Reward>(t);
  for (auto& hand : hands_) hand = std::make_unique<Hand>();

  // From bottom to top.
  eng::Group& v = *view();
  auto backGroup = eng::Group::create();
  backGroup->setName("gameBackground");
  v.insert(backGroup);
  auto imageSize = [](const LayerRow& row) {
    auto probe = eng::Image::create(row.image);
    return std::pair{probe->width(), probe->height()};
  };
  world_.buildLayers(imageSize);
  buildLayers(*backGroup, world_.background(), backgroundRows(), background_);

  tilesGroup_ = eng::Group::create();
  tilesGroup_->setName("gameTiles");
  for (int i = 0; i < World::kTileCount; ++i) {
    tiles_[i] = eng::Rect::create(0, 0, World::kTileWidth, 20);
    tiles_[i]->setY(state_.ob.groundLevel);
    tilesGroup_->insert(tiles_[i]);
  }
  tilesGroup_->setAlpha(0);
  v.insert(tilesGroup_);

  auto frontGroup = eng::Group::create();
  frontGroup->setName("gameForeground");
  v.insert(frontGroup);
  buildLayers(*frontGroup, world_.foreground(), foregroundRows(), foreground_);

  for (auto& line : lines_) {
    line = eng::Image::create("images/SpeedLines.png");
    line->setScale(0.5, 0.4);
    line->setAlpha(0);
    line->setX(-300);
    v.insert(line);
  }

  band_ = eng::Rect::create(0, 0, context_.screenWidth, 84);
  band_->setPosition(240, 280);
  band_->setFillColor(eng::Color::rgb255(255, 0, 0));
  band_->setAlpha(0);
  band_->setName("gameLowBallBand");
  v.insert(band_);

  buildPools();
  v.insert(obstacleGroup_);
  v.insert(pickupGroup_);

  v.insert(coach_->groupPtr());
  v.insert(bubble_->groupPtr());

  buildBodies();
  v.insert(heroSprite_);
  v.insert(refereeRect_);

  for (auto& reward : rewards_) v.insert(reward->groupPtr());
  v.insert(chaser_->groupPtr());
  for (auto& hand : hands_) {
    hand->group().setAlpha(0);
    v.insert(hand->groupPtr());
  }
  v.insert(comments_->groupPtr());
  v.insert(hero_->groupPtr());

  shadow_ = eng::Image::create("HeroResized/WempoSkin/Shadow.png");
  shadow_->setPosition(BALL_X, World::kShadowY);
  shadow_->setName("gameShadow");
  v.insert(kickCollider_);
  v.insert(jumpLeg_);
  v.insert(shadow_);
  v.insert(groundStrip_);

  ballPicture_ = eng::Group::create();
  v.insert(ball_);
  v.insert(ballPicture_);
}

void GameScene::buildLayers(eng::Group& into, const LayerSet& set,
                            const std::vector<LayerRow>& rows,
                            std::vector<eng::DisplayObjectPtr>& objects) {
  for (const LayerCopy& copy : set.copies()) {
    const LayerRow& row = rows[copy.row];
    eng::DisplayObjectPtr object;
    if (copy.isGroup) {
      auto group = eng::Group::create();
      if (auto emitter = eng::Emitter::load(row.emitter)) {
        emitter->setPosition(row.emitterX, row.emitterY);
        group->insert(emitter);
      }
      object = group;
    } else {
      auto image = eng::Image::create(row.image);
      image->setScale(row.scaleX, row.scaleY);
      image->setPosition(copy.x, copy.y);
      object = image;
    }
    object->setAlpha(copy.alpha);
    into.insert(object);
    objects.push_back(object);
  }
}

void GameScene::buildBodies() {
  auto& physics = app_.service<eng::PhysicsWorld>();

  // The hero's body: an invisible sprite traced from the sheet's sixth frame.
  auto sheet = eng::ImageSheet::load("images/soccerSprite.png", 50, 82, 8);
  auto sprite = eng::Sprite::create(sheet, {});
  sprite->setVisible(false);
  sprite->setPosition(kHeroBodyX, kHeroBodyY);
  heroSprite_ = sprite;
  eng::FixtureDef heroFixture = box(50, 82, kHeroCategory, kHeroMask, true);
  if (sheet) heroFixture.shape = eng::OutlineShape::fromSheetFrame(*sheet, 5);
  heroBody_ = physics.addBody(
      heroSprite_,
      eng::BodyDef{.type = eng::BodyType::Kinematic, .fixtures = {heroFixture}, .name = "monster"});

  refereeRect_ = invisibleRect(1, 50);
  refereeRect_->setPosition(20, kRefereeBodyY);
  refereeBody_ = physics.addBody(
      refereeRect_, eng::BodyDef{.type = eng::BodyType::Dynamic,
                                 .fixtures = {box(1, 50, kRefereeCategory, kRefereeMask)},
                                 .name = "chaser",
                                 .gravityScale = 0});

  kickCollider_ = invisibleRect(3, 1);
  kickCollider_->setPosition(BALL_X, -1000);
  kickBody_ = physics.addBody(
      kickCollider_,
      eng::BodyDef{.type = eng::BodyType::Static,
                   .fixtures = {eng::FixtureDef{.shape = eng::BoxShape{.width = 3, .height = 1},
                                                .density = 0.01,
                                                .friction = 0.01,
                                                .category = 1,
                                                .mask = 2}},
                   .name = "leg"});
  jumpLeg_ = invisibleRect(20, 1);
  jumpLeg_->setPosition(BALL_X, -1000);
  jumpLegBody_ = physics.addBody(
      jumpLeg_, eng::BodyDef{.type = eng::BodyType::Kinematic,
                             .fixtures = {box(20, 1, kHeroCategory, kHeroMask, true)},
                             .name = "leg"});

  groundStrip_ = invisibleRect(context_.screenWidth, 10);
  groundStrip_->setPosition(240, state_.ob.groundLevel);
  groundBody_ = physics.addBody(
      groundStrip_, eng::BodyDef{.type = eng::BodyType::Kinematic,
                                 .fixtures = {box(context_.screenWidth, 10, kGroundCategory,
                                                  kGroundMask, false, 0.4, 0.4)},
                                 .name = "gameOver"});

  ball_ = eng::Image::create("balls/NormalBall.png");
  ball_->setScale(kBallScale, kBallScale);
  ball_->setName("ballon");
  ball_->setPosition(BALL_X, kHeldBallY);
  ballBody_ = physics.addBody(
      ball_,
      eng::BodyDef{.type = eng::BodyType::Dynamic,
                   .fixtures = {eng::FixtureDef{.shape = eng::CircleShape{.radius = kBallRadius},
                                                .density = 3,
                                                .friction = 0.1,
                                                .category = kBallCategory,
                                                .mask = kBallMask}},
                   .name = "ballon",
                   .bullet = true,
                   .sleepingAllowed = false,
                   .gravityScale = 0});
}

void GameScene::show(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Will) {
    lifecycle_.showWill();
    return;
  }
  const auto* tutorial = eng::sceneParam<bool>(e.params, "isTutorial");
  lifecycle_.showDid(tutorial && *tutorial);
  auto& physics = app_.service<eng::PhysicsWorld>();
  if (!contactListener_) {
    contactListener_ =
        physics.addContactListener([this](const eng::ContactEvent& c) { onCollision(c); });
  }
  if (!touchListener_) {
    touchListener_ = app_.service<eng::Input>().addTouchListener(
        [this](const eng::TouchEvent& t) { return touched(t); });
  }
  lifecycle_.startShownRun(runner_hub::runStartInputs());
}

void GameScene::hide(const eng::SceneEvent& e) {
  if (e.phase != eng::ScenePhase::Will) return;
  lifecycle_.hideWill();
  if (contactListener_) app_.service<eng::PhysicsWorld>().removeContactListener(contactListener_);
  if (touchListener_) app_.service<eng::Input>().removeTouchListener(touchListener_);
  contactListener_ = 0;
  touchListener_ = 0;
}

bool GameScene::outerPauseGame() {
  return lifecycle_.outerPauseGame();
}

void GameScene::outerRestartGame() {
  lifecycle_.restartGame(runner_hub::runStartInputs());
}

void GameScene::outerRefreshCoins() {
  if (!runner_hub::gameData()) return;
  showRecordCoins();
  Reward& burst = *rewards_[1];
  burst.init();
  burst.group().setPosition(-context_.margin + 70, 165);
  runner_hub::playSound(coinsGoal_);
}

void GameScene::outerTrophieReward(double x, double y) {
  Reward& burst = *rewards_[2];
  burst.init();
  burst.group().setPosition(x, y);
  runner_hub::playSound(trophieGoal_);
}

void GameScene::goBack() {
  if (lifecycle_.bankRunCoins(runner_hub::gameData())) runner_hub::saveGameData();
  app_.service<eng::SceneManager>().gotoScene("menu", runner_hub::menuParams());
}

void GameScene::onFrame() {
  lifecycle_.update();
  drawWorld();
}

void GameScene::drawWorld() {
  const auto copyLayers = [](const LayerSet& set, std::vector<eng::DisplayObjectPtr>& objects) {
    const auto& copies = set.copies();
    for (std::size_t i = 0; i < copies.size(); ++i) {
      if (!copies[i].isGroup) objects[i]->setX(copies[i].x);
      objects[i]->setAlpha(copies[i].alpha);
    }
  };
  copyLayers(world_.background(), background_);
  copyLayers(world_.foreground(), foreground_);
  for (int i = 0; i < World::kTileCount; ++i) tiles_[i]->setX(world_.tiles()[i]);
  for (int i = 0; i < World::kLineCount; ++i) {
    const World::SpeedLine& line = world_.lines()[i];
    lines_[i]->setPosition(line.x, line.y);
    lines_[i]->setAlpha(line.alpha);
  }
  band_->setAlpha(world_.bandAlpha());
  const World::Offset shake = world_.sceneShake();
  view()->setPosition(shake.x, shake.y);
  shadow_->setScale(world_.shadowScale(), world_.shadowScale());
  chaser_->group().setX(world_.refereeFigureX());
  refereeRect_->setPosition(world_.refereeBodyX(), kRefereeBodyY);
  if (refereeBody_) {
    refereeBody_->setLinearVelocity(0, 0);
    refereeBody_->setAngularVelocity(0);
  }
  refereeRect_->setRotation(0);
}

bool GameScene::touched(const eng::TouchEvent& e) {
  kicks_.touched(e);
  return false;
}

void GameScene::hideRunStartHud() {
  band_->setAlpha(0);
  kickBody_->setSensor(false);
  ballBody_->setSleepingAllowed(false);
}

void GameScene::setBallPicture() {
  while (ballPicture_->numChildren() > 0) ballPicture_->child(0)->removeSelf();
  const std::string ball = runner_hub::equippedBallPicture();
  ball_->setVisible(ball.empty());
  if (ball.empty()) return;
  auto picture = eng::Image::create("balls/" + ball + ".png");
  picture->setScale(kBallScale, kBallScale);
  picture->setPosition(ball_->x(), ball_->y());
  ballPicture_->insert(picture);
}

void GameScene::startPhysics() {
  app_.service<eng::PhysicsWorld>().start();
}

void GameScene::placeRunStartBodies() {
  ball_->setPosition(BALL_X, ball_->y());
  ballBody_->setLinearVelocity(0, 0);
  ballBody_->setAngularVelocity(0);
  ballBody_->setBullet(true);
  state_.ob.onGround = true;

  heroSprite_->setPosition(kHeroBodyX, kHeroBodyY);
  heroSprite_->setRotation(0);
  heroBody_->setLinearVelocity(0, 0);

  refereeRect_->setPosition(20, kRefereeBodyY);
  refereeRect_->setRotation(0);
  refereeBody_->setLinearVelocity(0, 0);
  refereeBody_->setAngularVelocity(0);
  chaser_->group().setX(0);
  coach_->group().setX(20);
  bubble_->group().setPosition(40, 170);

  kicks_.startRun(runner_hub::kickSkills());
  // Placed low; the first hero step puts the body on its rest line.
  kicks_.body().y = kHeroBodyY;
  placeKickBodies();
}

void GameScene::showHeldRun() {
  chaser_->group().setVisible(true);
  coach_->group().setVisible(true);
  ball_->setPosition(BALL_X, kHeldBallY);
  ballBody_->setLinearVelocity(0, 0);
  ballBody_->setGravityScale(0);
  drawWorld();
}

void GameScene::startActors() {
  hero_->reload();
  hero_->init();
  hero_->cancelKick();
  hero_->stand();
  chaser_->init();
  chaser_->stand();
  coach_->init();
  coach_->stand();
  bubble_->init();
}

void GameScene::registerUpdate() {
  if (updateToken_ != 0) return;
  updateToken_ =
      runner_hub::addFrameListener([this](const eng::FrameEvent&) { onFrame(); }, kUpdateLabel);
}

void GameScene::unregisterUpdate() {
  runner_hub::removeFrameListener(updateToken_, kUpdateLabel);
  updateToken_ = 0;
}

double GameScene::playResumeCountdown() {
  return comments_->resume();
}

void GameScene::pauseWorld() {
  app_.service<eng::PhysicsWorld>().pause();
  hero_->pause();
  chaser_->pause();
  coach_->pause();
}

void GameScene::resumeWorld() {
  app_.service<eng::PhysicsWorld>().start();
  hero_->resume();
  chaser_->resume();
  coach_->resume();
}

void GameScene::stopElements() {
  hero_->pause();
  chaser_->pause();
  coach_->pause();
  for (auto& hand : hands_) {
    hand->pause();
    hand->group().setAlpha(0);
  }
  app_.service<eng::PhysicsWorld>().pause();
}

double GameScene::ballX() {
  return ball_->x();
}
double GameScene::ballY() {
  return ball_->y();
}
void GameScene::setBallX(double x) {
  ball_->setX(x);
}
bool GameScene::isMute() {
  return runner_hub::isMute();
}
void GameScene::logEvent(const std::string& name) {
  runner_hub::logEvent(name);
}
void GameScene::setWalkSpeed(double speed) {
  hero_->setWalkSpeed(speed);
}
void GameScene::refereeWalk() {
  chaser_->walk();
}

void GameScene::refereeChase() {
  chaser_->chase();
  runner_hub::playSound(coachLookout_);
}

void GameScene::startGameTracking() {
  game::startGameTracking();
}

}  // namespace game
