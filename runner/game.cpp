/*
 * Builds the runner scene's view objects, physics bodies, screens and sound, and connects them to
 * the rule objects for kicks, spawning, collisions, pickups and the run's lifecycle. Those rules
 * share one run state and one context of timers and random numbers, and reach the scene again
 * through the privately inherited hook and view interfaces. create() builds once; the second phase
 * of show() attaches the contact and touch listeners and starts a run, and hide() detaches them.
 * While the update is registered, each frame steps the lifecycle and then copies the world's
 * numbers onto the display objects. Parts are made in dependency order, since some take pointers
 * or references to others.
 */
#include "runner/game.h"

#include <nlohmann/json.hpp>

#include "actors/ars.h"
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
#include "engine/physics/physics_world.h"
#include "engine/platform/system_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/json_util.h"
#include "engine/util/random.h"
#include "runner/continue_dialog.h"
#include "runner/fire_group.h"
#include "runner/game_config.h"
#include "runner/guidance_screen.h"
#include "runner/hud.h"
#include "runner/runner_hub.h"

namespace game {
namespace {

constexpr double kBallScale = 0.23;
// The same radius serves the ball's body and the body of the booster effects, so a change here
// alters both.
constexpr double kBallRadius = 13;
constexpr double kHeldBallY = 240;
constexpr double kHeroBodyX = 120, kHeroBodyY = 285;
constexpr double kRefereeBodyY = 235;
constexpr double kPraiseX = 240, kPraiseY = 160;
const char* const kUpdateLabel = "gameUpdate";

// Collision categories and masks of the bodies the scene makes now.
constexpr std::uint16_t kBallCategory = 2, kBallMask = 61;
// Masks are sums of categories: the hero's 6 is 4 + 2, the referee and the ball. The ball's 61 is
// 32 + 16 + 8 + 4 + 1, which leaves out its own 2 and the effects' 64.
constexpr std::uint16_t kHeroCategory = 8, kHeroMask = 6;
// 11 is 8 + 2 + 1, the hero, the ball and the ground. The ground's own mask names only the ball,
// so under the usual rule that both sides must accept each other the referee and the ground do not
// meet.
constexpr std::uint16_t kRefereeCategory = 4, kRefereeMask = 11;
constexpr std::uint16_t kGroundCategory = 1, kGroundMask = 2;
// The booster effects' body touches nothing.
constexpr std::uint16_t kFireCategory = 64, kFireMask = 0;

// A display object for a body that has no picture of its own. It is made at the origin, so callers
// set its position before they add the body.
std::shared_ptr<eng::Rect> invisibleRect(double w, double h) {
  auto rect = eng::Rect::create(0, 0, w, h);
  rect->setVisible(false);
  return rect;
}

// Density is not set here and keeps the default of FixtureDef; bodies that need a certain density,
// such as the ball and the kick collider, write their fixture out in full.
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

// Members are initialised in the order the class declares them, so lifecycle_ must stay declared
// before collisions_, and spawner_ before pickups_ and ultra_, which take them. The functions and
// sizes of context_ are filled in only in the body, after the rule objects exist, so the
// constructors of those objects cannot use them yet.
GameScene::GameScene(eng::App& app)
    : app_(app),
      world_(state_, context_, *this),
      lifecycle_(state_, world_, context_, *this),
      kicks_(state_, context_, static_cast<RunHooks&>(*this), static_cast<KickView&>(*this)),
      spawner_(state_, context_, static_cast<RunHooks&>(*this), static_cast<SpawnView&>(*this)),
      collisions_(state_, lifecycle_, context_, static_cast<RunHooks&>(*this),
                  static_cast<CollisionView&>(*this)),
      pickups_(state_, context_, static_cast<RunHooks&>(*this), static_cast<PickupView&>(*this),
               spawner_),
      ultra_(state_, context_, static_cast<RunHooks&>(*this), world_, spawner_,
             static_cast<UltraView&>(*this)),
      continue_(state_, context_, static_cast<RunHooks&>(*this),
                static_cast<ContinueView&>(*this)) {
  // The scene is made once per launch: the launch's speeds start here.
  resetLaunchSpeeds();
  context_.screenWidth = app.actualContentWidth();
  // Half of the width beyond the content area: a screen 40 units wider than the content gives a
  // margin of 20 on each side, and an equal width gives 0.
  context_.margin = (context_.screenWidth - eng::App::kContentWidth) / 2;
  // These functions hold the app by reference and look the service up at each call, so the app has
  // to outlive the scene and every copy of the context.
  context_.inRange = [&app](std::int64_t lo, std::int64_t hi) {
    return app.service<eng::Random>().inRange(lo, hi);
  };
  context_.unit = [&app] { return app.service<eng::Random>().real(); };
  // The timer's event is dropped so that rules can pass plain functions. The id goes back to the
  // caller, who needs it for cancel, pauseTimer and resumeTimer.
  context_.after = [&app](double ms, std::function<void()> fn) {
    return app.service<eng::Timers>().performWithDelay(
        ms, [fn = std::move(fn)](const eng::TimerEvent&) { fn(); });
  };
  context_.repeat = [&app](double ms, int times, std::function<void()> fn) {
    return app.service<eng::Timers>().performWithDelay(
        ms, [fn = std::move(fn)](const eng::TimerEvent&) { fn(); }, times);
  };
  context_.cancel = [&app](eng::TimerId id) { app.service<eng::Timers>().cancel(id); };
  context_.pauseTimer = [&app](eng::TimerId id) { app.service<eng::Timers>().pause(id); };
  context_.resumeTimer = [&app](eng::TimerId id) { app.service<eng::Timers>().resume(id); };
}

// The listeners capture this, so they have to be gone before the scene is. An id of 0 means
// nothing is registered, as for contacts and touches after a hide. The input and physics services
// are looked up with findService and tested, so a missing one is simply passed over.
GameScene::~GameScene() {
  unregisterUpdate();
  if (systemListener_) app_.removeSystemListener(systemListener_);
  if (auto* input = app_.findService<eng::Input>(); input && touchListener_) {
    input->removeTouchListener(touchListener_);
  }
  if (auto* physics = app_.findService<eng::PhysicsWorld>(); physics && contactListener_) {
    physics->removeContactListener(contactListener_);
  }
}

// Gives null both when the manager has no such scene yet and when the scene under that name is of
// another type, so callers must test the result.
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
  // The chaser and the coach are obtained from the app and held as plain pointers that the scene
  // does not delete, unlike the hero, the bubble and the comments, which it owns.
  chaser_ = &Chaser::get(app_);
  coach_ = &Coach::get(app_);
  bubble_ = std::make_unique<Bubble>();
  comments_ = std::make_unique<Comments>();
  comments_->group().setPosition(kPraiseX, kPraiseY);

