// The life of a run: the scene's show and hide, the start of a run (`restartGame`), pause and
// resume with the resume countdown, the pause on suspend, the back key's question, the coins a
// pause-screen exit banks, the stop of a run and the per-frame loop. It works on the run state
// and asks the scene for everything drawn through RunHooks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/display/touch_event.h"
#include "runner/run_context.h"
#include "runner/run_state.h"
#include "runner/world.h"

namespace game {

// What a run start reads of the hub: the game record (null when none is loaded) and the
// equipped skin's skills and field.
struct RunStartInputs {
  nlohmann::json* gameData = nullptr;
  int skinSpeed = 0;
  int skinShoot = 0;
  std::string field;
};

// The level of an equipped field: "Glacier" 2, "Castle" 3, "Desert" 4, "EagleField" 5, any
// other id 1.
int getSelectedFieldIndex(std::string_view field);
// The goals a run allows for a skin's `shoot`: 3 above 8, 2 above 6, else 1.
int goalsAllowed(int shoot);

class RunLifecycle {
 public:
  RunLifecycle(RunState& state, World& world, const RunContext& context, RunHooks& hooks);

  // Show, phase "will": no run in play until the run start completes.
  void showWill();
  // Show, phase "did", before the handlers are registered: the per-show values start fresh.
  void showDid(bool isTutorial);
  // Show, phase "did", once the handlers are on: the starter voice and the run start.
  void startShownRun(const RunStartInputs& inputs);
  // Hide, phase "will": a run in play ends its segment and stops, without a continue offer or
  // the game-over overlay.
  void hideWill();

  // Starts a run, every step in its order; the last makes it active and registers the loop.
  void restartGame(const RunStartInputs& inputs);

  // The hub's `pauseGame`: acts for no event or an ended touch, and only in a run in play. A
  // paused run resumes after the praise words' countdown; a moving or held one pauses; a
  // frozen one (speed 0) stays as it is. Always false.
  bool pauseGame(const eng::TouchEvent* event);
  // The hub's `resumeGame`: the loop, the world and the music go on; the pause screen stays.
  void resumeGame();
  // The application is suspended: an unpaused run pauses.
  void onSuspend();
  // The back key's question: a run in play, not paused, with a ground kick pauses and answers
  // true; otherwise false (the key then goes to the menu without banking).
  bool outerPauseGame();
  // The pause screen's exit: with a record, the run's coins join its balance (once per run).
  // True when they did; the caller then saves the record.
  bool bankRunCoins(nlohmann::json* gameData);

  // The stop of a run: inactive, loop removed, world and actors stopped, points and metres
  // written whole into the run record.
  void stopGameElements();

  // One frame of the run loop.
  void update();
  // How many frames of the run loop have run since the app started (the soak counts them).
  std::uint64_t updateCount() const { return updates_; }

 private:
  void applyRecordRules(nlohmann::json& gameData);

  RunState& state_;
  World& world_;
  const RunContext& context_;
  RunHooks& hooks_;
  bool coinsBanked_ = false;
  std::uint64_t updates_ = 0;
};

}  // namespace game
