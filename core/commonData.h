// The hub `commonData`: the one record every screen and module of the game shares. It holds the
// two saved records in memory, the catalog and the collection, the platform-service handles and
// the shared functions the menu module puts on it.
//
// Screens read `gameData` and `shopItems` through the hub at the moment of use and keep no
// reference of their own: the sign-in reload replaces them whole. Every function field starts
// empty and is filled by the module that owns it (the menu module's load and its scene's
// creation, the runner, the daily reward, the registry); call a function only when it is set.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/display/touch_event.h"
#include "engine/platform/analytics.h"
#include "engine/platform/android_games.h"
#include "engine/platform/ios_games.h"
#include "engine/util/listener_list.h"

namespace game {

class Catalog;
class CardCollection;
struct PackByType;

// The daily leaderboard as last loaded: the day's best entries (at most 5) and a list holding
// the player's own entry. A list is absent until a reply carried one; readers check.
struct DailyLeaderboard {
  std::optional<std::vector<eng::LeaderboardEntry>> top;
  std::optional<std::vector<eng::LeaderboardEntry>> single;
};

// What addFrameListener hands back, to remove that registration later (functions cannot be
// compared, so the token stands for the function). 0 names nothing.
using FrameListenerToken = eng::ListenerId;

// The points of a record load that the screens following the records hear of, in the order a
// game-record load passes them (the owned items may come later, after a snapshot's reply).
enum class RecordLoadPoint {
  GameRecordInstalled,  // the loaded (or new) record is in the hub, not yet completed
  LanguageCompleted,    // `language` is completed: the record's language is the current one
  LevelKnown,           // the player level of the record is known
  OwnedItemsInstalled,  // the owned items and the equipped items are in the hub
  GameRecordLoaded,     // the game-record load is over (the daily-reward check runs here)
};

// What the hub's record-reloaded listeners hear at each point of a load.
struct RecordReloaded {
  RecordLoadPoint point = RecordLoadPoint::GameRecordInstalled;
  bool isFirstGame = false;  // GameRecordInstalled: the record's `gamesCount` is 0
  int level = 0;             // LevelKnown: the player level and its title
  std::string levelTitle;
};

struct CommonData {
  // ---- The two saved records (null: none loaded yet) ----
  // The game record: an object of named keys; absent keys are not the same as 0.
  nlohmann::json gameData;
  // The owned-items record: an object from item id to true.
  nlohmann::json shopItems;

  // ---- Built once when the menu module loads ----
  const Catalog* catalog = nullptr;
  const CardCollection* collection = nullptr;
  const PackByType* packByType = nullptr;

  DailyLeaderboard leaderboard;

  // ---- Service handles (the app's per-app services; they outlive every screen) ----
  eng::AnalyticsService* analytics = nullptr;
  eng::AndroidGamesService* androidGamesService = nullptr;  // Android only
  eng::IosGamesService* iosGamesService = nullptr;          // iOS only
  eng::KeyValueStore* keyValueStore = nullptr;              // the iOS cloud store

  // The Android sign-in attempt has completed, whatever its result; absent before, never on iOS.
  std::optional<bool> gpgsConnected;
  // Sounds are off (never saved).
  bool isMute = false;
  // A local notification arrived or launched the app; cleared by the run settlement.
  bool isTropyOnHighScore = false;

  // ---- Equipped items and the shop's previews ----
  std::string selectedSkin;
  std::string selectedBall;
  std::string selectedField;
  std::string selectedBooster;
  std::string shopSkin;
  std::string shopBall;

  // Card numbers (1 to 180) revealed by a pack and not yet placed in the album, in order.
  std::vector<int> newCards;

  // ---- The runner's pause and resume (installed by the runner scene) ----
  // event: absent, or the touch event of a button; gives false always.
  std::function<bool(const eng::TouchEvent* event)> pauseGame;
  std::function<void()> resumeGame;

