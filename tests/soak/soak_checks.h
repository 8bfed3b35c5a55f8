// The soak's invariants, checked after every frame through a test-only look at the hub, the
// runner scene and the saved files (the bot itself sees only the screen):
// - every frame: finite transforms and bodies, a finite `speed` from 0 to MAX_SPEED, exactly one
//   run-loop frame per frame while the loop is registered and none otherwise (paused included),
//   at most 9 obstacle slots and 15 pick-ups alive;
// - each settlement: a known finish reason (none only for the first run's ultra end), at most
//   one challenge completed in the run, the banked coins equal to the run's, `gamesCount` one
//   up, the kick ratings within `bounces`, `highScore` the best score seen, `totalCards` the size
//   of `cards`, nothing counted below 0;
// - across the screens: the coins and gems earned never shrink and grow only where something
//   pays, every owned and equipped id is in the catalog and owned, every card key is one of
//   the album's, each save's file decrypts to the record in memory, the owned-items record is
//   not written before a purchase, a claim or a Use; and after each return to the menu the counts
//   of timers, transitions, frame listeners and display objects are those of the first return with
//   the same scenes made.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "tests/soak/screen_view.h"

namespace soak {

// What the checks hear from the player: whether it has bought, claimed or equipped anything yet
// (the owned-items record may be written from then on), and whether it is resting on the menu, its
// hands off the screen.
struct BotSignals {
  bool boughtClaimedOrEquipped = false;
  bool restingOnMenu = false;
};

class SoakChecks {
 public:
  explicit SoakChecks(eng::App& app);
  ~SoakChecks();
  SoakChecks(const SoakChecks&) = delete;
  SoakChecks& operator=(const SoakChecks&) = delete;

  // Checks the frame that has just run, with what the screen shows after it.
  void afterFrame(const ScreenView& view, const BotSignals& bot);
  // The first broken invariant, "frame 812: ...".
  const std::optional<std::string>& failure() const { return failure_; }
  // Runs settled so far.
  int settledRuns() const { return settled_; }
  // The settled runs' ground kicks by rating: perfect, good, early, late.
  const std::array<int, 4>& ratings() const { return ratings_; }
  // Returns to the menu whose counts were compared with an earlier one's.
  int leakSamples() const { return leakSamples_; }

 private:
  void fail(const std::string& what);
  void runChecks();
  void recordChecks(const ScreenView& view);
  void settlementChecks(const nlohmann::json& gd);
  void catalogChecks(const nlohmann::json& gd);
  void saveChecks(const BotSignals& bot);
  void leakChecks(const ScreenView& view, const BotSignals& bot);

  eng::App& app_;
  eng::ListenerId stepHook_ = 0;
  eng::ListenerId reloadListener_ = 0;
  std::optional<std::string> failure_;

  // The run loop, as it stood when this frame's listeners were about to run.
  bool loopRegistered_ = false;
  bool pausedAtLoop_ = false;
  std::uint64_t updates_ = 0;
  bool runSeen_ = false;
  // The run under way: the games count at its start, ultra mode met.
  bool runActive_ = false;
  double runStartGames_ = 0;
  bool ultraSeen_ = false;

  // The records as they stood after the last frame.
  bool rebase_ = true;
  double games_ = 0, high_ = 0, coins_ = 0, earnedCoins_ = 0, earnedGems_ = 0;
  double bestScore_ = 0;  // the record's high score at its load, or a better run's since
  int settled_ = 0;
  std::array<int, 4> ratings_{};

  // The saved files last seen, by write time and size.
  struct FileMark {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool exists = false;
  };
  FileMark markOf(const char* name) const;
  FileMark gameFile_, shopFile_;
  bool shopFileAtStart_ = false;

  // The leak figures of the first return to the menu with each set of scenes made.
  struct Counts {
    std::size_t timers = 0, transitions = 0, listeners = 0, objects = 0;
    bool operator==(const Counts&) const = default;
  };
  static constexpr std::int64_t kSettleFrames = 240;
  std::string lastScene_;
  std::int64_t menuSince_ = -1;
  std::map<std::set<std::string>, Counts> baselines_;
  int leakSamples_ = 0;
};

}  // namespace soak
