// The small functions every screen uses through the hub (sounds, player level, number texts,
// per-frame registration, the high-score reminder, the daily leaderboard) and the platform
// services the menu module starts: the Android games service and its sign-in, the iOS games
// service, analytics with the app-open and exit events.
//
// The menu module calls loadMenuModule once when it loads and setUpMenuSceneHub once when its
// scene is created; both fill the hub `commonData` (core/commonData.h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/commonData.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/platform/analytics.h"

namespace game {

// ---- Rules (plain functions) ----

// The player level of a meters total: the largest L with 50 x L x (L + 1) <= totalMeters.
int playerLevel(double totalMeters);
// The title of a level: "ROOKIE" below 5 ... "ZUNO VORNET" from 35 on (fixed English).
std::string levelName(int level);
// The number's text with a comma before each group of three whole digits, sign and decimals
// kept: 1234567 gives "1,234,567", -1234 "-1,234", 1234.5 "1,234.5".
std::string commaValue(double value);
// 100 x perfect / max(bounces, 1) with no decimals (halves to even), then "%".
std::string perfectRatioText(double bouncesPerfect, double bounces);
// Whether the high-score reminder may be scheduled at this local hour (10 to 20).
bool reminderHourAllowed(int localHour);
// The reminder's alert text for a score.
std::string reminderAlert(double score);
// The app-open milestone event's name for a record, or nothing when its `appOpened` is no
// milestone (1, 2, 3, 5, 10, 15, 20, 25, 30, 40, 100).
std::optional<std::string> appOpenedMilestoneEvent(const nlohmann::json& gameData);
// The parameters of the app-open events: gamesCount, highScore, totalCoins, avgScore.
eng::AnalyticsParams appOpenParams(const nlohmann::json& gameData);

// The reminder's delay after a new high score: 72 hours.
inline constexpr double reminderDelaySeconds = 259200;

// ---- The app's menu services: app.service<MenuServices>() ----

class MenuServices {
 public:
  explicit MenuServices(eng::App& app);
  ~MenuServices();
  MenuServices(const MenuServices&) = delete;
  MenuServices& operator=(const MenuServices&) = delete;

  // The button click and the coins sound, loaded when the menu module loads.
  const eng::Sound& clickSound() const { return click_; }
  const eng::Sound& coinsSound() const { return coins_; }

  // Plays the sound and gives its channel, unless muted (then nothing plays and 0 comes back).
  int playSound(const eng::Sound& sound, const eng::PlayOptions& options = {});
  void buttonSound();

  // Cancels every pending reminder; between 10:00 and 20:59 local time schedules one 72 hours
  // later for this score, carrying `getTropy` = true.
  void setHighScoreNotification(double score);

  // Loads the daily leaderboard into the hub (Android only): the top five fresh, the player's
  // own entry possibly cached; done runs after the top list's reply.
  void reloadLeaderboard(std::function<void()> done = {});

  // The app-open analytics of the record in memory: runs now when analytics is ready, else
  // marks it pending for the moment it reports ready.
  void logAppOpensWhenReady();
  // Sends the app-open events now.
  void logAppOpens();
  // Sends the exit events ("SessionEnd", and "FirstSessionEnd" on the first launch).
  void logExitEvents();

  // The menu module's load steps that start services: the sounds, the frame-listener and
  // reminder functions, the games-service handle and its start, analytics.
  void loadModule();
  // The scene creation's hub part: equipped defaults, shop previews, the iOS handle, the
  // shared functions and the app-wide system-event handler.
  void setUpSceneHub();

  bool analyticsReady() const { return analyticsReady_; }
  bool appOpensPending() const { return appOpensPending_; }

 private:
  void startAndroidGames();
  void onSignInDone(bool isError);
  void onAnalyticsReady();
  void onSystemEvent(const eng::SystemEvent& event);
  // Sets a hub function and keeps its token: the function leaves the hub with these services.
  template <typename Signature>
  void install(std::function<Signature> CommonData::*field,
               std::type_identity_t<std::function<Signature>> fn) {
    installed_.push_back(installOnHub(field, std::move(fn)));
  }

  eng::App& app_;
  eng::Sound click_;
  eng::Sound coins_;
  bool analyticsReady_ = false;
  bool appOpensPending_ = false;
  eng::ListenerId systemListener_ = 0;
  std::vector<HubToken> installed_;
};

// The menu module's load (once, during the first change to the menu), in its order: the texts'
// language, the sounds, the catalog and the collection, the reminder and frame-listener
// functions, the games-service or key-value handle, the leaderboard and (Android) the service's
// start 1 ms later, analytics, `isMute` false and the record store's cipher.
void loadMenuModule(eng::App& app);

// The hub part of the menu scene's creation (its step 2): equipped defaults and shop previews,
// the iOS games-service handle, saveTable and loadTable, comma_value, getLevel, getLevelName,
// playSound, buttonSound and the app-wide system-event handler.
void setUpMenuSceneHub(eng::App& app);

}  // namespace game
