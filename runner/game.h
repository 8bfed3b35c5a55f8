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
#include "runner/guidance.h"
#include "runner/run_audio.h"
#include "runner/run_context.h"
#include "runner/run_lifecycle.h"
#include "runner/run_state.h"
#include "runner/world.h"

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

class GameScene : public eng::Scene, public RunnerBackKey, private RunHooks {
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
  Hero* hero() { return hero_.get(); }
  Hud& hud() { return *hud_; }
  RunAudio& audio() { return *audio_; }
  Guidance& guidance() { return *guidance_; }
  // True while the run loop is registered.
  bool isUpdateRegistered() const { return updateToken_ != 0; }

 private:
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
  double ballX() override;
  double ballY() override;
  void setBallX(double x) override;
  bool isMute() override;
  void logEvent(const std::string& name) override;
  void setWalkSpeed(double speed) override;
  void refereeWalk() override;
  void refereeChase() override;
  void startGameTracking() override;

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

  // The HUD, the audio and guidance, made at the scene's creation.
  void buildHudAudioAndGuidance();
  // The world's part of a guidance freeze.
  void freezeWorld();

  eng::App& app_;
  RunState state_;
  RunContext context_;
  World world_;
  RunLifecycle lifecycle_;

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
  eng::BodyPtr ballBody_, kickBody_, jumpLegBody_, heroBody_, groundBody_, refereeBody_;
  eng::DisplayObjectPtr heroSprite_;

  std::unique_ptr<Hud> hud_;
  std::unique_ptr<SoundOut> soundOut_;
  std::unique_ptr<RunAudio> audio_;
  std::unique_ptr<GuidanceScreen> guidanceScreen_;
  std::unique_ptr<Guidance> guidance_;

  FrameListenerToken updateToken_ = 0;
  eng::ListenerId contactListener_ = 0;
  eng::ListenerId touchListener_ = 0;
  eng::ListenerId systemListener_ = 0;
};

// The runner scene when it has been made, else null.
GameScene* gameScene(eng::App& app);

// Registers the scene "game".
void registerGameScene(eng::App& app);

}  // namespace game
