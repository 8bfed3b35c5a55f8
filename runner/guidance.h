// First-run guidance: the welcome dialog of the first run, the collect-cards notice, the
// kick-over and jump-over lessons, the timing tip, the ball freezes and tapping hands of runs 1
// to 3, the first run's free perfect kicks and its end, and the middle timing ring. The rules
// live here over the run state and the game record; what they show goes through GuidanceView.
//
// The games count G is the record's `gamesCount` at the run's start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "runner/run_context.h"
#include "runner/run_state.h"

namespace game {

enum class Side { Left, Right };
enum class TipPicture { KickOver, JumpOver, CollectCards, TipCircle };

// What guidance shows and asks of the scene: the tip panel, the hands, the ball-over marker, the
// frozen world and the run's pause. The scene's GuidanceScreen draws it; tests record it.
class GuidanceView {
 public:
  virtual ~GuidanceView() = default;

  // ---- The tip panel ----
  // An opening: the OK button, the quit button, the pictures and both texts hidden; the
  // message pop-up plays.
  virtual void resetPanel() = 0;
  virtual void showPanel() = 0;
  // OK: the pop-up stops, the panel and the welcome group hide.
  virtual void closePanel() = 0;
  // Hidden at each run start (the panel, with the welcome group).
  virtual void hidePanel() = 0;
  virtual void hideWelcomeGroup() = 0;
  virtual void setBody(const std::string& text) = 0;
  virtual void showBody() = 0;
  virtual void showHeader() = 0;
  virtual void showPicture(TipPicture picture) = 0;
  virtual void showOk(const std::string& label) = 0;
  // The welcome dialog's link, logo and quit button, made at its first opening only.
  virtual void makeWelcome() = 0;
  virtual void showWelcomeGroup() = 0;
  // The quit button and its icon.
  virtual void showQuit() = 0;

  // ---- Hands and marker ----
  // A hand started (its animation registered), not yet shown.
  virtual void startHand(Side side) = 0;
  // A hand tapping its pad, shown.
  virtual void showHand(Side side) = 0;
  virtual void hideHands() = 0;
  virtual void playMarker(double scale, double x, double y) = 0;
  virtual void hideMarker() = 0;

  // ---- The world and the run ----
  // The swing in progress ends; the hero cancels it and stands; the referee and the coach
  // stand; the kick collider turns solid; the ball is frozen where it is (no spin, no velocity,
  // no gravity, continuous collision, awake).
  virtual void freezeWorld() = 0;
  virtual void moveBall(double x, double y) = 0;
  // The pad rings drawn in their best state (the frozen ball's timing aid).
  virtual void showPerfectRings() = 0;
  // The pause button, the pause screen and the mute buttons hidden.
  virtual void hidePauseControls() = 0;
  virtual void pauseGame() = 0;
  virtual void resumeGame() = 0;
  virtual void logEvent(const std::string& name) = 0;
  virtual std::string translate(const std::string& key) = 0;
};

// The welcome dialog's body text, as it stands.
inline constexpr const char* kWelcomeBody =
    "Before you start, please read and accept our updated terms of service and privacy policy. "
    "\n Thanks again and good luck in our game!";

// ---- The rules' tests, pure ----
// The ball freezes at y within 10 of 220, falling or standing, in runs 1 to 3: in the first run
// before its 8th ground kick, in the next two before their 4th.
bool ballFreezeDue(double games, int groundKicks, double ballY, double ballVy);
// The kick-over lesson's window: a kid's x above 260 and below 300.
bool kickOverDue(double kidX);
// The jump-over lesson's window: a cone's, barrel's or flying obstacle's x above 200, below 220.
bool jumpOverDue(double obstacleX);
// The jump-over help: the record's and the run's jumps together below 4, G above 10.
bool jumpOverHelpDue(double jumps, double games);
// The timing tip: an early ground kick (r below 10) in a run after the first, below 15 metres,
// while the record's `tipCircleShown` is not set.
bool timingTipDue(const nlohmann::json* gameData, double games, int meters, double rating);
// The first run's kicks, counted after the kick's own count: up to the eighth ground kick every
// kick is perfect.
bool firstRunKickIsFree(int groundKicks);
// The first run's touches wait while the ball moves until its fourth ground kick (the kicks come
// at the freezes).
bool firstRunTouchWaits(bool isStaticBall, int groundKicks);
// The first run's first three ground kicks take the side its hands show.
bool firstRunSideGuided(int groundKicks);

class Guidance {
 public:
  Guidance(RunState& state, const RunContext& context, GuidanceView& view);