  // Two fingers make a jump; the input hears several fingers without being asked. Physics runs
  // at 60 units a metre from here on.
  app_.service<eng::PhysicsWorld>().start();

  runner_hub::restoreRegistry();

  pauseResume_ = runner_hub::installPauseResume(
      [this](const eng::TouchEvent* event) { return lifecycle_.pauseGame(event); },
      [this] { lifecycle_.resumeGame(); });
  // Added once here and kept across hides, so a suspend reaches the lifecycle even while another
  // screen shows.
  systemListener_ = app_.addSystemListener([this](const eng::SystemEvent& e) {
    if (e.type == eng::SystemEventType::ApplicationSuspend) lifecycle_.onSuspend();
  });

  // Reward numbers start at 1 and array places at 0: outerRefreshCoins plays rewards_[1], which is
  // Reward 2, and outerTrophieReward plays rewards_[2], which is Reward 3.
  for (int t = 1; t <= 3; ++t) rewards_[t - 1] = std::make_unique<Reward>(t);
  for (auto& hand : hands_) hand = std::make_unique<Hand>();
  // Guidance receives plain pointers to both hands, so the hands are made before this call. The
  // view is built last because it gathers the objects made by the steps above it.
  buildHudAudioAndGuidance();
  buildUltraAndContinue();
  buildKickBursts();

