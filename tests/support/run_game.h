// One launch of the whole game as the desktop binary runs it (its command line, the entry
// chunk, the frame loop, its --script played), for the scenario tests. Header-only: the support
// library links the engine alone, and every scenario program links the game.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/commonData.h"
#include "core/main.h"
#include "engine/app/app.h"
#include "engine/input/script.h"

namespace testing_support {

// The wall clock every scenario launch starts at (2027-01-01 00:00 UTC), in seconds.
inline constexpr long long kScenarioTime = 1798761600;

// `zuno --headless --frames N --data D --time kScenarioTime --tz UTC --locale en_US [more]`;
// `inspect` looks at the app after its last frame, before it closes. Gives the exit code.
inline int runGame(const std::filesystem::path& data, int frames,
                   std::vector<std::string> more = {},
                   const std::function<void(eng::App&)>& inspect = {}) {
  std::vector<std::string> args = {"--headless",
                                   "--frames",
                                   std::to_string(frames),
                                   "--data",
                                   data.string(),
                                   "--time",
                                   std::to_string(kScenarioTime),
                                   "--tz",
                                   "UTC",
                                   "--locale",
                                   "en_US"};
  args.insert(args.end(), more.begin(), more.end());
  eng::ParsedOptions parsed = eng::parseOptions(args);
  EXPECT_TRUE(parsed.config) << parsed.message;
  if (!parsed.config) return -1;
  game::resetCommonData();
  int code = 0;
  {
    eng::App app(*parsed.config);
    game::startGame(app);
    if (const std::string& file = parsed.config->scriptFile; !file.empty()) {
      auto loaded = eng::loadInputScript(file);
      EXPECT_TRUE(loaded.script) << loaded.error;
      if (!loaded.script) return -1;
      app.service<eng::ScriptDriver>().play(std::move(*loaded.script));
    }
    code = app.run();
    if (inspect) inspect(app);
  }
  game::resetCommonData();
  return code;
}

}  // namespace testing_support
