// One launch of the whole game as the desktop binary runs it (its command line, the entry
// chunk, the frame loop, its --script played), for the scenario tests. Header-only: the support
// library links the engine alone, and every scenario program links the game.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/achivmentsManager.h"
#include "core/commonData.h"
#include "core/main.h"
#include "core/record_files.h"
#include "core/record_load.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "engine/app/app.h"
#include "engine/input/script.h"
#include "tests/support/test_app.h"

namespace testing_support {

// The wall clock every scenario launch starts at (2027-01-01 00:00 UTC), in seconds.
inline constexpr long long kScenarioTime = 1798761600;

// The options of a scenario launch: `zuno --headless --frames N --data D --time
// kScenarioTime --tz UTC --locale en_US [more]`.
inline std::vector<std::string> scenarioArgs(const std::filesystem::path& data, int frames,
                                             const std::vector<std::string>& more) {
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
  return args;
}

// One launch held open: the app booted through the entry chunk with a fresh hub, its --script
// playing, driven frame by frame by the test (the clock is virtual, the seed fixed by --seed).
class GameLaunch {
 public:
  // `adjust` may change the parsed settings before the app opens (the soak turns drawing off).
  explicit GameLaunch(const std::vector<std::string>& args,
                      const std::function<void(eng::AppConfig&)>& adjust = {}) {
    eng::ParsedOptions parsed = eng::parseOptions(args);
    EXPECT_TRUE(parsed.config) << parsed.message;
    if (!parsed.config) return;
    if (adjust) adjust(*parsed.config);
    // A launch starts as a new process of the game does: a fresh hub and challenges registry.
    game::resetCommonData();
    game::resetAchivmentsManager();
    app_ = std::make_unique<eng::App>(*parsed.config);
    game::startGame(*app_);
    if (const std::string& file = parsed.config->scriptFile; !file.empty()) {
      auto loaded = eng::loadInputScript(file);
      EXPECT_TRUE(loaded.script) << loaded.error;
      if (loaded.script) driver().play(std::move(*loaded.script));
    }
  }
  ~GameLaunch() {
    app_.reset();
    game::resetCommonData();
  }
  GameLaunch(const GameLaunch&) = delete;
  GameLaunch& operator=(const GameLaunch&) = delete;

  bool ok() const { return app_ != nullptr; }
  eng::App& app() { return *app_; }
  eng::ScriptDriver& driver() { return app_->service<eng::ScriptDriver>(); }
  void frames(int n) { app_->stepFrames(n); }

 private:
  std::unique_ptr<eng::App> app_;
};

// One launch run to its end as the binary runs it; `inspect` looks at the app after its last
// frame, before it closes. Gives the exit code.
inline int runGame(const std::filesystem::path& data, int frames,
                   std::vector<std::string> more = {},
                   const std::function<void(eng::App&)>& inspect = {}) {
  GameLaunch launch(scenarioArgs(data, frames, more));
  if (!launch.ok()) return -1;
  const int code = launch.app().run();
  if (inspect) inspect(launch.app());
  return code;
}

// The game record of a data folder's documents, read through the game's own cipher.
inline nlohmann::json savedRecord(const std::filesystem::path& data) {
  HeadlessApp reader(headlessConfig(data));
  auto loaded = reader->service<game::RecordStore>().loadTable(game::GAME_DATA_FILE);
  EXPECT_TRUE(loaded);
  return loaded ? *loaded : nlohmann::json();
}

// Writes `changes` over the saved game record, as if the player had played meanwhile.
inline void updateRecord(const std::filesystem::path& data, const nlohmann::json& changes) {
  HeadlessApp writer(headlessConfig(data));
  auto& store = writer->service<game::RecordStore>();
  auto loaded = store.loadTable(game::GAME_DATA_FILE);
  ASSERT_TRUE(loaded);
  nlohmann::json record = *loaded;
  record.update(changes);
  ASSERT_TRUE(store.saveTable(record, game::GAME_DATA_FILE));
}

}  // namespace testing_support
