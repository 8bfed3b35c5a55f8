// The runner scene "game": made once per launch and never destroyed. Every show starts a run;
// the game-over overlay starts further runs in place through outerRestartGame. The scene builds
// the view and the bodies once and wires the run's rules (runner/run_lifecycle.h,
// runner/world.h) to them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/commonData.h"
#include "core/menu.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/physics/body.h"
#include "engine/scene/scene.h"
#include "runner/collisions.h"
#include "runner/continue_offer.h"
#include "runner/guidance.h"
#include "runner/kicks.h"
#include "runner/pickups.h"
#include "runner/run_audio.h"
#include "runner/run_context.h"
#include "runner/run_lifecycle.h"
#include "runner/run_state.h"
#include "runner/runner_hub.h"
#include "runner/spawner.h"
#include "runner/ultra_mode.h"
#include "runner/world.h"

namespace eng {
class Emitter;
}

namespace game {

class Hero;
class Chaser;
class Coach;
class Bubble;
class Comments;
class Reward;
class Hand;
class Hud;
class GuidanceScreen;
class SkeletalActor;
class FireGroup;
class ContinueDialog;

class GameScene : public eng::Scene,
                  public RunnerBackKey,
                  private RunHooks,
                  private KickView,
                  private SpawnView,
                  private CollisionView,
                  private PickupView,
                  private UltraView,
                  private ContinueView {
 public:
  explicit GameScene(eng::App& app);
  ~GameScene() override;

  void create(const eng::SceneEvent& e) override;
  void show(const eng::SceneEvent& e) override;
  void hide(const eng::SceneEvent& e) override;

  // The back key's question (see RunLifecycle::outerPauseGame).
  bool outerPauseGame() override;
  // A new run in place, without the starter voice.
  void outerRestartGame();
  // The coin counter shows the banked balance; the big coin burst plays at the left edge.
  void outerRefreshCoins();
  // The trophy burst at (x, y) in content units.
  void outerTrophieReward(double x, double y);
  // The pause screen's exit: the run's coins banked and saved (with a record), then the menu.
  void goBack();

  // The run's state and world, for the other runner files and the tests.
  RunState& runState() { return state_; }
  World& world() { return world_; }
  RunLifecycle& lifecycle() { return lifecycle_; }
  Kicks& kicks() { return kicks_; }
  Spawner& spawner() { return spawner_; }
  Collisions& collisions() { return collisions_; }
  Pickups& pickups() { return pickups_; }
  Hero* hero() { return hero_.get(); }
  Hud& hud() { return *hud_; }
  RunAudio& audio() { return *audio_; }
  Guidance& guidance() { return *guidance_; }
  UltraMode& ultraMode() { return ultra_; }
  ContinueOffer& continueOffer() { return continue_; }
  FireGroup& fireGroup() { return *fire_; }
  ContinueDialog& continueDialog() { return *continueDialog_; }
  // True while the run loop is registered.
  bool isUpdateRegistered() const { return updateToken_ != 0; }
  // Every body the scene made at its creation.
  std::vector<eng::BodyPtr> bodies() const;
  // An obstacle slot's (1 to 9) display object, which its body moves, and its figure (null for
  // the cone and the barrel).
  const eng::DisplayObject& obstacleObject(int slot) const {
    return *obstacleParts_[static_cast<std::size_t>(slot - 1)].object;
  }
  SkeletalActor* obstacleFigure(int slot) const {
    return obstacleParts_[static_cast<std::size_t>(slot - 1)].figure.get();
  }

 private:
  // Everything made at creation put into the view, in its drawing order
  // (runner/game_view.cpp).
  void buildView();
  void buildLayers(eng::Group& into, const LayerSet& set, const std::vector<LayerRow>& rows,
                   std::vector<eng::DisplayObjectPtr>& objects);
  // The bodies the scene makes at creation; create() puts their objects in the drawing order.
  void buildBodies();
  void onFrame();
  void drawWorld();
  void onCollision(const eng::ContactEvent& e);
  bool touched(const eng::TouchEvent& e);

  // ---- RunHooks the scene draws ----
  void hideRunStartHud() override;
  void setBallPicture() override;
  void startPhysics() override;
  void placeRunStartBodies() override;
  void showHeldRun() override;
  void startActors() override;
  void registerUpdate() override;
  void unregisterUpdate() override;
  double playResumeCountdown() override;
  void pauseWorld() override;
  void resumeWorld() override;
  void stopElements() override;
  void kidsFail() override;
  double ballX() override;
  double ballY() override;
  void setBallX(double x) override;
  bool isMute() override;
  bool isScreenDimmed() override;
  void logEvent(const std::string& name) override;
  void setWalkSpeed(double speed) override;
  void refereeWalk() override;
  void refereeChase() override;
  void startGameTracking() override;
  void endSwing() override;
  void heroStep() override;
  void reportChallenge(const std::string& name) override;
  void achivmentAlert(const std::string& name) override;
  nlohmann::json* gameData() override;

  // ---- KickView (runner/game_kicks.cpp) ----
  double now() override;
  void startKick(bool isLeft) override;
  void setKickAngle(double angle, bool isLeft) override;
  void cancelKick() override;
  double jump() override;
  double saltaJump() override;
  void walk() override;
  std::optional<eng::Point> head() override;
  std::optional<eng::Point> backShoe() override;
  std::optional<eng::Point> frontShoe() override;
  double ballVelocityY() override;
  void setBallVelocity(double vx, double vy) override;
  void setBallSpin(double spin) override;
  void followBall() override;
  void releaseWorld() override;
  void clearBand() override;
  void setKickSensor(bool sensor) override;
  void hideHands() override;
  void bubbleGood() override;
  void bubbleBad() override;
  void showReward() override;
  // The hero body and both kick colliders take their places from the kick rules.
  void placeKickBodies();
  // The perfect, bad and good-kick bursts, made once and stopped; each starts again where its
  // kick calls for it.
  void buildKickBursts();
  void kickBurst(bool perfect, double x, double y) override;
  void spreeBurst(int i) override;

  // ---- The spawner's side (runner/game_spawner.cpp) ----
  void buildPools();
  // Bodies and figures of both pools where their slots say.
  void drawPools();
  void spawnStep(double x) override;
  void obstacleStep() override;
  void pickupStep() override;
  void putPickupsAway() override;
  void putObstaclesAway() override;
  void setRunStartSpawnMarks(bool firstRun) override;
  void startObstacleFigure(int slot) override;
  void pauseObstacleFigure(int slot) override;
  void startPickupFigure(int slot) override;
  void pausePickupFigure(int slot) override;
  // Every figure of both pools stops its step (the scene is out of sight).
  void pausePoolFigures();

  // ---- RunHooks of the HUD, the audio and guidance ----
  void loadSkinVoices() override;
  void playStarterVoice() override;
  void hideWelcomeGroup() override;
  void showWelcomeDialog() override;
  void greyLetters() override;
  void hideFirePad() override;
  void hideFloatingScores() override;
  void showBallOverMarker() override;
  void showCollectCardsNotice() override;
  void hidePauseScreen() override;
  void showScoreboard() override;
  void showScore() override;
  void resetHandsAndPads(bool forceSwap) override;
  void pickMusic() override;
  void setCoinsCount() override;
  void showRecordCoins() override;
  void showPauseScreen(bool isMute) override;
  void hidePauseControls() override;
  void showPauseButton() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void pauseUltraSounds() override;

  // ---- KickView of the HUD, the audio and guidance ----
  std::optional<bool> guidedSide() override;
  bool openTimingTip() override;
  void showScore(double score) override;
  void showMultiplier(const std::string& text) override;
  void spreeUnit(int i, double blue) override;
  void playJumpSound() override;
  void playSound(RunSound sound) override;
  void playMultiplier(int unit) override;
  bool isFirePadShown() override;
  bool isInsideFirePad(double x, double y) override;
  void plainPads() override;
  void sideRings(const RingColor& color, double ringScale, double alpha, double circleScale,
                 bool left, bool right) override;
  void middleRing(double y, const RingColor& color, double scale, double alpha) override;
  void hideMiddleRing() override;
  bool middleRingDue(double ballVy) override;
  bool freezeBall(double ballY, double ballVy) override;
  void afterKick(bool ground, bool leftLeg) override;
  void floatingPoints(const std::string& text, KickRating rating, double x, double y,
                      const std::string& nextMultiplier) override;

  // ---- SpawnView of the HUD and guidance ----
  void showArrow(double x) override;
  void hideArrow() override;
  void kickOverLesson(int slot) override;
  void jumpOverLesson(int slot) override;
  void showPassPoints(int points) override;

  // ---- CollisionView and PickupView of the HUD, the audio and guidance ----
  void playGroundHit(double ballVy) override;
  void playFallVoice() override;
  void jumpOverHelp() override;
  void hideScoreboard() override;
  void showChallengeBanner(const std::string& name) override;
  void hideChallengeBanner() override;
  void colourLetter(char letter) override;
  void showFirePad() override;
  void goalBurst() override;

  // The HUD, the audio and guidance, made at the scene's creation.
  void buildHudAudioAndGuidance();
  // The world's part of a guidance freeze.
  void freezeWorld();

  // ---- CollisionView (runner/game_collisions.cpp) ----
  // The contact as the collision rules see it.
  Contact contactOf(const eng::ContactEvent& e) const;
  ContactSide sideOf(const eng::BodyPtr& body) const;
  void ballOutTest() override;
  void legContact(bool isJumpLeg) override;
  void groundBounceLook() override;
  void heroFall() override;
  void heroGameOver() override;
  void heroCaught() override;
  void refereeCatch() override;
  void markDead(int slot) override;
  void endShot() override;
  bool isGameCurrent() override;
  void handOff(const GameStats& stats, std::uint64_t run) override;
  void handleCoin(int slot) override;
  void handleGoal() override;

  // ---- PickupView (runner/game_collisions.cpp) ----
  void distanceRewards(int meters) override;
  int unlockChallenge(const std::string& name) override;
  void logScoredGoal() override;
  void collectFigure(int slot) override;
  void goalFigure() override;
  void goalBall(bool falling) override;

  // ---- Ultra mode, the booster effects and the continue offer (runner/game_ultra.cpp) ----
  // The dark layer, the glow, the booster effects group and the continue dialog.
  void buildUltraAndContinue();
  void setUpBooster() override;
  void enterUltraMode() override;
  void exitUltraMode() override;
  void pauseUltraTimer() override;
  void resumeUltraTimer() override;
  void hideContinueDialog() override;
  bool offerContinue() override;
  void fireShot() override;
  void ultraKick() override;
  // The booster effects follow the ball; the hue turn of `rgbGlow`.
  void followEffects();
  void showLook(const UltraLook& look) override;
  void showEffects() override;
  void hideEffects() override;
  void startEmitters() override;
  void praiseVoice() override;
  void startUltraSounds() override;
  void forgetUltraSounds() override;
  void clearSpree() override;
  void poolsChanged() override;
  bool ultraEndEndsRun() override;
  void stopGame() override;
  double showContinueDialog() override;
  void logEvent(const std::string& name, const eng::AnalyticsParams& params) override;
  int playerLevel() override;
  void goToGameOver() override;
  void readyColliders() override;
  void placeContinueBodies() override;
  void clearWorld() override;
  void markNextObstacle() override;
  void holdBall() override;

  eng::App& app_;
  RunState state_;
  RunContext context_;
  World world_;
  RunLifecycle lifecycle_;
  Kicks kicks_;
  Spawner spawner_;
  Collisions collisions_;
  Pickups pickups_;
  UltraMode ultra_;
  ContinueOffer continue_;

  std::unique_ptr<Hero> hero_;
  Chaser* chaser_ = nullptr;
  Coach* coach_ = nullptr;
  std::unique_ptr<Bubble> bubble_;
  std::unique_ptr<Comments> comments_;
  std::array<std::unique_ptr<Reward>, 3> rewards_;
  std::array<std::unique_ptr<Hand>, 2> hands_;

  std::vector<eng::DisplayObjectPtr> background_, foreground_;
  std::shared_ptr<eng::Group> tilesGroup_;
  std::array<std::shared_ptr<eng::Rect>, World::kTileCount> tiles_;
  std::array<std::shared_ptr<eng::Image>, World::kLineCount> lines_;
  std::shared_ptr<eng::Rect> band_;
  std::shared_ptr<eng::Image> shadow_;
  std::shared_ptr<eng::Image> ball_;
  std::shared_ptr<eng::Group> ballPicture_;
  std::shared_ptr<eng::Rect> kickCollider_, jumpLeg_, groundStrip_, refereeRect_;
  eng::BodyPtr ballBody_, kickBody_, jumpLegBody_, heroBody_, groundBody_, refereeBody_, fireBody_;
  eng::DisplayObjectPtr heroSprite_;

  std::shared_ptr<eng::Emitter> perfectBurst_, badBurst_, goodBurst_;

  std::unique_ptr<Hud> hud_;
  std::unique_ptr<SoundOut> soundOut_;
  std::unique_ptr<RunAudio> audio_;
  std::unique_ptr<GuidanceScreen> guidanceScreen_;
  std::unique_ptr<Guidance> guidance_;

  // One pool slot's display object, its body and its figure (none for the cone and barrel).
  struct PoolParts {
    eng::DisplayObjectPtr object;
    eng::BodyPtr body;
    std::unique_ptr<SkeletalActor> figure;
  };
  // The obstacles' bodies and figures; the pick-ups' invisible bodies and their figures.
  std::shared_ptr<eng::Group> obstacleGroup_, pickupBodyGroup_, pickupGroup_;
  std::array<PoolParts, OBSTACLE_COUNT> obstacleParts_;
  std::array<PoolParts, PICKUP_COUNT> pickupParts_;
  std::shared_ptr<eng::Rect> goalNet_;
  eng::BodyPtr goalNetBody_;

  std::unique_ptr<FireGroup> fire_;
  std::shared_ptr<eng::Rect> darkLayer_;
  std::shared_ptr<eng::Image> ultraGlow_;
  std::unique_ptr<ContinueDialog> continueDialog_;

  FrameListenerToken updateToken_ = 0;
  eng::ListenerId contactListener_ = 0;
  eng::ListenerId touchListener_ = 0;
  eng::ListenerId systemListener_ = 0;
  runner_hub::PauseResumeInstall pauseResume_;  // leaves the hub with the scene
};

// The runner scene when it has been made, else null.
GameScene* gameScene(eng::App& app);

// Registers the scene "game".
void registerGameScene(eng::App& app);

}  // namespace game
