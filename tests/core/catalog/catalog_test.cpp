/*
 * Checks the shop tables and the lookups built over them. loadCatalog hands out one shared
 * catalog, whose rows are shared pointers that appear again in the lookups by id, position, level
 * and prize pool. Many checks therefore compare pointers or add up row counts against the 40 rows
 * of the five categories. The tests only read, so they can run in any order.
 */
#include "core/catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

// Reduces rows to their ids, in order, so that a failed comparison prints names rather than
// pointers.
std::vector<std::string> ids(const std::vector<CatalogItemPtr>& rows) {
  std::vector<std::string> out;
  for (const auto& row : rows) out.push_back(row->id);
  return out;
}

TEST(Catalog, CategoriesInTabOrderWithTheirCounts) {
  struct Expected {
    const char* key;
    int index;
    size_t rows;
  };
  const Expected expected[] = {
      {"skins", 2, 9}, {"balls", 3, 10}, {"fields", 4, 5}, {"boosts", 5, 7}, {"cards", 6, 9}};
  const auto& items = loadCatalog().items();
  ASSERT_EQ(items.size(), std::size(expected));
  size_t total = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    EXPECT_EQ(items[i].category, expected[i].key);
    EXPECT_EQ(items[i].index, expected[i].index);
    EXPECT_EQ(items[i].rows.size(), expected[i].rows);
    // category returns a pointer into items(), not a copy, so the addresses have to match.
    EXPECT_EQ(loadCatalog().category(expected[i].key), &items[i]);
    total += items[i].rows.size();
  }
  // 9 + 10 + 5 + 7 + 9 = 40; the level index is held to the same number. Adding a row means
  // changing its category's count and both totals.
  EXPECT_EQ(total, 40u);
}

TEST(Catalog, RowsAreSharedAndIdsUnique) {
  const auto& catalog = loadCatalog();
  EXPECT_EQ(&catalog, &loadCatalog());
  std::set<std::string> seen;
  for (const auto& list : catalog.items()) {
    for (const auto& row : list.rows) {
      EXPECT_TRUE(seen.insert(row->id).second) << row->id;
      // Comparing shared pointers compares addresses, so an equal copy would fail.
      EXPECT_EQ(catalog.findById(row->id), row) << "lookup must give the catalog's own row";
      EXPECT_EQ(row->imgScale, 1);
      EXPECT_FALSE(row->hidden);
      // A row outside the prize pools has an empty itemCategory, even though it sits in a
      // category's list.
      EXPECT_EQ(row->itemCategory, row->packCategory ? list.category : "") << row->id;
    }
  }
}

TEST(Catalog, SampleRowsHoldTheirFields) {
  const auto& catalog = loadCatalog();
  // Positions count from 1, so this is the seventh skin.
  auto kolani = catalog.itemAt("skins", 7);
  ASSERT_TRUE(kolani);
  EXPECT_EQ(kolani->id, "Kolani");
  EXPECT_EQ(kolani->name, "Kolani");
  EXPECT_EQ(kolani->coinsCost, 7500);
  EXPECT_EQ(kolani->gemsCost, 50);
  EXPECT_EQ(kolani->image, "images/shop/skins/Kolani.png");
  EXPECT_FALSE(kolani->packCategory);

  auto reed = catalog.findById("ReedBall");
  ASSERT_TRUE(reed);
  EXPECT_EQ(reed->name, "Reed Ball");
  EXPECT_EQ(reed->image, "balls/ReedBall.png");
  EXPECT_EQ(reed->packCategory, 3);

  auto eagle = catalog.itemAt("fields", 5);
  ASSERT_TRUE(eagle);
  EXPECT_EQ(eagle->id, "EagleField");
  EXPECT_EQ(eagle->name, "Eagle");
  EXPECT_EQ(eagle->image, "images/shop/fields/LVLIconEagleMountain.png");

  auto ultra = catalog.findById("ultraBall");
  ASSERT_TRUE(ultra);
  EXPECT_EQ(ultra->image, "images/boostparticles/ClassicFire.png");
  EXPECT_EQ(ultra->level, 10);
}

