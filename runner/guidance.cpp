/*
 * Decides when a new player's run is frozen, which tip opens and which touches count, and acts on
 * it through the view. The pure tests take plain numbers; the methods feed them counts from the
 * run state and the games record, then set status flags that the touch and step rules read back.
 * Tip panels open in delayed steps tied to a shared counter, so a newer opening, a run start or
 * leaving the scene cancels those still pending. onRunStart has to come first in a run, because
 * the games count it reads selects the rules that apply.
 */
#include "runner/guidance.h"

#include <nlohmann/json.hpp>

#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "runner/game_config.h"

namespace game {
namespace {

// All three delays count from the opening and do not follow one another: the content comes 1400 ms
// after the panel, and OK 1000 ms after the content. Their order must be kept, or OK could be
// pressed before the tip is seen.
constexpr double kPanelShowMs = 100;
constexpr double kPanelContentMs = 1500;
constexpr double kPanelOkMs = 2500;
constexpr double kHandDelayMs = 500;
constexpr double kFreezeY = 220;
constexpr double kKickHeightY = 240;
constexpr double kOverHeadY = 120;
constexpr double kMarkerScale = 0.7;
constexpr double kMarkerX = 257, kMarkerY = 159;
// The first run counts its kicks as perfect up to the eighth ground kick; at nine the points
// start again from 0.
constexpr int kFreePerfects = 8;
// Shared by the freezes of the second and third runs, the first run's waiting touches, the freeze
// marker and the next-kick hand; changing it moves all of them together.
constexpr int kGuidedKicks = 4;
// The hands show the side to kick for the first three ground kicks.
constexpr int kHandKicks = 3;

}  // namespace

bool ballFreezeDue(double games, int groundKicks, double ballY, double ballVy) {
  if (games >= 3 || ballVy < 0) return false;
  // Both edges are excluded: 211 and 229 freeze the ball, 210 and 230 do not.
  if (ballY <= kFreezeY - 10 || ballY >= kFreezeY + 10) return false;
  // The count here is of kicks already made. In the first run 7 still freezes, for the eighth
  // kick, and 8 does not; with games at 1 or 2, 3 freezes and 4 does not.
  return (games == 0 && groundKicks < kFreePerfects) || groundKicks < kGuidedKicks;
}

bool firstRunKickIsFree(int groundKicks) {
  // Read after the kick has been counted, hence the inclusive test, where the freeze test above,
  // read before the kick, uses a strict one. Both end at the eighth kick.
  return groundKicks <= kFreePerfects;
}

bool firstRunTouchWaits(bool isStaticBall, int groundKicks) {
  return !isStaticBall && groundKicks < kGuidedKicks;
}

bool firstRunSideGuided(int groundKicks) {
  return groundKicks < kHandKicks;
}

bool kickOverDue(double kidX) {
  return kidX > 260 && kidX < 300;
}

bool jumpOverDue(double obstacleX) {
  return obstacleX > 200 && obstacleX < 220;
}

bool jumpOverHelpDue(double jumps, double games) {
  return jumps < 4 && games > 10;
}

bool timingTipDue(const nlohmann::json* gameData, double games, int meters, double rating) {
  // The null test must stay ahead of the flag, which is read through the pointer. It also lets
  // onEarlyKick write to the record once this returns true.
  if (!gameData || rating >= 10) return false;
  return !eng::readFlag(*gameData, "tipCircleShown") && games > 0 && meters < 15;
}

// The three references are kept, not copied, so the state, the context and the view must outlive
// this object.
Guidance::Guidance(RunState& state, const RunContext& context, GuidanceView& view)
    : state_(state), context_(context), view_(view) {}

void Guidance::openPanel(std::function<void()> content, std::function<void()> ok) {
  const std::uint64_t mine = ++*opening_;
  view_.resetPanel();
  const auto step = [this, mine](double ms, std::function<void()> fn) {
    if (!context_.after) return;
    // The step holds the counter weakly. If the guidance is destroyed first, the lock yields
    // nothing and fn, which captures this, is never run. If opening 5 is followed by opening 6,
    // the steps numbered 5 no longer match and do nothing.
    std::weak_ptr<std::uint64_t> newest = opening_;
    context_.after(ms, [newest, mine, fn = std::move(fn)] {
      const auto number = newest.lock();
      if (number && *number == mine) fn();
    });
  };
  step(kPanelShowMs, [this] { view_.showPanel(); });
  step(kPanelContentMs, std::move(content));
  step(kPanelOkMs, std::move(ok));
}

std::function<void()> Guidance::plainOk() {
  return [this] { view_.showOk(view_.translate("OK")); };
}

void Guidance::onRunStart(const nlohmann::json* gameData) {
  // Kept apart from the count, since a missing record also gives 0 games and would otherwise pass
  // for a first run.
  hasRecord_ = gameData != nullptr;
  games_ = gameData ? eng::readCount(*gameData, "gamesCount") : 0;
  ++*opening_;
  view_.hideWelcomeGroup();
}

void Guidance::showWelcomeDialog() {
  openPanel(
      [this] {
        view_.showBody();
        view_.showWelcomeGroup();
      },
      [this] {
        view_.showOk("I ACCEPT");
        view_.showQuit();
      });
  // Set after openPanel, whose reset hides the texts; the body is filled now and appears with the
  // content step.
  view_.setBody(kWelcomeBody);
  view_.hidePauseControls();
  // Made once: a first run started again stacks no copies.
  if (!welcomeMade_) view_.makeWelcome();
  welcomeMade_ = true;
}

void Guidance::showCollectCardsNotice(nlohmann::json& gameData) {
  openPanel([this] { view_.showPicture(TipPicture::CollectCards); }, plainOk());
  gameData["collectCardsShowed"] = true;
}

void Guidance::onSceneHide() {
  // Without this a pending step could show the panel again after it has been closed.
  ++*opening_;
  view_.closePanel();
}

void Guidance::showBallOverMarker() {
  view_.playMarker(kMarkerScale, kMarkerX, kMarkerY);
}

void Guidance::resetHands(bool forceSwap) {
  view_.hideHands();
  leftHand_ = rightHand_ = false;
  if (forceSwap) tapHand(Side::Left);
}

void Guidance::tapHand(Side side) {
  view_.startHand(side);
  view_.showHand(side);
  (side == Side::Left ? leftHand_ : rightHand_) = true;
}

void Guidance::pressOk() {
  view_.closePanel();
  // Lets touches count again. A lesson freezes the world without pausing the run, so OK alone does
  // not set it moving; only a run marked as paused is resumed below.
  state_.gameStatus.isConfirmationRequired = false;
  if (state_.gameStatus.isGamePaused) {
    // A run paused under the panel (the timing tip, or a suspend) goes on at once.
    view_.hidePauseControls();
    view_.resumeGame();
  }
}

void Guidance::stopWorld() {
  GameStatus& s = state_.gameStatus;
  s.speed = 0;
  state_.ob.refereeSpeed = 0;
  state_.ob.touchIDs.clear();
  // Marks the ball as held: onHeroStep then does not freeze it again on the next step, and a
  // first-run touch, ignored while the ball moves, is let through.
  s.isStaticBall = true;
  view_.freezeWorld();
}

void Guidance::lessonFreeze() {
  state_.gameStatus.isConfirmationRequired = true;
  // The referee keeps his speed of 0: he grows faster again only step by step, so after a
  // freeze he stays behind for a long stretch.
  stopWorld();
}

bool Guidance::onKid(nlohmann::json& gameData, double kidX) {
  if (!state_.gameStatus.isGameActive || eng::readFlag(gameData, "kickOverShowed")) return false;
  if (!kickOverDue(kidX)) return false;
  lessonFreeze();
  openPanel(
      [this] {
        view_.showPicture(TipPicture::KickOver);
        view_.logEvent("Kick Over Showed");
      },
      plainOk());
  // Set at the opening, not when the picture appears: the stopped kid may still stand inside the
  // window on the next step and would open the lesson again.
  gameData["kickOverShowed"] = true;
  tapHand(Side::Left);
  // Follows the freeze, which holds the ball where it was. With jumps barred, a kick is the way to
  // answer the lesson.
  view_.moveBall(BALL_X, kKickHeightY);
  state_.gameStatus.preventJump = true;
  return true;
}

bool Guidance::onHardObstacle(nlohmann::json& gameData, double obstacleX) {
  if (!state_.gameStatus.isGameActive || eng::readFlag(gameData, "jumpOverShowed")) return false;
  if (!jumpOverDue(obstacleX)) return false;
  lessonFreeze();
  openPanel(
      [this] {
        view_.showPicture(TipPicture::JumpOver);
        tapHand(Side::Left);
        tapHand(Side::Right);
        view_.logEvent("Jump Over Showed");
      },
      plainOk());
  gameData["jumpOverShowed"] = true;
  // The ball waits above the hero's head: only a jump's header reaches it.
  view_.moveBall(BALL_X, kOverHeadY);
  state_.gameStatus.preventKick = true;
  // Only starts the animations; the content step shows both hands and sets their flags, so
  // handShown stays false until then.
  view_.startHand(Side::Left);
  view_.startHand(Side::Right);
  return true;
}

void Guidance::onHardHit(nlohmann::json& gameData, double recordJumps) {
  if (!jumpOverHelpDue(recordJumps + state_.gameStats.jumps, games_)) return;
  // Clears the flag so that the lesson can open again. With 11 games, 2 recorded jumps and 1 in
  // this run, the sum of 3 is below 4 and the help is due.
  gameData["jumpOverShowed"] = false;
  view_.logEvent("Jump Over help");
}

bool Guidance::onHeroStep(double ballY, double ballVy) {
  const GameStatus& s = state_.gameStatus;
  if (s.isStaticBall || !s.forceSwap) return false;
  const int kicks = state_.gameStats.bounces;
  if (!ballFreezeDue(games_, kicks, ballY, ballVy)) return false;
  state_.gameStatus.preventJump = true;
  stopWorld();
  if (kicks < kGuidedKicks) {
    // The marker points where the next kick meets the ball, by the leg that kicked last.
    if (s.isPrevLeft) {
      view_.playMarker(0.3, 213, ballY - 35);
    } else {
      view_.playMarker(kMarkerScale, kMarkerX, ballY - 80);
    }
  }
  view_.showPerfectRings();
  return true;
}

bool Guidance::middleRingDue(double ballVy) const {
  const GameStatus& s = state_.gameStatus;
  return s.newbieHelp && s.newScore < 3000 && ballVy >= 0;
}

bool Guidance::touchesCount() const {
  const GameStatus& s = state_.gameStatus;
  if (s.isConfirmationRequired) return false;
  // The first run kicks only at its freezes until its fourth ground kick.
  return !(isFirstRun() && firstRunTouchWaits(s.isStaticBall, state_.gameStats.bounces));
}

bool Guidance::swingAllowed(Side side) const {
  if (!isFirstRun() || !firstRunSideGuided(state_.gameStats.bounces)) return true;
  // A hand that is started but not yet shown does not open its side, so a swing there waits for
  // the hand's delay to pass.
  return handShown(side);
}

void Guidance::onSwingOrJump() {
  view_.hideHands();
  leftHand_ = rightHand_ = false;
}

bool Guidance::onEarlyKick(nlohmann::json* gameData, double rating) {
  if (!timingTipDue(gameData, games_, state_.ob.score, rating)) return false;
  (*gameData)["tipCircleShown"] = true;
  openPanel(
      [this] {
        view_.showPicture(TipPicture::TipCircle);
        view_.showHeader();
        view_.showBody();
      },
      plainOk());
  view_.hideWelcomeGroup();
  view_.setBody(view_.translate("TimingTip"));
  view_.pauseGame();
  view_.hidePauseControls();
  return true;
}

bool Guidance::kickCountsPerfect() const {
  return isFirstRun() && firstRunKickIsFree(state_.gameStats.bounces);
}

void Guidance::afterKick(bool groundKick, bool leftLeg) {
  const int kicks = state_.gameStats.bounces;
  if (isFirstRun()) {
    if (groundKick && kicks <= kFreePerfects) {
      view_.logEvent("tutorial kick " + eng::numberText(kicks));
    }
    if (kicks == kFreePerfects + 1) state_.gameStatus.newScore = 0;
  }
  if (state_.gameStatus.forceSwap && kicks < kGuidedKicks) {
    // The guided kicks alternate legs: after a left kick the right hand is started at once and
    // shown 500 ms later, when its flag is set as well.
    const Side other = leftLeg ? Side::Right : Side::Left;
    view_.startHand(other);
    if (context_.after) {
      context_.after(kHandDelayMs, state_.segment.guard([this, other] {
        view_.showHand(other);
        (other == Side::Left ? leftHand_ : rightHand_) = true;
      }));
    }
  }
}

void Guidance::onRelease() {
  if (state_.gameStatus.forceSwap) view_.hideMarker();
}

bool Guidance::ultraEndEndsRun() const {
  // Asks for an active run too, so an ultra mode that finishes after play has stopped does not ask
  // for another end.
  return isFirstRun() && state_.gameStatus.isGameActive;
}

}  // namespace game
