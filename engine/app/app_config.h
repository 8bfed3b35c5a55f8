// The desktop run options of the game binary, parsed from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The largest window side, in pixels: a surface past it takes gigabytes for nothing.
inline constexpr int maxWindowSide = 8192;
// The last wall-clock start --time takes: 9999-12-31 23:59:59 UTC. Counted in milliseconds and
// broken into calendar dates, every later moment of a run stays well inside the clock's numbers.
inline constexpr std::int64_t maxTimeEpoch = 253402300799;

// How one run of the app is set up. Every field has the default a player gets by starting the
// game with no options; tests fill it in directly.
struct AppConfig {
  bool headless = false;
  int frames = -1;      // run this many frames then exit 0; -1 runs until the app leaves
  std::string dataDir;  // empty: $XDG_DATA_HOME/zuno (or ~/.local/share/zuno)
  int windowWidth = 1136;
  int windowHeight = 640;
  std::string platform = "android";       // "android" or "ios"
  std::optional<std::uint64_t> seed;      // absent: seeded from the clock
  std::string captureFile;                // PNG of the last frame, written at exit
  std::string scriptFile;                 // input script driving the run
  std::optional<std::int64_t> timeEpoch;  // wall clock start, seconds since 1970
  std::string timeZone;                   // e.g. "Europe/Rome"; empty: the environment's
  std::string locale;                     // e.g. "he_IL"; empty: the environment's
  bool renderHeadless = true;             // headless: draw every frame (captures always draw)
};

// What parsing a command line gave: a config, or the text to print and the exit code.
struct ParsedOptions {
  std::optional<AppConfig> config;
  std::string message;  // error line or help text
  int exitCode = 0;     // 2 for a bad option, 0 for --help
};

// Parses the game binary's arguments (argv[0] is skipped). Unknown options and bad values give
// a one-line error naming the option and the value, and exit code 2: among them a window side
// above maxWindowSide, a --time past maxTimeEpoch, a --tz zone the database lacks and a
// --capture name not ending in ".png". --help gives the option list.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// Whether the time zone database has a zone of this name ("Europe/Rome", "UTC").
bool isKnownTimeZone(const std::string& zone);

// Whether a capture may be written under this name: it ends in ".png" after at least one letter.
bool isPngFileName(std::string_view name);

// The option list printed by --help.
std::string optionsHelp();

}  // namespace eng
