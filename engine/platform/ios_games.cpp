#include "engine/platform/ios_games.h"

#include "engine/app/app.h"
#include "engine/platform/standins.h"
#include "engine/util/file_util.h"
#include "engine/util/wall_clock.h"

namespace eng {
namespace {

// The key-value store's file, in the platform folder.
constexpr const char* kKeyValueFile = "cloud/keyvalue.json";

}  // namespace

// The stand-in's scores and achievements, in the platform folder.
constexpr const char* kStateFile = "ios_games.json";

IosGamesService& iosGamesService(App& app) {
  return app.service<DesktopIosGames>();
}
KeyValueStore& keyValueStore(App& app) {
  return app.service<DesktopKeyValueStore>();
}

DesktopIosGames::DesktopIosGames(App& app) : app_(app), standins_(app.service<Standins>()) {}

void DesktopIosGames::init(std::function<void(bool isError)> done) {
  standins_.complete("iosGamesInit", [this, done = std::move(done)](bool ok) {
    initialised_ = ok;
    if (done) done(!ok);
  });
}

void DesktopIosGames::submitScore(const std::string& category, std::int64_t score) {
  // Without a started service the phone drops the score, and so does the desktop.
  if (!initialised_) return;
  Json state = standins_.readState(kStateFile);
  if (!state["scores"].is_object()) state["scores"] = Json::object();
  Json& list = state["scores"][category];
  if (!list.is_array()) list = Json::array();
  list.push_back(Json{{"score", score}, {"time", app_.service<WallClock>().nowSeconds()}});
  standins_.writeState(kStateFile, state);
}

void DesktopIosGames::unlockAchievement(const std::string& achievementId) {
  if (!initialised_) return;
  standins_.addToStateList(kStateFile, "achievements", achievementId);
}

void DesktopIosGames::showLeaderboards(const std::string&) {
  screensShown_.push_back("leaderboards");
}

void DesktopIosGames::showAchievements() {
  screensShown_.push_back("achievements");
}

DesktopKeyValueStore::DesktopKeyValueStore(App& app)
    : standins_(app.service<Standins>()), file_(app.platformDir() / kKeyValueFile) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
}

std::optional<std::string> DesktopKeyValueStore::get(const std::string& key) const {
  auto j = standins_.readFile(kKeyValueFile);
  if (!j) return std::nullopt;
  auto it = j->find(key);
  if (it == j->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

void DesktopKeyValueStore::set(const std::string& key, const std::string& value) {
  // A garbled store cannot be read back anyway; the new entry starts a fresh one.
  Json j = standins_.readState(kKeyValueFile);
  j[key] = value;
  writeFileAtomically(file_, jsonText(j));
}

}  // namespace eng
