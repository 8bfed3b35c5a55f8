// The runner's hand-off to the game-over overlay "gameOver". When a run has ended the runner
// asks the overlay scene (when the scene manager has one) whether its view still exists: if so
// it hands the new run record to the live overlay, else it shows the overlay anew with the
// record as the parameter `results`. The overlay (meta/) implements this; the runner only knows
// this interface.
#pragma once

#include <cstdint>

#include "runner/run_state.h"

namespace game {

// The overlay's scene name and the names of its show parameters: `results` holds a GameStats,
// `run` (optional) the run segment number the record was made in.
inline constexpr char GAME_OVER_SCENE[] = "gameOver";
inline constexpr char GAME_OVER_RESULTS[] = "results";
inline constexpr char GAME_OVER_RUN[] = "run";

class GameOverLink {
 public:
  virtual ~GameOverLink() = default;
  // True while the overlay's view exists (it is shown, perhaps fully transparent after Play).
  virtual bool isViewExists() const = 0;
  // Settles a new run record on the live overlay and fades the overlay in. `run` is the run
  // segment number at the end of that run: a record already settled under the same number is
  // not banked again.
  virtual void outerRefreshResults(const GameStats& gameResult, std::uint64_t run) = 0;
};

}  // namespace game
