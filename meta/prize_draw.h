// The prize of a trophy pack: one random catalog row from the prize pools, within the player's
// level. Most rolls land in pool 4 (the common balls, fields, boosters and card-pack bundles);
// pool 1 and pool 2 each hold one skin and come up once and 25 times in 5000 rolls.
//
// A plain class over the catalog and an injected draw, so tests fix every roll.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "actors/random_draw.h"
#include "core/catalog.h"

namespace game {

// Rolls are whole numbers 1 to kPoolRoll.
inline constexpr std::int64_t kPoolRoll = 5000;
// The pool that every fallback draws from.
inline constexpr int kFallbackPool = 4;
// Up to this many owned items an owned candidate is replaced by an unowned pool-4 row.
inline constexpr int kFewOwnedItems = 10;

// The pool a roll of 1 to kPoolRoll picks: 1 gives pool 1, 2 to 26 pool 2, 27 to 1027 pool 3,
// 1028 and above pool 4.
int poolOfRoll(std::int64_t roll);

// One drawn prize.
struct DrawnPrize {
  CatalogItemPtr item;
  int pool = 0;        // the pool the row was drawn from
  int lastRoll = 0;    // the pool of the last roll, found a row or not; 4 after the fallback
  bool owned = false;  // already in the owned items (a card-pack bundle never is)
};

class PrizeDraw {
 public:
  // draw gives a uniform whole number 1 to n; an empty one uses the app's generator.
  PrizeDraw(const Catalog& catalog, RandomDraw draw = {});

  // Draws a prize for a player at `level` who owns `ownedItems` (the owned-items record, id to
  // true). 11 to 20 rolls each pick a pool and, when the pool has rows within the level, a
  // candidate among them; the last such roll stands. No candidate at all, or an owned one while
  // at most 10 items are owned, is replaced from pool 4: uniformly among its unowned rows within
  // the level while at most 10 are owned (pool 4 has eleven rows of level 0 and the bundles are
  // never owned, so there always is one), else by one draw among all of them. Nothing only when
  // pool 4 has no row within the level.
  std::optional<DrawnPrize> draw(int level, const nlohmann::json& ownedItems) const;

 private:
  const Catalog& catalog_;
  RandomDraw draw_;
};

// True when the owned-items record holds the id as owned.
bool ownsItem(const nlohmann::json& ownedItems, const CatalogItem& item);

}  // namespace game
