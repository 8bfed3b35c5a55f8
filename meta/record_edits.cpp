/*
 * Edits the JSON game record in place and hands whole records to the hub's save function. The
 * edits do not save, so a caller makes its changes first and then calls saveRecord.
 */
#include "meta/record_edits.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/commonData.h"
#include "core/record_files.h"
#include "engine/util/json_util.h"

namespace game {

void addToCount(nlohmann::json& record, std::string_view key, double amount) {
  // A negative amount subtracts, and nothing stops the count at 0, so callers check the balance
  // first.
  record[std::string(key)] = recordNumber(eng::readCount(record, key) + amount);
}

bool isBundle(const CatalogItem& item) {
  return item.commonPacks || item.rarePacks || item.epicPacks;
}

void grantBundlePacks(nlohmann::json& gameData, const CatalogItem& bundle) {
  // A pack kind the bundle does not set leaves its count untouched.
  if (bundle.commonPacks) addToCount(gameData, "commonPacks", *bundle.commonPacks);
  if (bundle.rarePacks) addToCount(gameData, "rarePacks", *bundle.rarePacks);
  if (bundle.epicPacks) addToCount(gameData, "epicPacks", *bundle.epicPacks);
}

void copyEquippedItems(nlohmann::json& gameData) {
  const CommonData& hub = commonData();
  gameData["selectedSkin"] = hub.selectedSkin;
  gameData["selectedBall"] = hub.selectedBall;
  gameData["selectedField"] = hub.selectedField;
  gameData["selectedBooster"] = hub.selectedBooster;
}

void saveRecord(std::string_view fileName) {
  CommonData& hub = commonData();
  // Without a save function the change stays in memory only.
  if (!hub.saveTable) return;
  const bool shop = fileName == SHOP_FILE;
  hub.saveTable(shop ? hub.shopItems : hub.gameData, std::string(fileName));
}

}  // namespace game
