/*
 * Takes a run from start to stop by changing the shared run state and calling the hooks and the
 * world in a fixed order. A shown scene passes through showWill, showDid and startShownRun, which
 * leads to restartGame; from there update handles the frames until a pause or a stop takes the
 * loop off. The isGameActive and isGamePaused flags decide which calls act, and the segment number
 * cancels delayed steps left from an earlier run. bankRunCoins adds the coins of a run to the game
 * record at most once.
 */
#include "runner/run_lifecycle.h"

#include <cmath>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/util/json_util.h"
#include "runner/game_config.h"

namespace game {

int getSelectedFieldIndex(std::string_view field) {
  if (field == "Glacier") return 2;
  if (field == "Castle") return 3;
  if (field == "Desert") return 4;
  if (field == "EagleField") return 5;
  return 1;
}

int goalsAllowed(int shoot) {
  if (shoot > 8) return 3;
  if (shoot > 6) return 2;
  return 1;
}

RunLifecycle::RunLifecycle(RunState& state, World& world, const RunContext& context,
                           RunHooks& hooks)
    : state_(state), world_(world), context_(context), hooks_(hooks) {}

void RunLifecycle::showWill() {
  state_.gameStatus.isGameActive = false;
  hooks_.loadSkinVoices();
  hooks_.setUpBooster();
}

void RunLifecycle::showDid(bool isTutorial) {
  state_.ob.wasOnGround = true;
  state_.gameStatus.isTutorial = isTutorial;
  state_.ob.wasGameActive = false;
  hooks_.resetRunFunctions();
  state_.gameStatus.isGameActive = false;
}

void RunLifecycle::startShownRun(const RunStartInputs& inputs) {
  hooks_.playStarterVoice();
  restartGame(inputs);
}

void RunLifecycle::hideWill() {
  // stopGameElements clears isGameActive, so a second hide finds nothing in play and leaves the
  // segment number alone.
  if (!state_.gameStatus.isGameActive) return;
  state_.segment.next();
  stopGameElements();
}

void RunLifecycle::applyRecordRules(nlohmann::json& gameData) {
  GameStatus& s = state_.gameStatus;
  const double games = eng::readCount(gameData, "gamesCount");
  const double high = eng::readCount(gameData, "highScore");
  // The remainder tests below need an integer, so the count is read a second time as a whole
  // number.
  const auto g = eng::readWholeCount<std::int64_t>(gameData, "gamesCount");
  if (games < 3) {
    s.forceSwap = true;
    hooks_.showBallOverMarker();
  }
  // Holds for counts of 2, 9, 16 and so on, while the high score is under 3000.
  if (g % 7 == 2 && high < 3000) s.newbieHelp = true;
  // Unlike forceSwap and newbieHelp, which restartGame clears before calling here, canContinue is
  // not cleared by a new start.
  if (games > 10) s.canContinue = true;
  // Counts of 0, 20, 40 and so on clear the flag. This changes the caller's record in memory and
  // does not save it.
  if (g % 20 == 0 && high < 3000) gameData["tipCircleShown"] = false;
  if (games > 2 && !eng::readFlag(gameData, "collectCardsShowed")) hooks_.showCollectCardsNotice();
}

void RunLifecycle::restartGame(const RunStartInputs& in) {
  GameStatus& s = state_.gameStatus;
  RunValues& ob = state_.ob;
  // Comes first so that guarded steps made in an earlier run are already dead before any state is
  // reset.
  state_.segment.next();
  // Without a record the count is 0, so the spawn marks below are those of a first run, but the
  // welcome dialog stays away because it also needs the record.
  const double games = in.gameData ? eng::readCount(*in.gameData, "gamesCount") : 0;

  hooks_.hideWelcomeGroup();
  if (in.gameData && games == 0) hooks_.showWelcomeDialog();
  hooks_.hideContinueDialog();
  hooks_.greyLetters();
  hooks_.hideFirePad();
  setRunStartSpeeds(in.skinSpeed);
  ob.isGoalExists = goalsAllowed(in.skinShoot);
  hooks_.hideFloatingScores();
  s.obsCount = 0;
  // Cleared before applyRecordRules, which may set forceSwap and newbieHelp again for this run.
  s.forceSwap = false;
  s.newbieHelp = false;
  s.isUltraKick = false;
  if (in.gameData) {
    applyRecordRules(*in.gameData);
  } else {
    hooks_.logEvent("restartGame without gameData");
  }
  hooks_.hideRunStartHud();
  world_.clearBand();
  hooks_.setBallPicture();

  hooks_.hidePauseScreen();
  hooks_.showScoreboard();
  hooks_.startPhysics();
  ob.touchIDs.clear();
  s.isGamePaused = false;
  s.isConfirmationRequired = false;
  s.ignoreHeader = false;

  ob.score = 0;
  s.newScore = 0;
  s.level = getSelectedFieldIndex(in.field);
  s.inEvent = 0;
  ob.wasOnGround = true;
  ob.onGround = true;

  s.chaserLocation = -50;
  s.preventJump = true;
  hooks_.placeRunStartBodies();
  hooks_.putPickupsAway();
  hooks_.putObstaclesAway();
  // Tiles, speed lines, band and the level's layers; the lines are put away in the last steps
  // of the start, which the world does at once.
  world_.startRun();
  hooks_.setRunStartSpawnMarks(games == 0);
  // The new record and the cleared coinsBanked_ belong together: coins already paid are gone from
  // the count, and the ones gathered from here on can be banked.
  state_.gameStats = GameStats{};
  coinsBanked_ = false;
  hooks_.showScore();
  hooks_.startGameTracking();
  hooks_.resetHandsAndPads(s.forceSwap);
  hooks_.showHeldRun();
  hooks_.pickMusic();

  ob.refereeSpeed = REFEREE_START_SPEED;
  s.speed = START_SPEED;
  // The second stage starts 70 metres plus a draw after the first: draws of 40 and 10 give 120 and
  // 200. Spawner::checkEvent passes both to obstacleGap to choose the spacing of obstacles.
  s.firstStage = 80 + static_cast<int>(context_.inRange(1, 80));
  s.secondStage = s.firstStage + 70 + static_cast<int>(context_.inRange(1, 80));
  s.isStaticBall = true;
  ob.consecutivePerfects = 0;
  s.kicksMulti = 0;
  s.sreeCount = 0;

  hooks_.startActors();
  // No run is in play yet, so this reset never ends a first run.
  hooks_.exitUltraMode();
  hooks_.setCoinsCount();

  // Set only after the resets above, because pauseGame and hideWill act on this flag and must not
  // find a half-started run.
  s.isGameActive = true;
  hooks_.registerUpdate();
}

bool RunLifecycle::pauseGame(const eng::TouchEvent* event) {
  GameStatus& s = state_.gameStatus;
  if (event && event->phase != eng::TouchPhase::Ended) return false;
  if (!s.isGameActive) return false;
  if (s.isGamePaused) {
    // The countdown: the run stays paused until it has played.
    const double seconds = hooks_.playResumeCountdown();
    // The hook's seconds become milliseconds, so 3 gives 3000. The guard drops the resume if a
    // hide or a new start moves the segment on during the countdown.
    if (context_.after)
      context_.after(seconds * 1000, state_.segment.guard([this] { resumeGame(); }));
    hooks_.hidePauseControls();
  } else if (s.speed > 0) {
    hooks_.showPauseScreen(hooks_.isMute());
    hooks_.unregisterUpdate();
    hooks_.pauseWorld();
    hooks_.pauseMusic();
    state_.ob.touchIDs.clear();
    hooks_.endSwing();
    hooks_.pauseUltraTimer();
    hooks_.pauseUltraSounds();
    s.isGamePaused = true;
  }
  return false;
}

void RunLifecycle::resumeGame() {
  hooks_.registerUpdate();
  hooks_.resumeWorld();
  if (!hooks_.isMute()) hooks_.resumeMusic();
  hooks_.resumeUltraTimer();
  hooks_.showPauseButton();
  state_.gameStatus.isGamePaused = false;
}

void RunLifecycle::onSuspend() {
  // pauseGame works as a toggle, so calling it on a paused run would start the resume countdown.
  if (!state_.gameStatus.isGamePaused) pauseGame(nullptr);
}

bool RunLifecycle::outerPauseGame() {
  const GameStatus& s = state_.gameStatus;
  if (s.isGameActive && !s.isGamePaused && state_.gameStats.bounces > 0) {
    pauseGame(nullptr);
    return true;
  }
  return false;
}

bool RunLifecycle::bankRunCoins(nlohmann::json* gameData) {
  if (!gameData) return false;
  // The run's coins are paid once: a second press, before or after the scene has gone, finds
  // them banked until the next run start makes a new run record.
  if (coinsBanked_) return false;
  (*gameData)["coins"] = eng::readCount(*gameData, "coins") + state_.gameStats.coins;
  coinsBanked_ = true;
  return true;
}

void RunLifecycle::stopGameElements() {
  hooks_.setCoinsCount();
  state_.gameStatus.isGameActive = false;
  hooks_.unregisterUpdate();
  hooks_.stopElements();
  // Under the default rounding mode halves go to the even number: 2.5 becomes 2 and 3.5 becomes 4.
  state_.gameStats.gameScore = std::nearbyint(state_.gameStatus.newScore);
  state_.gameStats.meters = state_.ob.score;
}

void RunLifecycle::update() {
  // Counted before the early return, so frames with a held ball are included.
  ++updates_;
  GameStatus& s = state_.gameStatus;
  hooks_.heroStep();
  if (s.isStaticBall) return;
  world_.moveLines();
  world_.moveLayers();
  double ballX = hooks_.ballX();
  const double before = ballX;
  world_.groundStep(ballX, hooks_.ballY());
  // The world works on a local value, and the ball is moved only when groundStep has changed it.
  if (ballX != before) hooks_.setBallX(ballX);
  hooks_.obstacleStep();
  hooks_.pickupStep();
  if (s.isGameActive) world_.refereeStep();
  hooks_.ballOutTest();
  // The kids react once, on the first frame after the run stopped being active.
  if (!s.isGameActive && state_.ob.wasGameActive) hooks_.kidsFail();
  // Updated last, so a run stopped by a step of this same frame still gets its reaction above: the
  // flag holds true from the frame before while isGameActive is already false.
  state_.ob.wasGameActive = s.isGameActive;
}

}  // namespace game
