// One seed of the soak: a data folder with starting records and stand-in settings drawn from the
// seed, the whole game launched headless on them (seed, virtual clock, wall clock, zone and
// locale fixed), the bot at the controls and the checks after every frame. A failure keeps the
// seed's folder with the bot's input script, the starting data and the replay command.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace soak {

struct SoakOptions {
  std::uint64_t seed = 1;
  int frames = 9000;
  bool metaLoop = false;
  // The seed's folder; emptied first, removed again when the seed passes.
  std::filesystem::path folder;
};

struct SoakResult {
  std::optional<std::string> failure;  // "frame 812: ..."
  std::string replay;                  // the shell command that replays the seed
  std::int64_t frames = 0;             // frames run
  int settledRuns = 0;
  int leakSamples = 0;
  std::array<int, 4> ratings{};  // the settled runs' ground kicks: perfect, good, early, late
};

// Runs one seed of the soak.
SoakResult runSoak(const SoakOptions& options);

// Plays a failed seed's script again in this process, from its folder's starting data and
// options, with the same checks; gives the first failure.
std::optional<std::string> replaySoak(const std::filesystem::path& folder);

// The data folder the printed replay command plays in: inside the seed's folder.
std::filesystem::path binaryReplayData(const std::filesystem::path& folder);

}  // namespace soak
