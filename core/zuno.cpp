// The process entry of the desktop build: parses the options, opens the app and runs it.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/main.h"
#include "engine/app/app.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::ParsedOptions parsed = eng::parseOptions(args);
  if (!parsed.config) {
    std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (parsed.exitCode != 0) std::fputc('\n', stderr);
    return parsed.exitCode;
  }
  try {
    eng::App app(*parsed.config);
    game::startGame(app);
    return app.run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zuno: %s\n", e.what());
    return 1;
  }
}