TEST(Catalog, BundlesGrantExactlyOnePackKind) {
  struct Expected {
    const char* id;
    const char* name;
    // An empty value means the bundle does not grant that kind. It differs from 0, so a row
    // holding 0 would fail the comparison.
    std::optional<int> common, rare, epic;
  };
  const Expected expected[] = {
      {"1common", "1 Common Pack", 1, {}, {}},     {"1rare", "1 Rare Pack", {}, 1, {}},
      {"1epic", "1 Epic Pack", {}, {}, 1},         {"5common", "5 Common Pack", 5, {}, {}},
      {"5rare", "5 Rare Packs", {}, 5, {}},        {"5epic", "5 Epic Packs", {}, {}, 5},
      {"10common", "10 Common Packs", 10, {}, {}}, {"10rare", "10 Rare Packs", {}, 10, {}},
      {"10epic", "10 Epic Pack", {}, {}, 10},
  };
  auto bundles = loadCatalog().getActiveItems("cards");
  ASSERT_EQ(bundles.size(), std::size(expected));
  for (size_t i = 0; i < bundles.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(bundles[i]->id, expected[i].id);
    EXPECT_EQ(bundles[i]->name, expected[i].name);
    EXPECT_EQ(bundles[i]->commonPacks, expected[i].common);
    EXPECT_EQ(bundles[i]->rarePacks, expected[i].rare);
    EXPECT_EQ(bundles[i]->epicPacks, expected[i].epic);
    EXPECT_EQ(bundles[i]->level, 0);
    EXPECT_EQ(bundles[i]->packCategory, 4);
  }
  // A row that is not a bundle has no pack count at all.
  EXPECT_FALSE(loadCatalog().findById("Kolani")->commonPacks);
}

TEST(Catalog, EverySkinHasFourSkillsInBarRange) {
  const auto& catalog = loadCatalog();
  const auto& skins = catalog.category("skins")->rows;
  // Equal sizes, together with a hit for each skin below, mean that the skills table has no entry
  // without a skin.
  EXPECT_EQ(catalog.skills().size(), skins.size());
  for (const auto& skin : skins) {
    SCOPED_TRACE(skin->id);
    const SkinSkills* s = catalog.skillsOf(skin->id);
    ASSERT_NE(s, nullptr);
    for (int v : {s->speed, s->power, s->skill, s->shoot}) {
      EXPECT_GE(v, 2);
      EXPECT_LE(v, 9);
    }
  }
  const SkinSkills* zephro = catalog.skillsOf("Zephro");
  ASSERT_NE(zephro, nullptr);
  EXPECT_EQ(zephro->speed, 9);
  EXPECT_EQ(zephro->power, 2);
  EXPECT_EQ(zephro->skill, 8);
  EXPECT_EQ(zephro->shoot, 7);
  // An id that exists but is not a skin gives a null pointer, so callers have to check the result.
  EXPECT_EQ(catalog.skillsOf("NormalBall"), nullptr);
}

TEST(Catalog, ItemsByLevel) {
  const auto& byLevel = loadCatalog().itemsByLevel();
  // at() throws for a level without an entry, which fails the test instead of adding an empty one.
  EXPECT_EQ(ids(byLevel.at(1)),
            (std::vector<std::string>{"Marosh", "Turo", "OldBall", "fireBall"}));
  EXPECT_EQ(ids(byLevel.at(5)), (std::vector<std::string>{"Kolani", "ReedBall", "Glacier"}));
  EXPECT_EQ(ids(byLevel.at(10)), (std::vector<std::string>{"CujuBall", "ultraBall"}));
  // The nine card bundles have level 0, so three of these twelve rows come from other categories.
  EXPECT_EQ(byLevel.at(0).size(), 12u);
  EXPECT_EQ(ids(byLevel.at(21)), (std::vector<std::string>{"JastorYellowBall"}));

  std::set<int> levels;
  size_t indexed = 0;
  for (const auto& [level, rows] : byLevel) {
    levels.insert(level);
    indexed += rows.size();
  }
  // The loop adds 0 to 14 to these two. Levels without items have no key, so code that walks the
  // levels must expect gaps.
  std::set<int> expected{17, 21};
  for (int l = 0; l <= 14; ++l) expected.insert(l);
  EXPECT_EQ(levels, expected) << "no entry for 15, 16, 18 to 20 or above 21";
  // A row left out of the index or filed twice would change this sum.
  EXPECT_EQ(indexed, 40u);
}

