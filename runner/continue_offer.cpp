/*
 * Decides after a stop whether the player may go on, and carries out the answer. decide draws a
 * number and, if the rules allow, offer shows the dialog and starts a time-out as long as its
 * countdown. The offer then ends by decline, accept, drop or the time-out, and each clears
 * offered_, so a late button press does nothing. The chance kept in the game record moves with
 * offers and acceptances and so shapes later decisions.
 */
#include "runner/continue_offer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/util/json_util.h"
#include "engine/util/number_text.h"

namespace game {
namespace {

// More than this many of the last scores must be reached.
constexpr int kScoresToBeat = 5;

// Reads the default for a record without a chance but does not write it.
double continueProb(const nlohmann::json& gameData) {
  return gameData.contains("continueProb") ? eng::readCount(gameData, "continueProb")
                                           : CONTINUE_PROB_DEFAULT;
}

}  // namespace

// Entries that are not numbers are skipped and equal scores count as reached. At least six must be
// reached, so a missing or short list gives no offer. With eight reached and a chance of 7, a draw
// of 7 offers and a draw of 8 does not.
bool offersContinue(nlohmann::json* gameData, bool canContinue, double newScore, std::int64_t r) {
  if (!gameData || !canContinue) return false;
  int reached = 0;
  if (auto scores = gameData->find("lastScores"); scores != gameData->end() && scores->is_array()) {
    for (const nlohmann::json& score : *scores) {
      if (score.is_number() && score.get<double>() <= newScore) ++reached;
    }
  }
  if (!gameData->contains("continueProb")) (*gameData)["continueProb"] = CONTINUE_PROB_DEFAULT;
  return reached > kScoresToBeat && static_cast<double>(r) <= continueProb(*gameData);
}

// The average divides by at least 1, so a record with no games counted gives the total score
// itself and no division by zero.
eng::AnalyticsParams offeredParams(const nlohmann::json& gameData, double gameScore) {
  const double games = eng::readCount(gameData, "gamesCount");
  return {{"highScore", eng::numberText(eng::readCount(gameData, "highScore"))},
          {"gameScore", eng::numberText(gameScore)},
          {"gamesCount", eng::numberText(games)},
          {"avarageScore",
           eng::numberText(eng::readCount(gameData, "totalScore") / std::max(games, 1.0))}};
}

eng::AnalyticsParams declinedParams(const nlohmann::json& gameData, double gameScore,
                                    int playerLevel) {
  // Adds what is held to what was spent: 30 coins left and 70 used give 100.
  const auto sum = [&gameData](const char* a, const char* b) {
    return eng::numberText(eng::readCount(gameData, a) + eng::readCount(gameData, b));
  };
  return {{"gamesCount", eng::numberText(eng::readCount(gameData, "gamesCount"))},
          {"highScore", eng::numberText(eng::readCount(gameData, "highScore"))},
          {"gameScore", eng::numberText(gameScore)},
          {"totalCoins", sum("coins", "usedcoins")},
          {"totalGems", sum("gems", "usedgems")},
          {"playerLevel", eng::numberText(playerLevel)}};
}

ContinueOffer::ContinueOffer(RunState& state, const RunContext& context, RunHooks& hooks,
                             ContinueView& view)
    : state_(state), context_(context), hooks_(hooks), view_(view) {}

bool ContinueOffer::decide() {
  // The draw comes first, whatever follows, so the runs after it draw the same numbers.
  const std::int64_t r = context_.inRange ? context_.inRange(1, 10) : 10;
  nlohmann::json* record = hooks_.gameData();
  if (!offersContinue(record, state_.gameStatus.canContinue, state_.gameStatus.newScore, r)) {
    return false;
  }
  // The record cannot be null here, as offersContinue refuses a null one.
  offer(*record);
  return true;
}

void ContinueOffer::offer(nlohmann::json& gameData) {
  offered_ = true;
  const double ms = view_.showContinueDialog();
  // The time-out belongs to this offer: a later run start leaves it nothing to do.
  state_.gameStatus.continueHandle = context_.after(ms, state_.segment.guard([this] {
    // This timer has already fired, so its handle is cleared and a later cancelTimeOut finds
    // nothing to cancel.
    state_.gameStatus.continueHandle = 0;
    offered_ = false;
    view_.goToGameOver();
  }));
  // An offer lowers 7 to 6, and accepting it brings back 7. At the floor 3 stays 3, so an
  // acceptance there leads to 4.
  gameData["continueProb"] = std::max<double>(continueProb(gameData) - 1, CONTINUE_PROB_FLOOR);
  view_.logEvent("continueGame offered", offeredParams(gameData, state_.gameStatus.newScore));
}

void ContinueOffer::cancelTimeOut() {
  // A reference into the run state, so the last line clears the stored handle itself. Zero means
  // no time-out is pending.
  eng::TimerId& handle = state_.gameStatus.continueHandle;
  if (handle && context_.cancel) context_.cancel(handle);
  handle = 0;
}

void ContinueOffer::drop() {
  offered_ = false;
  cancelTimeOut();
}

void ContinueOffer::decline() {
  if (!offered_) return;
  // The time-out is cancelled before the hand-off below, so it cannot cause a second one. Without
  // a record only the event is left out.
  drop();
  if (const nlohmann::json* record = hooks_.gameData()) {
    view_.logEvent("continue offer declined",
                   declinedParams(*record, state_.gameStatus.newScore, view_.playerLevel()));
  }
  view_.goToGameOver();
}

void ContinueOffer::accept() {
  if (!offered_) return;
  GameStatus& s = state_.gameStatus;
  RunValues& ob = state_.ob;
  // Starts a new segment, so callbacks guarded for the stopped part of the run, such as a delayed
  // stop, no longer act on the continued one.
  state_.segment.next();

  // 1, 2.
  drop();
  if (nlohmann::json* record = hooks_.gameData()) {
    (*record)["continueProb"] = continueProb(*record) + 1;
  }
  view_.hideContinueDialog();
  hooks_.hideFloatingScores();

  // 3.
  view_.readyColliders();
  hooks_.startPhysics();
  ob.touchIDs.clear();
  s.isGameActive = true;
  s.isGamePaused = false;
  s.isConfirmationRequired = false;
  // While this stays false offersContinue refuses, so the continued run gets no further offer at
  // its next stop.
  s.canContinue = false;
  s.ignoreHeader = false;
  s.isUltraKick = false;
  s.inEvent = 0;
  ob.wasOnGround = true;

  // 4, 5: the referee starts 200 units back.
  ob.onGround = true;
  s.chaserLocation = -200;
  s.preventJump = true;
  view_.placeContinueBodies();

  // 6 to 10.
  view_.clearWorld();
  view_.markNextObstacle();
  view_.holdBall();
  hooks_.pickMusic();
  s.isStaticBall = true;

  // 11 to 13: with the run active again, the reset of ultra mode cannot end it.
  hooks_.startActors();
  hooks_.exitUltraMode();
  // Comes last, once the state, the bodies and the world are ready to go on.
  hooks_.registerUpdate();
}

}  // namespace game
