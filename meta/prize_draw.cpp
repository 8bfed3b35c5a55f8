#include "meta/prize_draw.h"

#include <utility>
#include <vector>

#include "meta/record_edits.h"

namespace game {
namespace {

// The draw of 11 to 20 rolls: 10 and then 1 to 10 more.
constexpr int kBaseRolls = 10;
constexpr std::int64_t kExtraRolls = 10;

std::vector<CatalogItemPtr> rowsWithin(const Catalog& catalog, int pool, int level) {
  std::vector<CatalogItemPtr> rows;
  auto it = catalog.packCategories().find(pool);
  if (it == catalog.packCategories().end()) return rows;
  for (const CatalogItemPtr& row : it->second) {
    if (row->level <= level) rows.push_back(row);
  }
  return rows;
}

// A uniform pick from a list that is not empty; a draw out of range is held to its ends.
const CatalogItemPtr& pick(const std::vector<CatalogItemPtr>& rows, const RandomDraw& draw) {
  const auto n = static_cast<std::int64_t>(rows.size());
  std::int64_t i = draw(n);
  if (i < 1) i = 1;
  if (i > n) i = n;
  return rows[static_cast<std::size_t>(i - 1)];
}

}  // namespace

int poolOfRoll(std::int64_t roll) {
  if (roll <= 1) return 1;
  if (roll <= 26) return 2;
  if (roll < 1028) return 3;
  return 4;
}

bool ownsItem(const nlohmann::json& ownedItems, const CatalogItem& item) {
  if (isBundle(item) || !ownedItems.is_object()) return false;
  auto it = ownedItems.find(item.id);
  return it != ownedItems.end() && it->is_boolean() && it->get<bool>();
}

PrizeDraw::PrizeDraw(const Catalog& catalog, RandomDraw draw)
    : catalog_(catalog), draw_(drawOrApp(std::move(draw))) {}

std::optional<DrawnPrize> PrizeDraw::draw(int level, const nlohmann::json& ownedItems) const {
  const std::size_t ownedCount = ownedItems.is_object() ? ownedItems.size() : 0;
  const bool fewOwned = ownedCount <= static_cast<std::size_t>(kFewOwnedItems);

  std::optional<DrawnPrize> candidate;
  int lastRoll = 0;
  const std::int64_t rolls = kBaseRolls + draw_(kExtraRolls);
  for (std::int64_t i = 0; i < rolls; ++i) {
    lastRoll = poolOfRoll(draw_(kPoolRoll));
    const std::vector<CatalogItemPtr> rows = rowsWithin(catalog_, lastRoll, level);
    if (!rows.empty()) candidate = DrawnPrize{.item = pick(rows, draw_), .pool = lastRoll};
  }
  if (candidate) {
    candidate->owned = ownsItem(ownedItems, *candidate->item);
    candidate->lastRoll = lastRoll;
  }
  if (candidate && !(fewOwned && candidate->owned)) return candidate;

  // The fallback from pool 4. With few items owned it keeps to the unowned rows: the same odds
  // as drawing again until one is unowned, in a single draw.
  std::vector<CatalogItemPtr> rows = rowsWithin(catalog_, kFallbackPool, level);
  if (fewOwned) {
    std::vector<CatalogItemPtr> unowned;
    for (const CatalogItemPtr& row : rows) {
      if (!ownsItem(ownedItems, *row)) unowned.push_back(row);
    }
    if (!unowned.empty()) rows = std::move(unowned);
  }
  if (rows.empty()) return candidate;
  const CatalogItemPtr& item = pick(rows, draw_);
  return DrawnPrize{.item = item,
                    .pool = kFallbackPool,
                    .lastRoll = kFallbackPool,
                    .owned = ownsItem(ownedItems, *item)};
}

}  // namespace game
