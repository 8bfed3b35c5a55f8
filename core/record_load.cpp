#include "core/record_load.h"

#include <string>
#include <string_view>
#include <utility>

#include "core/achivmentsManager.h"
#include "core/commonData.h"
#include "core/menu_services.h"
#include "core/record_files.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "core/translation.h"
#include "engine/app/app.h"
#include "engine/platform/android_games.h"
#include "engine/platform/system_info.h"
#include "engine/util/json_util.h"

namespace game {

using Json = nlohmann::json;

void loadGameData(eng::App& app, std::optional<Json> record) {
  CommonData& hub = commonData();
  eng::SystemInfo& system = app.service<eng::SystemInfo>();
  const bool delivered = record.has_value();
  hub.gameData = delivered ? std::move(*record) : newGameRecord(system.localeLanguage());

  hub.recordReloaded(
      RecordReloaded{.point = RecordLoadPoint::GameRecordInstalled,
                     .isFirstGame = eng::readCount(hub.gameData, "gamesCount") == 0});

  const bool damaged = completeGameRecord(hub.gameData, system.localeLanguage(), [&] {
    setCurrentLanguage(&hub.gameData, system.interfaceLanguage());
    hub.recordReloaded(RecordReloaded{.point = RecordLoadPoint::LanguageCompleted});
  });
  RecordStore& store = app.service<RecordStore>();
  // Values of the wrong type are gone from the record; the copy they came in is kept before any
  // save writes the completed record over it.
  if (delivered && damaged) store.keepLoadedCopyAside(GAME_DATA_FILE);
  // Ids from saved data name pictures later: only catalog items of the right category stay.
  validateEquipped(hub.gameData, nullptr);
  // Unlocks that came with a cloud copy must survive the next settlement's rewrite of the lists.
  restoreAchivmentsManager(hub.gameData);
  // Signed in (the sign-in's reload): every unlock, those of the cloud copy too, reaches the
  // games service, which ignores repeats; posts dropped while signed out arrive now.
  if (hub.androidGamesService && hub.androidGamesService->isSignedIn()) repostUnlockedAchivments();

  int level = playerLevel(eng::readCount(hub.gameData, "totalMeters"));
  hub.recordReloaded(RecordReloaded{
      .point = RecordLoadPoint::LevelKnown, .level = level, .levelTitle = levelName(level)});

  store.loadRemoteTable(SHOP_FILE,
                        [&app](std::optional<Json> items) { loadShopData(app, std::move(items)); });

  if (!store.launchCounted()) {
    store.markLaunchCounted();
    hub.gameData["appOpened"] = recordNumber(eng::readCount(hub.gameData, "appOpened") + 1);
    store.saveTable(hub.gameData, GAME_DATA_FILE);
    app.service<MenuServices>().logAppOpensWhenReady();
  }

  hub.recordReloaded(RecordReloaded{.point = RecordLoadPoint::GameRecordLoaded});
}

void loadShopData(eng::App& /*app*/, std::optional<Json> record) {
  CommonData& hub = commonData();
  hub.shopItems = record && record->is_object() ? std::move(*record) : Json::object();
  for (std::string_view id : {defaultSkin, defaultField, defaultBooster, defaultBall}) {
    hub.shopItems[std::string(id)] = true;
  }
  if (!hub.gameData.is_object()) return;
  validateEquipped(hub.gameData, &hub.shopItems);
  hub.selectedSkin = eng::readText(hub.gameData, "selectedSkin");
  hub.selectedBall = eng::readText(hub.gameData, "selectedBall");
  hub.selectedBooster = eng::readText(hub.gameData, "selectedBooster");
  hub.selectedField = eng::readText(hub.gameData, "selectedField");
  hub.recordReloaded(RecordReloaded{.point = RecordLoadPoint::OwnedItemsInstalled});
}

namespace {

// The load module's installs on the hub, held for the app's life.
struct RecordLoadInstalls {
  explicit RecordLoadInstalls(eng::App&) {}
  HubToken loadAfterLogin;
  HubToken saveTable;
  HubToken loadTable;
};

}  // namespace

void loadRecordsAtFirstShow(eng::App& app) {
  CommonData& hub = commonData();
  if (!hub.gameData.is_null()) return;
  app.service<RecordLoadInstalls>().loadAfterLogin =
      installOnHub(&CommonData::loadAfterLogin, [&app] {
        app.service<RecordStore>().loadRemoteTable(
            GAME_DATA_FILE,
            [&app](std::optional<Json> record) { loadGameData(app, std::move(record)); });
      });
  hub.loadAfterLogin();
}

void installRecordFunctions(eng::App& app) {
  RecordStore& store = app.service<RecordStore>();
  RecordLoadInstalls& installs = app.service<RecordLoadInstalls>();
  installs.saveTable =
      installOnHub(&CommonData::saveTable, [&store](const Json& record, const std::string& file) {
        return store.saveTable(record, file);
      });
  installs.loadTable = installOnHub(
      &CommonData::loadTable, [&store](const std::string& file) { return store.loadTable(file); });
}

}  // namespace game
