// The prize draw with every roll fixed: which pool a roll picks, the level limit, the last
// roll that found a row, the fallback to pool 4 and when an owned prize stands.
#include "meta/prize_draw.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/catalog.h"
#include "tests/meta/packs/fixed_draw.h"

namespace {

using nlohmann::json;
using packs_test::FixedDraw;

std::vector<std::string> poolIds(int pool, int level) {
  std::vector<std::string> ids;
  for (const auto& row : game::loadCatalog().packCategories().at(pool)) {
    if (row->level <= level) ids.push_back(row->id);
  }
  return ids;
}

game::DrawnPrize drawWith(FixedDraw& fixed, int level, const json& owned = json::object()) {
  game::PrizeDraw draw(game::loadCatalog(), packs_test::drawFrom(fixed));
  auto prize = draw.draw(level, owned);
  EXPECT_TRUE(prize);
  return prize.value_or(game::DrawnPrize{});
}

// The default items and `more` more, to reach a count of owned entries.
json ownedItems(std::vector<std::string> more) {
  json owned = {{"Kolani", true}, {"NormalBall", true}, {"Castle", true}, {"fireBall", true}};
  for (const auto& id : more) owned[id] = true;
  return owned;
}

TEST(PrizeDraw, EachRollPicksItsPool) {
  struct Case {
    std::int64_t roll;
    int pool;
  };
  const Case cases[] = {{1, 1}, {2, 2}, {26, 2}, {27, 3}, {1027, 3}, {1028, 4}, {5000, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(game::poolOfRoll(c.roll), c.pool) << c.roll;
    // Every roll the same, at a level where every pool has rows: the prize comes from that pool.
    FixedDraw fixed{.extra = 1, .rolls = {c.roll}};
    const game::DrawnPrize prize = drawWith(fixed, 30);
    EXPECT_EQ(prize.pool, c.pool) << c.roll;
    ASSERT_TRUE(prize.item);
    EXPECT_EQ(prize.item->packCategory, c.pool) << c.roll;
    EXPECT_EQ(fixed.rollsAsked, 11);
  }
}

TEST(PrizeDraw, TenPlusOneToTenRolls) {
  for (std::int64_t extra : {1, 4, 10}) {
    FixedDraw fixed{.extra = extra, .rolls = {3000}};
    drawWith(fixed, 0);
    EXPECT_EQ(fixed.rollsAsked, 10 + extra);
    // One pick per roll that found rows (pool 4 has eleven rows of level 0).
    EXPECT_EQ(fixed.pickRanges, std::vector<std::int64_t>(10 + extra, 11));
  }
}

TEST(PrizeDraw, OnlyRowsWithinTheLevel) {
  struct Case {
    const char* what;
    int level;
    std::vector<std::int64_t> rolls;
    std::vector<std::int64_t> picks;
    int pool;
    std::string id;
  };
  const Case cases[] = {
      // Pools 1 and 2 start at level 1 and pool 3 at level 4: at level 0 every prize is pool 4's.
      {"level 0, pool 1 rolls", 0, {1}, {1}, 4, "NormalBall"},
      {"level 0, pool 2 rolls", 0, {20}, {2}, 4, "Stadium"},
      {"level 0, pool 3 rolls", 0, {500}, {3}, 4, "1common"},
      {"level 1, roll 1", 1, {1}, {1}, 1, "Marosh"},
      {"level 1, roll 2", 1, {2}, {1}, 2, "Turo"},
      // WhiteBall is level 4: a pool-3 roll at level 3 finds nothing, so pool 4 gives the prize.
      {"level 3, pool 3 rolls", 3, {27}, {1}, 4, "NormalBall"},
      {"level 4, pool 3 rolls", 4, {27}, {1}, 3, "WhiteBall"},
  };
  for (const Case& c : cases) {
    FixedDraw fixed{.extra = 1, .rolls = c.rolls, .picks = c.picks};
    const game::DrawnPrize prize = drawWith(fixed, c.level, json::object());
    ASSERT_TRUE(prize.item) << c.what;
    EXPECT_EQ(prize.item->id, c.id) << c.what;
    EXPECT_EQ(prize.pool, c.pool) << c.what;
  }
}

TEST(PrizeDraw, TheLastRollThatFoundARowStands) {
  // Level 1: ten rolls of pool 1 (Marosh), one of pool 2 (Turo), one of pool 3 (no row yet).
  FixedDraw fixed{.extra = 2, .rolls = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 30}};
  const game::DrawnPrize prize = drawWith(fixed, 1);
  EXPECT_EQ(prize.item->id, "Turo");
  EXPECT_EQ(prize.pool, 2);
  // The event names the pool of the last roll, though it found nothing.
  EXPECT_EQ(prize.lastRoll, 3);
  EXPECT_EQ(fixed.rollsAsked, 12);
  EXPECT_EQ(fixed.pickRanges.size(), 11u);  // no pick for the empty pool-3 roll
}

TEST(PrizeDraw, FewOwnedItemsNeverGetAnOwnedPrize) {
  // Ten owned, Marosh among them: the fallback draws among the unowned pool-4 rows of level 1.
  const json owned = ownedItems({"Marosh", "Turo", "Stadium", "OldBall", "Dravik", "Glacier"});
  ASSERT_EQ(owned.size(), 10u);
  std::vector<std::string> unowned;
  for (const auto& id : poolIds(4, 1)) {
    if (!owned.contains(id)) unowned.push_back(id);
  }
  for (std::int64_t last : {std::int64_t{1}, static_cast<std::int64_t>(unowned.size())}) {
    FixedDraw fixed{.extra = 1, .rolls = {1}};
    fixed.picks = std::vector<std::int64_t>(11, 1);
    fixed.picks.push_back(last);
    const game::DrawnPrize prize = drawWith(fixed, 1, owned);
    EXPECT_EQ(prize.pool, 4);
    EXPECT_FALSE(prize.owned);
    EXPECT_EQ(prize.item->id, unowned.at(static_cast<std::size_t>(last - 1)));
    EXPECT_EQ(fixed.pickRanges.back(), static_cast<std::int64_t>(unowned.size()));
  }
}

TEST(PrizeDraw, ManyOwnedItemsLetAnOwnedPrizeStand) {
  const json owned =
      ownedItems({"Marosh", "Turo", "Stadium", "OldBall", "Dravik", "Glacier", "RedBall"});
  ASSERT_EQ(owned.size(), 11u);
  FixedDraw fixed{.extra = 1, .rolls = {1}};
  const game::DrawnPrize prize = drawWith(fixed, 1, owned);
  EXPECT_EQ(prize.item->id, "Marosh");
  EXPECT_EQ(prize.pool, 1);
  EXPECT_TRUE(prize.owned);
  EXPECT_EQ(fixed.pickRanges.size(), 11u);  // no fallback draw

  // No candidate at all: one draw among all of pool 4 within the level, owned or not.
  FixedDraw none{.extra = 1, .rolls = {1}};
  const game::DrawnPrize fallback = drawWith(none, 0, owned);
  EXPECT_EQ(fallback.pool, 4);
  EXPECT_EQ(fallback.item->id, "NormalBall");
  EXPECT_TRUE(fallback.owned);
  EXPECT_EQ(none.pickRanges, std::vector<std::int64_t>{11});
}

TEST(PrizeDraw, BundlesAreNeverOwned) {
  const json owned = ownedItems({"1common"});
  const auto& catalog = game::loadCatalog();
  EXPECT_FALSE(game::ownsItem(owned, *catalog.findById("1common")));
  EXPECT_TRUE(game::ownsItem(owned, *catalog.findById("Kolani")));
  EXPECT_FALSE(game::ownsItem(json{{"Kolani", "yes"}}, *catalog.findById("Kolani")));
}

}  // namespace
