/*
 * Turns saved-record numbers into levels, texts and analytics events, and connects the hub to the
 * app's platform services. loadModule runs first: it fills the hub's catalog, collection and
 * service handles and starts analytics and, on Android, a delayed sign-in. setUpSceneHub then adds
 * the equipped defaults, the iOS handle, the shared functions and the system-event listener.
 * Readiness arrives later through callbacks: onAnalyticsReady sends app-open events held back
 * until then, and onSignInDone reloads the records and the leaderboard through functions on the
 * hub. Functions put on the hub with install capture this object, so their tokens are kept in
 * installed_.
 */
#include "core/menu_services.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "config/build_settings.h"
#include "core/achivmentsManager.h"
#include "core/catalog.h"
#include "core/collection.h"
#include "core/commonData.h"
#include "core/record_load.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "core/translation.h"
#include "engine/anim/timers.h"
#include "engine/platform/android_games.h"
#include "engine/platform/ios_games.h"
#include "engine/platform/notifications.h"
#include "engine/platform/system_info.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "engine/util/random.h"
#include "engine/util/wall_clock.h"

namespace game {

using Json = nlohmann::json;

// ---- Rules ----

int playerLevel(double totalMeters) {
  // Written as a negated comparison so that NaN, which fails every comparison, also gives level 0.
  if (!(totalMeters > 0)) return 0;
  // At every threshold 2500 + 200 x 50 L (L + 1) is the square (100 L + 50)^2, so the root is
  // exact there and a total of exactly 100 meters is level 1.
  double level = std::floor(std::sqrt(2500 + 200 * totalMeters) / 100 - 0.5);
  // The upper bound keeps the cast within int, even for an infinite total. Below it, 299 meters
  // gives sqrt(62300) / 100 - 0.5 = 1.996, so level 1, while 300 gives sqrt(62500) / 100 - 0.5 =
  // 2, so level 2.
  return static_cast<int>(std::clamp(level, 0.0, 1.0e9));
}

std::string levelName(int level) {
  static constexpr std::pair<int, const char*> kTitles[] = {
      {5, "ROOKIE"},        {10, "BEGINNER"}, {15, "TALENTED"}, {20, "ADVANCED"},
      {25, "PROFESSIONAL"}, {30, "EXPERT"},   {35, "MASTER"},
  };
  // Each number is an exclusive upper bound and the first match wins, so the table must stay in
  // ascending order. Level 4 is "ROOKIE", level 5 already "BEGINNER", and a negative level would
  // also be "ROOKIE".
  for (const auto& [below, title] : kTitles) {
    if (level < below) return title;
  }
  return "ZUNO VORNET";
}

std::string commaValue(double value) {
  std::string text = eng::numberText(value);
  std::size_t start = text.front() == '-' ? 1 : 0;
  std::size_t end = text.find_first_not_of("0123456789", start);
  if (end == std::string::npos) end = text.size();
  // The exponent form of huge values has no whole digits to group.
  if (end < text.size() && text[end] != '.') return text;
  // Works from the right, so an insertion doesn't move the digits still to be grouped: 1234567
  // becomes 1234,567 and then 1,234,567. Counting from start keeps a comma from landing right
  // after a minus sign: for -123, end is 4 and start + 3 is 4, so nothing is inserted.
  for (std::size_t at = end; at > start + 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

std::string perfectRatioText(double bouncesPerfect, double bounces) {
  // The floor of 1 on the divisor avoids 0 / 0 before the first bounce; a record with no bounces
  // gives "0%". With 45 perfect out of 60 the result is "75%".
  return eng::wholeNumberText(100 * bouncesPerfect / std::max(bounces, 1.0)) + "%";
}

bool reminderHourAllowed(int localHour) {
  return localHour >= 10 && localHour <= 20;
}

std::string reminderAlert(double score) {
  return "Win a free cards pack if you reach more than " + eng::numberText(score) + " points";
}

std::optional<std::string> appOpenedMilestoneEvent(const Json& gameData) {
  static constexpr std::array<int, 11> kMilestones = {1, 2, 3, 5, 10, 15, 20, 25, 30, 40, 100};
  double opened = eng::readCount(gameData, "appOpened");
  // The count is compared as a double, so it must equal a milestone exactly; a missing milestone
  // ends here without building a name.
  if (std::find(kMilestones.begin(), kMilestones.end(), opened) == kMilestones.end()) {
    return std::nullopt;
  }
  std::string name = "App opened " + eng::numberText(opened) + " times";
  auto version = gameData.find("abVersion");
  // The suffix needs a numeric abVersion; otherwise the name ends at "times". With appOpened 5 and
  // abVersion 2 the name is "App opened 5 times in version 2".
  if (version != gameData.end() && version->is_number()) {
    name += " in version " + eng::numberText(version->get<double>());
  }
  return name;
}

// totalCoins adds the spent coins back to the balance: 300 held and 200 used are sent as 500. The
// average divides by at least 1, so a record without games doesn't divide by zero, and it isn't
// rounded here.
eng::AnalyticsParams appOpenParams(const Json& gameData) {
  double games = eng::readCount(gameData, "gamesCount");
  return {
      {"gamesCount", eng::numberText(games)},
      {"highScore", eng::numberText(eng::readCount(gameData, "highScore"))},
      {"totalCoins",
       eng::numberText(eng::readCount(gameData, "coins") + eng::readCount(gameData, "usedcoins"))},
      {"avgScore", eng::numberText(eng::readCount(gameData, "totalScore") / std::max(games, 1.0))},
  };
}

// ---- Services ----

MenuServices::MenuServices(eng::App& app) : app_(app) {}

MenuServices::~MenuServices() {
  // The registry borrows this app's games services; they go with the app.
  setAchievementPosting({});
  // The listener captures this object, so it has to be removed before the object is gone. An id of
  // 0 means setUpSceneHub hasn't registered one.
  if (systemListener_ != 0) app_.removeSystemListener(systemListener_);
}

int MenuServices::playSound(const eng::Sound& sound, const eng::PlayOptions& options) {
  if (commonData().isMute) return 0;
  return app_.service<eng::Audio>().play(sound, options);
}

void MenuServices::buttonSound() {
  // Goes through the member playSound, so the mute flag silences clicks too. click_ is loaded by
  // loadModule, which therefore has to run first.
  playSound(click_);
}

void MenuServices::setHighScoreNotification(double score) {
  eng::NotificationService& notifications = eng::notificationService(app_);
  // Cancelling comes before the hour check, so a high score made at 22:00 still removes the
  // reminder for the older score and leaves none pending.
  notifications.cancelAll();
  // Nobody should be woken by a reminder: only a high score made in the day schedules one.
  if (!reminderHourAllowed(app_.service<eng::WallClock>().local().hour)) return;
  notifications.schedule(reminderDelaySeconds, reminderAlert(score), Json{{"getTropy", true}});
}

void MenuServices::reloadLeaderboard(std::function<void()> done) {
  eng::AndroidGamesService* games = commonData().androidGamesService;
  // Without the Android service the function returns without running done, so a caller can't rely
  // on done to continue its own work.
  if (!games) return;
  eng::LeaderboardQuery top{.leaderboardId = config::androidScoreLeaderboardId,
                            .span = eng::LeaderboardSpan::Daily,
                            .maxResults = 5,
                            .aroundPlayer = false,
                            .fresh = true};
  // The two requests are independent. done waits for this reply alone, so leaderboard.single may
  // still hold its earlier value when done runs. Both callbacks reach the hub through commonData()
  // and don't use this object.
  games->loadScores(top, [done = std::move(done)](const eng::LeaderboardReply& reply) {
    commonData().leaderboard.top = reply.scores;
    if (done) done();
  });
  eng::LeaderboardQuery own{.leaderboardId = config::androidScoreLeaderboardId,
                            .span = eng::LeaderboardSpan::Daily,
                            .maxResults = 1,
                            .aroundPlayer = true,
                            .fresh = false};
  games->loadScores(own, [](const eng::LeaderboardReply& reply) {
    commonData().leaderboard.single = reply.scores;
  });
}

void MenuServices::logAppOpensWhenReady() {
  if (analyticsReady_) {
    logAppOpens();
  } else {
    // A flag, not a queue: several calls before analytics is ready lead to one logAppOpens, which
    // reads the record as it is at that later moment.
    appOpensPending_ = true;
  }
}

void MenuServices::logAppOpens() {
  CommonData& hub = commonData();
  // gameData stays null until the first record load, and there is nothing to report before that.
  if (!hub.analytics || !hub.gameData.is_object()) return;
  const Json& record = hub.gameData;
  eng::AnalyticsParams params = appOpenParams(record);
  if (auto name = appOpenedMilestoneEvent(record)) hub.analytics->logEvent(*name, params);
  // Independent of the milestone: a launch from the trophy notification is logged whatever its
  // count, with the count added as a parameter.
  if (hub.isTropyOnHighScore) {
    eng::AnalyticsParams trophy = params;
    trophy["appOpened"] = eng::numberText(eng::readCount(record, "appOpened"));
    hub.analytics->logEvent("App opened from trophy notification", trophy);
  }
}

void MenuServices::logExitEvents() {
  CommonData& hub = commonData();
  if (!hub.analytics || !hub.gameData.is_object()) return;
  const Json& record = hub.gameData;
  double opened = eng::readCount(record, "appOpened");
  // The key "reason" carries the appOpened count.
  eng::AnalyticsParams params = {
      {"gamesCount", eng::numberText(eng::readCount(record, "gamesCount"))},
      {"highScore", eng::numberText(eng::readCount(record, "highScore"))},
      {"reason", eng::numberText(opened)},
  };
  hub.analytics->logEvent("SessionEnd", params);
  // loadGameData raises appOpened once per launch, so a new record holds 1 throughout its first
  // session. The ratio is added after "SessionEnd" has been logged and goes out with
  // "FirstSessionEnd".
  if (opened == 1) {
    params["perfectRatio"] = perfectRatioText(eng::readCount(record, "bouncesPerfect"),
                                              eng::readCount(record, "bounces"));
    hub.analytics->logEvent("FirstSessionEnd", params);
  }
}

void MenuServices::onAnalyticsReady() {
  // Set before the pending events are flushed, so a later logAppOpensWhenReady sends directly
  // instead of marking events that no further ready call would pick up.
  analyticsReady_ = true;
  CommonData& hub = commonData();
  if (hub.analytics) hub.analytics->logEvent("appOpened");
  if (appOpensPending_) {
    appOpensPending_ = false;
    logAppOpens();
  }
  // Errors before this point are only printed: nothing can carry them yet.
  app_.setUnhandledErrorHandler([](const std::string& message, const std::string& stack) {
    std::fprintf(stderr, "error: %s\n%s\n", message.c_str(), stack.c_str());
    if (eng::AnalyticsService* analytics = commonData().analytics) {
      analytics->logEvent("Error", {{"errorMessage", message}, {"stackTrace", stack}});
    }
  });
}

void MenuServices::startAndroidGames() {
  eng::AndroidGamesService* games = commonData().androidGamesService;
  if (!games) return;
  // Init and sign-in are chained through callbacks, as sign-in needs a started service. Both
  // callbacks hold this object's raw pointer.
  games->init([this, games](bool isError) {
    // A service that did not start leaves the records local and the leaderboard empty.
    if (isError) return;
    games->signIn(true, [this](bool signInError) { onSignInDone(signInError); });
  });
}

void MenuServices::onSignInDone(bool) {
  CommonData& hub = commonData();
  // Whatever the result: a failed sign-in reloads from the local file, and the flag only says
  // the attempt is over.
  if (hub.loadAfterLogin) hub.loadAfterLogin();
  if (hub.reloadLeaderboard) hub.reloadLeaderboard({});
  hub.gpgsConnected = true;
}

void MenuServices::onSystemEvent(const eng::SystemEvent& event) {
  switch (event.type) {
    case eng::SystemEventType::ApplicationStart:
      // The iOS handle is set in setUpSceneHub before this listener is registered; on other
      // platforms it is null and the start event does nothing.
      if (eng::IosGamesService* ios = commonData().iosGamesService) ios->init();
      return;
    case eng::SystemEventType::ApplicationExit:
      logExitEvents();
      return;
    case eng::SystemEventType::ApplicationSuspend:
    case eng::SystemEventType::ApplicationResume:
      return;
  }
}

void MenuServices::loadModule() {
  CommonData& hub = commonData();
  eng::SystemInfo& system = app_.service<eng::SystemInfo>();

  // 1. Texts (until a record names its language) and the two sounds every screen shares.
  setCurrentLanguage(nullptr, system.interfaceLanguage());
  eng::Audio& audio = app_.service<eng::Audio>();
  click_ = audio.loadSound("BtnPress.mp3");
  coins_ = audio.loadSound("CoinsGoal.mp3");

  // 2. The catalog and the card collection.
  hub.catalog = &loadCatalog();
  hub.collection = &loadCollection();
  // Points into the collection held by hub.collection, so it has to be refreshed whenever that
  // pointer is replaced.
  hub.packByType = &hub.collection->packByType();

  // 3. The reminder and per-frame registration.
  install(&CommonData::setHighScoreNotification,
          [this](double score) { setHighScoreNotification(score); });
  // An empty function registers nothing and gives token 0, which the remove function below
  // ignores, so callers may pass the token back unchecked. The text argument is unused in both.
  install(&CommonData::addFrameListener,
          [this](std::function<void(const eng::FrameEvent&)> fn, const std::string&) {
            return fn ? app_.addFrameListener(std::move(fn)) : FrameListenerToken{0};
          });
  install(&CommonData::removeFrameListener, [this](FrameListenerToken token, const std::string&) {
    if (token != 0) app_.removeFrameListener(token);
  });

  // 4. The games service of the platform, or the key-value cloud store.
  if (system.isAndroid()) {
    hub.androidGamesService = &eng::androidGamesService(app_);
  } else {
    hub.keyValueStore = &eng::keyValueStore(app_);
  }

  // 5. The leaderboard, and the Android service's start once the module has finished loading.
  hub.leaderboard = {};
  install(&CommonData::reloadLeaderboard,
          [this](std::function<void()> done) { reloadLeaderboard(std::move(done)); });
  if (hub.androidGamesService) {
    app_.service<eng::Timers>().performWithDelay(
        1, [this](const eng::TimerEvent&) { startAndroidGames(); });
  }
  // On iOS the games handle is obtained later, in setUpSceneHub, which repeats this call with it.
  setAchievementPosting({.isAndroid = system.isAndroid(),
                         .androidGames = hub.androidGamesService,
                         .iosGames = hub.iosGamesService});

  // 6. Analytics.
  hub.analytics = &eng::analyticsService(app_);
  hub.analytics->init({.apiKey = config::analyticsApiKey, .crashReporting = true},
                      [this] { onAnalyticsReady(); });

  // 7. Sounds on; the app's random generator (seeded once, from --seed or the clock); the cipher.
  hub.isMute = false;
  app_.service<eng::Random>();
  app_.service<RecordStore>().setCloud(
      {.androidGames = hub.androidGamesService, .keyValueStore = hub.keyValueStore});
}

void MenuServices::setUpSceneHub() {
  CommonData& hub = commonData();
  eng::SystemInfo& system = app_.service<eng::SystemInfo>();

  // Placeholders until the records arrive: loadShopData overwrites the four selected values with
  // the validated ones from the record, but leaves the shop previews alone.
  hub.selectedSkin = defaultSkin;
  hub.selectedBall = defaultBall;
  hub.selectedField = defaultField;
  hub.selectedBooster = defaultBooster;
  hub.shopSkin = defaultSkin;
  hub.shopBall = defaultBall;

  if (system.isIos()) {
    hub.iosGamesService = &eng::iosGamesService(app_);
    setAchievementPosting({.isAndroid = false, .iosGames = hub.iosGamesService});
  }

  installRecordFunctions(app_);
  install(&CommonData::comma_value, [](double value) { return commaValue(value); });
  // Reads the hub's record at each call, so the level follows totalMeters without being stored.
  install(&CommonData::getLevel,
          [] { return playerLevel(eng::readCount(commonData().gameData, "totalMeters")); });
  install(&CommonData::getLevelName, [](int level) { return levelName(level); });
  install(&CommonData::playSound, [this](const eng::Sound& sound, const eng::PlayOptions& options) {
    return playSound(sound, options);
  });
  install(&CommonData::buttonSound, [this] { buttonSound(); });

  // Guards against a second registration, which would log the exit events twice.
  if (systemListener_ == 0) {
    systemListener_ =
        app_.addSystemListener([this](const eng::SystemEvent& event) { onSystemEvent(event); });
  }
}

// Both free functions reach the same app-held MenuServices, so what this one loads, such as the
// click sound, is there for the functions that setUpMenuSceneHub installs.
void loadMenuModule(eng::App& app) {
  app.service<MenuServices>().loadModule();
}

void setUpMenuSceneHub(eng::App& app) {
  app.service<MenuServices>().setUpSceneHub();
}

}  // namespace game