  // ---- Records (core/record_store.h, core/record_load.h) ----
  // Loads the game record again from its best source; defined at the menu's first load.
  std::function<void()> loadAfterLogin;
  // Writes a record to its file (and its cloud copy). Callers may ignore the result.
  std::function<bool(const nlohmann::json& record, const std::string& fileName)> saveTable;
  // The record of the local file, or nothing when there is none (or it is unreadable).
  std::function<std::optional<nlohmann::json>(const std::string& fileName)> loadTable;

  // ---- Shared helpers (core/menu_services.h) ----
  // Plays a loaded sound and gives its channel; while muted plays nothing and gives 0.
  std::function<int(const eng::Sound& sound, const eng::PlayOptions& options)> playSound;
  // The button click, through playSound.
  std::function<void()> buttonSound;
  // The player level of the game record in memory.
  std::function<int()> getLevel;
  // The title of a level ("ROOKIE" .. "ZUNO VORNET"); fixed English.
  std::function<std::string(int level)> getLevelName;
  // The number with a comma before each group of three whole digits; sign and decimals kept.
  std::function<std::string(double value)> comma_value;
  // Registers fn for the per-frame event; the label is for reading logs only.
  std::function<FrameListenerToken(std::function<void(const eng::FrameEvent&)> fn,
                                   const std::string& label)>
      addFrameListener;
  // Removes a registration made by addFrameListener; an ended or zero token is ignored.
  std::function<void(FrameListenerToken token, const std::string& label)> removeFrameListener;
  // Replaces any pending high-score reminder with one for this score.
  std::function<void(double score)> setHighScoreNotification;
  // Loads the daily leaderboard (Android only); done, if any, runs after the top list's reply.
  std::function<void(std::function<void()> done)> reloadLeaderboard;

  // ---- Screens that follow the records (the menu, the daily reward) ----
  // Hear every point of each record load (core/record_load.h), the sign-in's reload included.
  eng::ListenerList<void(const RecordReloaded&)> recordReloaded;

  // Which install last set each function field (see installOnHub).
  std::map<const void*, std::uint64_t> installs;
};

// The process-wide hub: every caller gets the same record. It belongs to the live App: a new
// App finds it empty, and it is emptied again when that App is torn down.
CommonData& commonData();

// The hub's button click (nothing when no screen has installed it).
void buttonSound();

// Replaces the hub with an empty one (tests: a fresh hub per case).
void resetCommonData();

// What installing a function on the hub hands back: dropping it empties the field again, unless
// a later install has replaced the function since or the hub has been reset. Move-only.
class [[nodiscard]] HubToken {
 public:
  HubToken() = default;
  HubToken(const void* slot, std::uint64_t serial, std::function<void()> clear)
      : slot_(slot), serial_(serial), clear_(std::move(clear)) {}
  HubToken(HubToken&& other) noexcept
      : slot_(other.slot_), serial_(other.serial_), clear_(std::move(other.clear_)) {
    other.clear_ = nullptr;
  }
  HubToken& operator=(HubToken&& other) noexcept;
  HubToken(const HubToken&) = delete;
  HubToken& operator=(const HubToken&) = delete;
  ~HubToken() { reset(); }
  // Empties the field now (when this install is still the field's).
  void reset();

 private:
  const void* slot_ = nullptr;
  std::uint64_t serial_ = 0;
  std::function<void()> clear_;
};

// A serial no other install has had.
std::uint64_t nextHubInstall();

// Sets the hub's function field to fn; the token empties it when its holder goes.
template <typename Signature>
HubToken installOnHub(std::function<Signature> CommonData::*field,
                      std::type_identity_t<std::function<Signature>> fn) {
  CommonData& hub = commonData();
  hub.*field = std::move(fn);
  const void* slot = &(hub.*field);
  const std::uint64_t serial = nextHubInstall();
  hub.installs[slot] = serial;
  return HubToken(slot, serial, [field] { commonData().*field = nullptr; });
}

}  // namespace game
