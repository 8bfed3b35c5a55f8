// The desktop run options of the game binary, parsed from its command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// How one run of the app is set up. Every field has the default a player gets by starting the
// game with no options; tests fill it in directly.
struct AppConfig {
  bool headless = false;
  int frames = -1;  // run this many frames then exit 0; -1 runs until the app leaves
  std::string dataDir;  // empty: $XDG_DATA_HOME/zuno (or ~/.local/share/zuno)
  int windowWidth = 1136;
  int windowHeight = 640;
  std::string platform = "android";  // "android" or "ios"
  std::optional<std::uint64_t> seed;  // absent: seeded from the clock
  std::string captureFile;             // PNG of the last frame, written at exit
  std::string scriptFile;              // input script driving the run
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
// a one-line error naming the option and exit code 2; --help gives the option list.
ParsedOptions parseOptions(const std::vector<std::string>& args);

// The option list printed by --help.
std::string optionsHelp();

}  // namespace eng
