#include "tests/soak/soak_run.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/soak/screen_view.h"
#include "tests/soak/soak_bot.h"
#include "tests/soak/soak_checks.h"
#include "tests/support/run_game.h"

namespace soak {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

const char* const kLocales[] = {"en_US", "de_DE", "ru_RU", "ar_EG", "he_IL", "es_ES"};

// The launch's options as the binary takes them; the replay adds its script.
std::vector<std::string> launchArgs(const fs::path& data, int frames, long long time,
                                    const std::string& locale, std::uint64_t seed) {
  return {"--headless",
          "--frames",
          std::to_string(frames),
          "--data",
          data.string(),
          "--time",
          std::to_string(time),
          "--tz",
          "UTC",
          "--locale",
          locale,
          "--seed",
          std::to_string(seed)};
}

// What the seed gives the player: a new one now and then, else a veteran with coins, packs,
// hints seen or not, and a last game some hours or days back.
Json startingRecord(std::mt19937_64& rng, long long time) {
  auto between = [&rng](long long low, long long high) {
    return std::uniform_int_distribution<long long>(low, high)(rng);
  };
  return {{"gamesCount", between(2, 80)},
          {"coins", between(0, 8000)},
          {"gems", between(0, 60)},
          {"highScore", between(0, 4000)},
          {"totalMeters", between(0, 6000)},
          {"commonPacks", between(0, 3)},
          {"rarePacks", between(0, 2)},
          {"epicPacks", between(0, 1)},
          {"kickOverShowed", between(0, 3) > 0},
          {"jumpOverShowed", between(0, 3) > 0},
          {"collectCardsShowed", between(0, 1) == 1},
          {"lastGameTime", time - between(0, 3 * 86400)}};
}

// The stand-ins' settings the seed draws: sign-in, leaderboard delays, snapshot errors, share.
Json standins(std::mt19937_64& rng) {
  auto chance = [&rng](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
  const int delay = std::uniform_int_distribution<int>(0, 90)(rng);
  return {{"signIn", {{"fail", chance(0.3)}}},
          {"leaderboardLoad", {{"delayFrames", delay}}},
          {"snapshotOpen", {{"fail", chance(0.2)}}},
          {"snapshotSave", {{"fail", chance(0.2)}}},
          {"share", {{"available", chance(0.7)}}}};
}

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

// A launch as a new process of the game binary makes it, but drawing nothing, with the checks
// on it.
struct Session {
  testing_support::GameLaunch launch;
  SoakChecks checks;
  explicit Session(const std::vector<std::string>& args)
      : launch(args, [](eng::AppConfig& config) { config.renderHeadless = false; }),
        checks(launch.app()) {}
};

}  // namespace

SoakResult runSoak(const SoakOptions& o) {
  SoakResult result;
  std::mt19937_64 rng(o.seed);
  fs::remove_all(o.folder);
  const fs::path data = o.folder / "data";
  fs::create_directories(data);

  // The starting records: a first launch's new ones, then (most seeds) the veteran's values.
  const long long time = testing_support::kScenarioTime +
                         std::uniform_int_distribution<long long>(0, 60)(rng) * 86400 +
                         std::uniform_int_distribution<long long>(0, 86399)(rng);
  const std::string locale = kLocales[std::uniform_int_distribution<int>(0, 5)(rng)];
  testing_support::runGame(data, 90);
  if (std::uniform_int_distribution<int>(0, 7)(rng) != 0)
    testing_support::updateRecord(data, startingRecord(rng, time));
  fs::create_directories(data / "platform");
  std::ofstream(data / "platform" / "standins.json") << standins(rng).dump(2) << "\n";
  fs::copy(data, o.folder / "start", fs::copy_options::recursive);

  const std::vector<std::string> args = launchArgs(data, o.frames, time, locale, o.seed);
  {
    Session session(args);
    eng::App& app = session.launch.app();
    SoakBot bot(app, {.seed = o.seed, .metaLoop = o.metaLoop});
    for (int i = 0; i < o.frames && !app.isExiting(); ++i) {
      session.launch.frames(1);
      ++result.frames;
      const ScreenView view = look(app);
      session.checks.afterFrame(view, {.boughtClaimedOrEquipped = bot.hasBoughtClaimedOrEquipped(),
                                       .restingOnMenu = bot.restingOnMenu()});
      if (session.checks.failure()) break;
      bot.act(view);
    }
    result.failure = session.checks.failure();
    if (!result.failure && app.isExiting())
      result.failure = "frame " + std::to_string(app.frameNumber()) + ": the game left (code " +
                       std::to_string(app.exitCode()) + ")";
    result.settledRuns = session.checks.settledRuns();
    result.leakSamples = session.checks.leakSamples();
    result.ratings = session.checks.ratings();

    // A passing seed leaves nothing behind, unless asked to keep its script (ZUNO_SOAK_KEEP).
    const bool keep = std::getenv("ZUNO_SOAK_KEEP") != nullptr;
    if (!result.failure && !keep) {
      fs::remove_all(o.folder);
      return result;
    }
    // The bot's events as a script, and the options to play it with.
    std::ofstream script(o.folder / "bot.txt");
    script << "# soak seed " << o.seed << (o.metaLoop ? " with the meta screens" : "") << ": "
           << result.failure.value_or("passed") << "\n";
    for (const std::string& line : bot.script()) script << line << "\n";
  }
  std::vector<std::string> replayArgs =
      launchArgs("REPLAY", static_cast<int>(result.frames), time, locale, o.seed);
  replayArgs.push_back("--script");
  replayArgs.push_back((o.folder / "bot.txt").string());
  std::ofstream argsFile(o.folder / "replay.args");
  for (const std::string& a : replayArgs) argsFile << a << "\n";

  // The binary replays into a folder beside the seed's own, so two builds on one machine never
  // share it.
  const std::string scratch = binaryReplayData(o.folder).string();
  std::ostringstream cmd;
  cmd << "rm -rf " << quoted(scratch) << " && cp -r " << quoted((o.folder / "start").string())
      << " " << quoted(scratch) << " && " << ZUNO_BINARY;
  for (const std::string& a : replayArgs)
    cmd << " " << (a == "REPLAY" ? quoted(scratch) : quoted(a));
  result.replay = cmd.str();
  std::ofstream(o.folder / "replay.sh") << "#!/bin/sh\n" << result.replay << "\n";
  return result;
}

fs::path binaryReplayData(const fs::path& folder) { return folder / "binary-data"; }

std::optional<std::string> replaySoak(const fs::path& folder) {
  const fs::path data = folder / "replay-data";
  fs::remove_all(data);
  fs::copy(folder / "start", data, fs::copy_options::recursive);
  std::vector<std::string> args;
  std::ifstream in(folder / "replay.args");
  for (std::string line; std::getline(in, line);)
    args.push_back(line == "REPLAY" ? data.string() : line);
  int frames = 0;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--frames") frames = std::stoi(args[i + 1]);
  }
  Session session(args);
  eng::App& app = session.launch.app();
  for (int i = 0; i < frames && !app.isExiting() && !session.checks.failure(); ++i) {
    session.launch.frames(1);
    // Without the bot nothing is known of its purchases, nor of its rests on the menu.
    session.checks.afterFrame(look(app), {.boughtClaimedOrEquipped = true});
  }
  return session.checks.failure();
}

}  // namespace soak
