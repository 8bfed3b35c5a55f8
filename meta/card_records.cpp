/*
 * Reads and edits the saved records that commonData() holds in memory. Readers such as ownsCard()
 * treat a record of the wrong shape as empty and leave it alone, while writers first turn it into
 * an object. Edits do not save by themselves: the caller finishes with saveGameRecord() or
 * saveOwnedItems(). The total of owned cards is recounted from the map after each card entered, so
 * the two agree.
 */
#include "meta/card_records.h"

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/record_files.h"
#include "core/record_schema.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "meta/record_edits.h"

namespace game {
namespace {

// The owned cards of the game record, made an object when a damaged record holds something else.
nlohmann::json& cardsMap() {
  // Both levels are checked because indexing a JSON value of another type, such as an array, with
  // a string key throws. A missing "cards" is created as null by the lookup and then replaced as
  // well.
  nlohmann::json& record = commonData().gameData;
  if (!record.is_object()) record = nlohmann::json::object();
  nlohmann::json& cards = record["cards"];
  if (!cards.is_object()) cards = nlohmann::json::object();
  return cards;
}

void recountCards() {
  // Needs the record to be an object, which ownCard() ensures by going through cardsMap() first.
  commonData().gameData["totalCards"] = ownedCardCount();
}

}  // namespace

bool ownsCard(std::string_view id) {
  const nlohmann::json& record = commonData().gameData;
  if (!record.is_object()) return false;
  auto cards = record.find("cards");
  // Holding the key is enough; its value is not looked at.
  return cards != record.end() && cards->is_object() && cards->contains(id);
}

void enterRevealedCard(const std::string& id) {
  // The test must precede ownCard(), after which each card would look like a duplicate.
  if (ownsCard(id)) addToRecordCount("doubleCards", 1);
  ownCard(id);
}

void ownCard(const std::string& id) {
  cardsMap()[id] = true;
  recountCards();
}

int ownedCardCount() {
  const nlohmann::json& record = commonData().gameData;
  if (!record.is_object()) return 0;
  auto cards = record.find("cards");
  return cards != record.end() && cards->is_object() ? static_cast<int>(cards->size()) : 0;
}

double recordCount(std::string_view key) {
  return eng::readCount(commonData().gameData, key);
}

void addToRecordCount(std::string_view key, double amount) {
  nlohmann::json& record = commonData().gameData;
  if (!record.is_object()) record = nlohmann::json::object();
  addToCount(record, key, amount);
}

bool isAlbumRewardClaimed(int reward) {
  return isRewardClaimed(commonData().gameData, reward);
}

void markAlbumRewardClaimed(int reward) {
  nlohmann::json& record = commonData().gameData;
  if (!record.is_object()) record = nlohmann::json::object();
  setRewardClaimed(record, reward);
}

void addOwnedItem(const std::string& id) {
  nlohmann::json& items = commonData().shopItems;
  if (!items.is_object()) items = nlohmann::json::object();
  items[id] = true;
}

void saveGameRecord() {
  saveRecord(GAME_DATA_FILE);
}

void saveOwnedItems() {
  saveRecord(SHOP_FILE);
}

void logAlbumEvent(const std::string& name) {
  eng::AnalyticsService* analytics = commonData().analytics;
  // Without an analytics service nothing is sent. The figures are read at the call, so edits made
  // just before it are included.
  if (!analytics) return;
  analytics->logEvent(name, {{"gamesCount", eng::numberText(recordCount("gamesCount"))},
                             {"highScore", eng::numberText(recordCount("highScore"))},
                             {"letterMargin", eng::numberText(recordCount("letterMargin"))},
                             {"cardsCount", eng::numberText(recordCount("totalCards"))}});
}

}  // namespace game
