// Small edits of the saved records that the shop and the prize-ball packs share: counts written
// back as whole numbers, the packs a card-pack bundle grants, and the save of a whole record
// through the hub.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "core/catalog.h"
#include "core/record_schema.h"

namespace game {

// Adds amount to a count of the record (an absent count is 0).
void addToCount(nlohmann::json& record, std::string_view key, double amount);

// True for a card-pack bundle: it grants packs and is never owned.
bool isBundle(const CatalogItem& item);

// Adds a bundle's packs to the counts of the same names in the game record.
void grantBundlePacks(nlohmann::json& gameData, const CatalogItem& bundle);

// Copies the hub's four equipped items into the game record under the same keys.
void copyEquippedItems(nlohmann::json& gameData);

// Writes the hub's record of that file (SHOP_FILE: the owned items, else the game record) to
// its file and cloud copy. A failed save is not looked at: the change stays in memory and the
// next save writes it.
void saveRecord(std::string_view fileName);

}  // namespace game