  // ---- The run start ----
  // First step: G is read from the record (none: no guidance), the welcome group hides, and
  // every panel step still pending belongs to the run before.
  void onRunStart(const nlohmann::json* gameData);
  void showWelcomeDialog();
  // G above 2, the notice not yet shown.
  void showCollectCardsNotice(nlohmann::json& gameData);
  // The scene is left: a panel still open closes with it (its pop-up stops stepping) and the
  // steps of an opening still pending do nothing.
  void onSceneHide();
  // forceSwap: the marker at (257, 159), scale 0.7.
  void showBallOverMarker();
  // Both hands hidden; with forceSwap the left hand taps the left pad.
  void resetHands(bool forceSwap);

  // ---- The panel's buttons ----
  void pressOk();

  // ---- Tests placed in the other steps ----
  // The obstacle step, for each live kid; true when the lesson opened.
  bool onKid(nlohmann::json& gameData, double kidX);
  // The obstacle step, for each live cone, barrel and flying obstacle.
  bool onHardObstacle(nlohmann::json& gameData, double obstacleX);
  // The contacts with the cone, barrel or flying obstacle that end a run.
  void onHardHit(nlohmann::json& gameData, double recordJumps);
  // The hero step, while the world moves: true when the ball froze (the world stops).
  bool onHeroStep(double ballY, double ballVy);
  // The middle timing ring shows on the falling ball while the run is armed for it and its
  // points are below 3000.
  bool middleRingDue(double ballVy) const;
  // The touch handler's first test: false when every touch is ignored (the first run between
  // its freezes, a lesson waiting for OK).
  bool touchesCount() const;
  // A one-finger touch on this side may start a swing (the first run's first 3 ground kicks
  // kick only on a side whose hand shows).
  bool swingAllowed(Side side) const;
  // A swing or a jump: both hands paused and hidden.
  void onSwingOrJump();
  // The kick, once the ground kick is counted: true when it opened the timing tip and the kick
  // ends there.
  bool onEarlyKick(nlohmann::json* gameData, double rating);
  // A kick in the first run before the ninth ground kick counts as perfect.
  bool kickCountsPerfect() const;
  // After a kick's points: the first run's log, the points reset at nine, the next hand.
  void afterKick(bool groundKick, bool leftLeg);
  // The kick that released a held or frozen ball.
  void onRelease();
  // The first run ends when its first ultra mode ends in play.
  bool ultraEndEndsRun() const;

  // ---- State, for the scene and the tests ----
  double games() const { return games_; }
  // The run started with a record whose games count is 0.
  bool isFirstRun() const { return hasRecord_ && games_ == 0; }
  bool handShown(Side side) const { return side == Side::Left ? leftHand_ : rightHand_; }

 private:
  // The panel's common opening: the panel shows after 100 ms, `content` runs after 1500 and
  // `ok` after 2500. These steps act only while the opening is still the newest.
  void openPanel(std::function<void()> content, std::function<void()> ok);
  // The OK button with the translation of "OK".
  std::function<void()> plainOk();
  // The world stops and the ball freezes (lessons and ball freezes alike).
  void stopWorld();
  void lessonFreeze();
  void tapHand(Side side);

  RunState& state_;
  const RunContext& context_;
  GuidanceView& view_;
  double games_ = 0;
  bool hasRecord_ = false;
  bool leftHand_ = false, rightHand_ = false;
  bool welcomeMade_ = false;
  // The newest opening; grows with every opening and run start.
  std::shared_ptr<std::uint64_t> opening_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace game
