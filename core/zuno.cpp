// The process entry of the desktop build: parses the options, opens the app and runs it.
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/main.h"
#include "engine/app/app.h"
#include "engine/input/script.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::ParsedOptions parsed = eng::parseOptions(args);
  if (!parsed.config) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (parsed.exitCode != 0) std::fputc('\n', stderr);
    return parsed.exitCode;
  }
  // A script that cannot drive the run refuses the start before any window or frame.
  std::optional<eng::InputScript> script;
  if (const std::string& file = parsed.config->scriptFile; !file.empty()) {
    eng::ScriptParse loaded = eng::loadInputScript(file);
    if (!loaded.script) {
      std::fprintf(stderr, "zuno: --script %s: %s\n", file.c_str(), loaded.error.c_str());
      return 2;
    }
    script = std::move(loaded.script);
  }
  try {
    eng::App app(*parsed.config);
    game::startGame(app);
    if (script) app.service<eng::ScriptDriver>().play(std::move(*script));
    return app.run();
  } catch (const eng::NoDisplayError& e) {
    std::fprintf(stderr, "zuno: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuno: %s\n", e.what());
    return 1;
  }
}