  buildView();
}

void GameScene::buildHudAudioAndGuidance() {
  hud_ = std::make_unique<Hud>(
      HudScreen{
          .width = context_.screenWidth, .margin = context_.margin, .top = app_.screenOriginY()},
      HudActions{.click = [] { buttonSound(); },
                 .pauseGame = [this](const eng::TouchEvent& e) { lifecycle_.pauseGame(&e); },
                 .endSwing =
                     [this] {
                       // The touch ids are forgotten before endSwing runs, so it finds no finger
                       // held.
                       state_.ob.touchIDs.clear();
                       endSwing();
                     },
                 .goBack = [this] { goBack(); },
                 .setMute = [](bool mute) { runner_hub::setMute(mute); },
                 .repeat = context_.repeat});

  // RunAudio is given the sound output by reference. soundOut_ is declared before audio_ in the
  // class, so it is also destroyed after it; keep that order.
  soundOut_ = hubSoundOut(app_.service<eng::Audio>());
  audio_ = std::make_unique<RunAudio>(*soundOut_, context_.inRange);
  audio_->create();

  // The screen and the guidance rules need each other. The screen is made first, with callbacks
  // that read guidance_ and ball_ only when they are called, so neither has to exist yet;
  // guidance_ then takes the finished screen by reference.
  guidanceScreen_ = std::make_unique<GuidanceScreen>(
      app_, context_.screenWidth, app_.actualContentHeight(), context_.margin,
      std::array<Hand*, 2>{hands_[0].get(), hands_[1].get()},
      GuidanceCalls{.freezeWorld = [this] { freezeWorld(); },
                    .moveBall = [this](double x, double y) { ball_->setPosition(x, y); },
                    .showPerfectRings =
                        [this] {
                          const nlohmann::json* record = runner_hub::gameData();
                          // Without a saved record the version counts as 0, so the rings can still
                          // be shown.
                          const int ab = record ? eng::readWholeCount(*record, "abVersion") : 0;
                          const auto [left, right] =
                              ringSides(ab, state_.gameStatus.isLeftLeg, state_.gameStats.bounces);
                          hud_->showPerfectRings(left, right);
                        },
                    .hidePauseControls = [this] { hud_->hidePauseControls(); },
                    .pauseGame = [this] { lifecycle_.pauseGame(nullptr); },
                    .resumeGame = [this] { lifecycle_.resumeGame(); },
                    .logEvent = [](const std::string& name) { runner_hub::logEvent(name); },
                    .pressOk = [this] { guidance_->pressOk(); }});
  guidance_ = std::make_unique<Guidance>(state_, context_, *guidanceScreen_);
}

// The physics world is not paused here. The ball hangs in place because its speed, spin and
// gravity are all set to zero, and gravity has to be given back before it can fall again.
void GameScene::freezeWorld() {
  endSwing();
  hero_->cancelKick();
  hero_->stand();
  chaser_->stand();
  coach_->stand();
  kickBody_->setSensor(false);
  ballBody_->setLinearVelocity(0, 0);
  ballBody_->setAngularVelocity(0);
  ballBody_->setGravityScale(0);
  ballBody_->setBullet(true);
  // A body hanging motionless is what a physics engine would put to sleep; with sleeping off the
  // ball stays awake for the next kick.
  ballBody_->setSleepingAllowed(false);
}

// Needs fire_ to exist already, since the last body is added to its group.
void GameScene::buildBodies() {
  auto& physics = app_.service<eng::PhysicsWorld>();

  // The hero's body: an invisible sprite traced from the sheet's sixth frame.
  auto sheet = eng::ImageSheet::load("images/soccerSprite.png", 50, 82, 8);
  auto sprite = eng::Sprite::create(sheet, {});
  sprite->setVisible(false);
  sprite->setPosition(kHeroBodyX, kHeroBodyY);
  sprite->setName("gameHeroBody");
  heroSprite_ = sprite;
  eng::FixtureDef heroFixture = box(50, 82, kHeroCategory, kHeroMask, true);
  // Frames count from 0, so 5 is the sixth. If the sheet did not load, the 50 by 82 box set above
  // stays as the hero's shape.
  if (sheet) heroFixture.shape = eng::OutlineShape::fromSheetFrame(*sheet, 5);
  heroBody_ = physics.addBody(
      heroSprite_,
      eng::BodyDef{.type = eng::BodyType::Kinematic, .fixtures = {heroFixture}, .name = "monster"});

  // The body is dynamic but has no gravity, and drawWorld places it anew each time it runs, so its
  // position comes from the world's numbers and not from the simulation.
  refereeRect_ = invisibleRect(1, 50);
  refereeRect_->setPosition(20, kRefereeBodyY);
  refereeRect_->setName("gameRefereeBody");
  refereeBody_ = physics.addBody(
      refereeRect_, eng::BodyDef{.type = eng::BodyType::Dynamic,
                                 .fixtures = {box(1, 50, kRefereeCategory, kRefereeMask)},
                                 .name = "chaser",
                                 .gravityScale = 0});

  // Parked far off the field until placeKickBodies gives it a place. Its category 1 and mask 2
  // equal the ground's, so the ball meets it as it meets the ground, and the body name is what
  // separates the two.
  kickCollider_ = invisibleRect(3, 1);
  kickCollider_->setPosition(BALL_X, -1000);
  kickCollider_->setName("gameKickCollider");
  kickBody_ = physics.addBody(
      kickCollider_,
      eng::BodyDef{.type = eng::BodyType::Static,
                   .fixtures = {eng::FixtureDef{.shape = eng::BoxShape{.width = 3, .height = 1},
                                                .density = 0.01,
                                                .friction = 0.01,
                                                .category = 1,
                                                .mask = 2}},
                   .name = "leg"});
  // Shares the body name "leg" with the kick collider, so the name alone does not tell them apart.
  // This one is a sensor in the hero's category: it reports contacts without pushing the ball.
  jumpLeg_ = invisibleRect(20, 1);
  jumpLeg_->setPosition(BALL_X, -1000);
  jumpLeg_->setName("gameJumpLeg");
  jumpLegBody_ = physics.addBody(
      jumpLeg_, eng::BodyDef{.type = eng::BodyType::Kinematic,
                             .fixtures = {box(20, 1, kHeroCategory, kHeroMask, true)},
                             .name = "leg"});

  groundStrip_ = invisibleRect(context_.screenWidth, 10);
  groundStrip_->setPosition(240, state_.ob.groundLevel);
  groundStrip_->setName("gameGroundStrip");
  groundBody_ = physics.addBody(
      groundStrip_, eng::BodyDef{.type = eng::BodyType::Kinematic,
                                 .fixtures = {box(context_.screenWidth, 10, kGroundCategory,
                                                  kGroundMask, false, 0.4, 0.4)},
                                 .name = "gameOver"});

  // The ball is a bullet body, whose movement is swept between steps; otherwise a fast ball could
  // pass through the kick collider, which is only 1 unit high. Zero gravity keeps it hanging at
  // its held height until gravity is switched on.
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

  // The booster effects carry a body of the ball's size that meets nothing; it moves with the
  // ball (see followEffects).
  fireBody_ = physics.addBody(
      fire_->group(),
      eng::BodyDef{.type = eng::BodyType::Dynamic,
                   .fixtures = {eng::FixtureDef{.shape = eng::CircleShape{.radius = kBallRadius},
                                                .density = 0.2,
                                                .friction = 0.1,
                                                .category = kFireCategory,
                                                .mask = kFireMask}},
                   .name = "fire",
                   .gravityScale = 0});
}

// The eight single bodies come first, then one for each obstacle slot and one for each pickup
// slot, in slot order.
std::vector<eng::BodyPtr> GameScene::bodies() const {
  std::vector<eng::BodyPtr> all = {ballBody_,   kickBody_,    jumpLegBody_, heroBody_,
                                   groundBody_, refereeBody_, fireBody_,    goalNetBody_};
  for (const PoolParts& parts : obstacleParts_) all.push_back(parts.body);
  for (const PoolParts& parts : pickupParts_) all.push_back(parts.body);
  return all;
}

// Runs once for each phase. The first phase only prepares the lifecycle; the rest belongs to the
// second. A missing isTutorial parameter counts as false. The id checks keep a repeated show from
// adding a listener twice, which would report each contact or touch two times.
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

// Undoes the listeners of show() as soon as the scene starts to leave. Setting the ids to 0
// matters as much as the removal: with an old id left in place the next show would add no
// listener, and the run would get no touches or contacts.
void GameScene::hide(const eng::SceneEvent& e) {
  if (e.phase != eng::ScenePhase::Will) return;
  lifecycle_.hideWill();
  guidance_->onSceneHide();
  pausePoolFigures();
  if (contactListener_) app_.service<eng::PhysicsWorld>().removeContactListener(contactListener_);
  if (touchListener_) app_.service<eng::Input>().removeTouchListener(touchListener_);
  contactListener_ = 0;
  touchListener_ = 0;
}

bool GameScene::outerPauseGame() {
  return lifecycle_.outerPauseGame();
}

// No show event takes place here, so the new run relies on the contact and touch listeners that
// the last show attached.
void GameScene::outerRestartGame() {
  lifecycle_.restartGame(runner_hub::runStartInputs());
}

// Without a saved record nothing happens at all, neither burst nor sound. The x is measured from
// the real screen edge: with a margin of 20 the burst sits at 50, which is 70 units in from the
// edge at -20.
void GameScene::outerRefreshCoins() {
  if (!runner_hub::gameData()) return;
  showRecordCoins();
  Reward& burst = *rewards_[1];
  burst.init();
  burst.group().setPosition(-context_.margin + 70, 165);
  audio_->play(RunSound::CoinsGoal);
}

void GameScene::outerTrophieReward(double x, double y) {
  Reward& burst = *rewards_[2];
  burst.init();
  burst.group().setPosition(x, y);
  audio_->play(RunSound::TrophieGoal);
}

void GameScene::goBack() {
  // Banking comes before the scene change, and the record is written only when bankRunCoins
  // reports true.
  if (lifecycle_.bankRunCoins(runner_hub::gameData())) runner_hub::saveGameData();
  app_.service<eng::SceneManager>().gotoScene("menu", runner_hub::menuParams());
}

void GameScene::onFrame() {
  // The rules step first, so the drawing shows the state of this frame and not of the one before.
  lifecycle_.update();
  drawWorld();
}

// Copies and display objects are matched by index, so each object list must have at least as many
// entries as its layer set, in the same order. Groups take only the alpha and keep their own x.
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
  // The shake is written as the view's whole position and not added to it, so offsets cannot pile
  // up and a shake of 0, 0 brings the view back to the origin.
  const World::Offset shake = world_.sceneShake();
  view()->setPosition(shake.x, shake.y);
  shadow_->setScale(world_.shadowScale(), world_.shadowScale());
  chaser_->group().setX(world_.refereeFigureX());
  refereeRect_->setPosition(world_.refereeBodyX(), kRefereeBodyY);
  // Contacts can push a dynamic body, so its speed and spin are cleared on each draw; otherwise it
  // would drift between one placing and the next.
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
  hud_->hideRunStartHud();
  guidanceScreen_->hidePanel();
  band_->setAlpha(0);
  kickBody_->setSensor(false);
  ballBody_->setSleepingAllowed(false);
}