TEST(Catalog, PrizePools) {
  const auto& pools = loadCatalog().packCategories();
  ASSERT_EQ(pools.size(), 4u);
  EXPECT_EQ(ids(pools.at(1)), (std::vector<std::string>{"Marosh"}));
  EXPECT_EQ(ids(pools.at(2)), (std::vector<std::string>{"Turo"}));
  EXPECT_EQ(ids(pools.at(3)),
            (std::vector<std::string>{"WhiteBall", "ReedBall", "YellowBall", "JastorWhiteBall",
                                      "JastorYellowBall", "Desert", "Castle"}));
  // The pools hold 1 + 1 + 7 + 24 = 33 of the 40 rows. The other seven, Kolani among them, have no
  // pack category and cannot be found here.
  EXPECT_EQ(pools.at(4).size(), 24u);
  std::set<std::string> pool4;
  for (const auto& row : pools.at(4)) pool4.insert(row->itemCategory);
  EXPECT_EQ(pool4, (std::set<std::string>{"balls", "fields", "boosts", "cards"}));
}

TEST(Catalog, ActiveItemsAndLookups) {
  const auto& catalog = loadCatalog();
  auto balls = catalog.getActiveItems("balls");
  EXPECT_EQ(balls, catalog.category("balls")->rows) << "position n names the same row in both";
  // An unknown key gives an empty list here, while category gives a null pointer for one.
  EXPECT_TRUE(catalog.getActiveItems("hats").empty());
  EXPECT_TRUE(catalog.getActiveItems("").empty());
  // Keys are matched with their case.
  EXPECT_EQ(catalog.category("Skins"), nullptr);

  struct At {
    const char* key;
    int position;
    const char* id;  // nullptr: no row there
  };
  // There are nine skins, so 1 and 9 are the ends, and 0, 10 and -1 fall just outside or below the
  // range; these and an unknown category give no row.
  const At refs[] = {{"skins", 1, "Dravik"}, {"skins", 2, "Marosh"},     {"skins", 9, "Yusko"},
                     {"skins", 10, nullptr}, {"skins", 0, nullptr},      {"skins", -1, nullptr},
                     {"cards", 9, "10epic"}, {"boosts", 7, "pixelBall"}, {"hats", 1, nullptr}};
  for (const auto& r : refs) {
    SCOPED_TRACE(std::string(r.key) + " " + std::to_string(r.position));
    auto row = catalog.itemAt(r.key, r.position);
    if (r.id) {
      ASSERT_TRUE(row);
      EXPECT_EQ(row->id, r.id);
    } else {
      EXPECT_FALSE(row);
    }
  }
}

TEST(Catalog, CategoryTest) {
  const auto& catalog = loadCatalog();
  struct Case {
    const char* id;
    const char* category;  // "" for no row
  };
  // Ids have to match exactly: a change of case or a path put in front finds no row, and neither
  // does the empty id.
  const Case cases[] = {{"NormalBall", "balls"}, {"JastorYellowBall", "balls"},
                        {"Dravik", "skins"},     {"Castle", "fields"},
                        {"fireBall", "boosts"},  {"10epic", "cards"},
                        {"Ball001", ""},         {"normalball", ""},
                        {"../NormalBall", ""},   {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(catalog.categoryOf(c.id), c.category);
    EXPECT_EQ(catalog.isInCategory(c.id, "balls"), std::string(c.category) == "balls");
    // Tests for a non-empty category string, which here stands for an existing row.
    EXPECT_EQ(catalog.findById(c.id) != nullptr, *c.category != '\0');
  }
  // categoryOf gives "" for an id without a row, so merely comparing it with the asked category
  // would answer true here. An unknown id must not count as a member of the empty category.
  EXPECT_FALSE(catalog.isInCategory("", ""));
}

}  // namespace
}  // namespace game
