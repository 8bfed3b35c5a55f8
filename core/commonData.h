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
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/display/touch_event.h"
#include "engine/platform/analytics.h"
#include "engine/platform/android_games.h"
#include "engine/platform/ios_games.h"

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

// The places in the record load sequence that the menu and the daily reward fill in. Each is empty
// until its owner installs it, and the load sequence skips an empty one.
struct LoadHooks {
  // The menu's `isFirstGame`: set at every game-record load (true when `gamesCount` is 0).
  std::function<void(bool isFirstGame)> setFirstGame;
  // Relabels the menu's Play, Shop and Packs buttons in the record's language.
  std::function<void()> relabelMenuButtons;
  // Shows "LVL <level>" and the level title in the menu's level texts.
  std::function<void(int level, const std::string& title)> showLevelTexts;
  // Restarts the menu's hero so that it wears the equipped skin and ball (pause, reload, init).
  std::function<void()> restartMenuHero;
  // The daily-reward check, run at the end of every game-record load.
  std::function<void()> giveDailyReward;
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

  // ---- The load sequence's places filled by other modules ----
  LoadHooks hooks;
};

// The process-wide hub: every caller gets the same record.
CommonData& commonData();

// Replaces the hub with an empty one (tests: a fresh hub per case).
void resetCommonData();

}  // namespace game