// The old picture goes first in every case, so changing back to the plain ball leaves none behind.
// ball_ is only hidden, never removed, because it carries the physics body; the equipped picture
// is a separate object laid at its place.
void GameScene::setBallPicture() {
  while (ballPicture_->numChildren() > 0) ballPicture_->child(0)->removeSelf();
  const std::string ball = runner_hub::equippedBallPicture();
  ball_->setVisible(ball.empty());
  if (ball.empty()) return;
  auto picture = eng::Image::create("balls/" + ball + ".png");
  picture->setName("gameBallPicture");
  picture->setScale(kBallScale, kBallScale);
  picture->setPosition(ball_->x(), ball_->y());
  ballPicture_->insert(picture);
}

void GameScene::startPhysics() {
  app_.service<eng::PhysicsWorld>().start();
}

void GameScene::placeRunStartBodies() {
  // Only x is reset; the ball keeps the height it had, and showHeldRun is the one that lifts it to
  // the held height.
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
  // Places are read from the kick rules, so this has to follow both startRun and the height
  // written just above; called earlier, it would use the values of the last run.
  placeKickBodies();
}

void GameScene::showHeldRun() {
  hud_->showHeldRun();
  chaser_->group().setVisible(true);
  coach_->group().setVisible(true);
  ball_->setPosition(BALL_X, kHeldBallY);
  ballBody_->setLinearVelocity(0, 0);
  ballBody_->setGravityScale(0);
  // Draws once directly, so the held scene looks right even when the frame update is not
  // registered.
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

// A second call while registered does nothing, so one frame can never step the run twice.
void GameScene::registerUpdate() {
  if (updateToken_ != 0) return;
  updateToken_ =
      runner_hub::addFrameListener([this](const eng::FrameEvent&) { onFrame(); }, kUpdateLabel);
}

void GameScene::unregisterUpdate() {
  runner_hub::removeFrameListener(updateToken_, kUpdateLabel);
  // Zero marks the loop as off: isUpdateRegistered turns false and registerUpdate can add it
  // again.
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

// Ends what would otherwise go on by itself after the run: music, combo sound, figures, hands and
// physics. The ultra mode's exit timer is cancelled too, so that it cannot fire into a stopped
// run.
void GameScene::stopElements() {
  hud_->hidePauseButton();
  hud_->hideArrow();
  audio_->pauseMusic();
  audio_->silenceComboSound();
  ultra_.cancelExitTimer();
  hero_->pause();
  chaser_->pause();
  coach_->pause();
  for (auto& hand : hands_) {
    hand->pause();
    hand->group().setAlpha(0);
  }
  app_.service<eng::PhysicsWorld>().pause();
  // The obstacles left on the field stand still where their bodies are.
  for (int n = 1; n <= OBSTACLE_COUNT; ++n) {
    // Slots count from 1 and the array from 0, so slot 1 is entry 0. Slots without a figure, the
    // cone and the barrel, and slots not alive are passed over.
    PoolParts& parts = obstacleParts_[static_cast<std::size_t>(n - 1)];
    if (!parts.figure || !spawner_.obstacles().slot(n).alive) continue;
    parts.figure->group().setX(parts.object->x());
    parts.figure->pause();
  }
  // A run that ends behind another screen (left during its end delay) leaves no figures going.
  if (!isGameCurrent()) pausePoolFigures();
}

void GameScene::kidsFail() {
  for (int n = 1; n <= OBSTACLE_COUNT; ++n) {
    if (!isKidSlot(n) || !spawner_.obstacles().slot(n).alive) continue;
    PoolParts& parts = obstacleParts_[static_cast<std::size_t>(n - 1)];
    auto* kid = dynamic_cast<Ars*>(parts.figure.get());
    if (!kid) continue;
    // The figure is moved to its body's x before it falls, so the fall plays where the obstacle
    // really is.
    kid->group().setX(parts.object->x());
    kid->fail();
  }
}

void GameScene::pausePoolFigures() {
  // The pools' figures left live by the last run are not in use while another screen shows:
  // their steps stop here, and the next run start places them again.
  for (int n = 1; n <= OBSTACLE_COUNT; ++n) pauseObstacleFigure(n);
  for (int n = 1; n <= PICKUP_COUNT; ++n) pausePickupFigure(n);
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
bool GameScene::isScreenDimmed() {
  return guidanceScreen_->isPanelShown() || continueDialog_->isShown();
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
  audio_->play(RunSound::CoachLookout);
}

void GameScene::startGameTracking() {
  // The qualified name calls the free function; without it this method would call itself without
  // end.
  game::startGameTracking();
}

void GameScene::loadSkinVoices() {
  audio_->loadSkinVoices(runner_hub::equippedSkin());
}

void GameScene::playStarterVoice() {
  audio_->playStarterVoice(runner_hub::equippedSkin());
}

void GameScene::hideWelcomeGroup() {
  guidance_->onRunStart(runner_hub::gameData());
}

void GameScene::showWelcomeDialog() {
  guidance_->showWelcomeDialog();
}

void GameScene::greyLetters() {
  hud_->greyLetters();
}

void GameScene::hideFirePad() {
  hud_->hideFirePad();
}

void GameScene::hideFloatingScores() {
  hud_->hideFloatingScores();
}

void GameScene::showBallOverMarker() {
  guidance_->showBallOverMarker();
}

void GameScene::showCollectCardsNotice() {
  // The notice needs a record to work on, so without one it is skipped. hideWelcomeGroup differs:
  // it hands the pointer on even when it is null.
  if (nlohmann::json* record = runner_hub::gameData()) guidance_->showCollectCardsNotice(*record);
}

void GameScene::hidePauseScreen() {
  hud_->hidePauseScreen();
}

void GameScene::showScoreboard() {
  hud_->showScoreboard();
}

// Two overloads share this name: this one reads the score from the run's state, the other shows
// the number the kick rules pass in.
void GameScene::showScore() {
  hud_->showPoints(state_.gameStatus.newScore);
}

void GameScene::resetHandsAndPads(bool forceSwap) {
  hud_->plainPads();
  guidance_->resetHands(forceSwap);
}

void GameScene::pickMusic() {
  audio_->pickMusic();
}

// Passes the saved coins and the run's coins together. showRecordCoins passes 0 for the run's
// part, which suits the moment after banking, when those coins are already in the record. Without
// a record both leave the counter as it was.
void GameScene::setCoinsCount() {
  const nlohmann::json* record = runner_hub::gameData();
  if (!record) return;
  hud_->setCoins(coinsText(eng::readCount(*record, "coins"), state_.gameStats.coins));
}

void GameScene::showRecordCoins() {
  if (const nlohmann::json* record = runner_hub::gameData()) {
    hud_->setCoins(coinsText(eng::readCount(*record, "coins"), 0));
  }
}

void GameScene::showPauseScreen(bool isMute) {
  hud_->showPause(isMute);
}

void GameScene::hidePauseControls() {
  hud_->hidePauseControls();
}

void GameScene::showPauseButton() {
  hud_->showPauseButton();
}

void GameScene::pauseMusic() {
  audio_->pauseMusic();
}

void GameScene::resumeMusic() {
  audio_->resumeMusic();
}

void GameScene::pauseUltraSounds() {
  audio_->silenceUltraSounds();
}

// Gives true when only the left hand shows, false when only the right one does, and no value when
// both or neither do.
std::optional<bool> GameScene::guidedSide() {
  const bool left = guidance_->handShown(Side::Left), right = guidance_->handShown(Side::Right);
  // With both hands shown either side kicks, so the frozen first run cannot be stuck.
  if (left == right) return std::nullopt;
  return left;
}

bool GameScene::openTimingTip() {
  // The kick has found it early, young and untipped; guidance opens the tip.
  return guidance_->onEarlyKick(runner_hub::gameData(), 0);
}

void GameScene::showScore(double score) {
  hud_->showPoints(score);
}

void GameScene::showMultiplier(const std::string& text) {
  hud_->multiplier->setText(text);
}

// 0 darkens the whole row; 1 to 8 light one unit and leave the others as they are, so 3 lights
// entry 2. Other numbers, such as -1 or 9, are ignored, which keeps the index inside the row.
void GameScene::spreeUnit(int i, double blue) {
  if (i == 0) {
    for (auto& unit : hud_->spreeUnits) unit->setAlpha(0);
    return;
  }
  if (i < 1 || i > 8) return;
  auto& unit = hud_->spreeUnits[i - 1];
  // Red and green stay full, so blue alone sets the tint: 1 is white and 0 is pure yellow.
  unit->setTint(eng::Color{1, 1, static_cast<float>(blue), 1});
  unit->setAlpha(1);
}

void GameScene::playJumpSound() {
  audio_->playJumpVoice();
}

}  // namespace game
