#include "core/catalog.h"

namespace game {

namespace {

// One skin row with its skills; a skin's display name is its id.
struct SkinRow {
  const char* id;
  int coins;
  int gems;
  int level;
  std::optional<int> pool;
  SkinSkills skills;
};

// One row of the other categories.
struct ItemRow {
  const char* id;
  const char* name;
  int coins;
  int gems;
  int level;
  std::optional<int> pool;
  const char* image;  // empty: the picture follows from the id (balls)
};

// A card-pack bundle: what it grants, besides its price and picture.
enum class PackKind { Common, Rare, Epic };
struct BundleRow {
  const char* id;
  const char* name;
  int coins;
  int gems;
  PackKind kind;
  int packs;
  const char* image;
};

constexpr std::optional<int> noPool;

// clang-format off
const SkinRow skinRows[] = {
    {"Dravik",  500,  5,  0, noPool, {6, 5, 7, 7}},
    {"Marosh",  700,  7,  1, 1,      {6, 9, 5, 3}},
    {"Turo",    700,  7,  1, 2,      {7, 9, 5, 4}},
    {"Quillan", 1000, 10, 2, noPool, {9, 6, 6, 5}},
    {"Zephro",  3000, 20, 3, noPool, {9, 2, 8, 7}},
    {"Brantu",  6500, 40, 4, noPool, {6, 7, 8, 6}},
    {"Kolani",  7500, 50, 5, noPool, {9, 7, 9, 9}},
    {"Sorvano", 8500, 60, 6, noPool, {7, 9, 8, 9}},
    {"Yusko",   9500, 70, 7, noPool, {8, 9, 6, 7}},
};
// clang-format on

const ItemRow ballRows[] = {
    {"NormalBall", "NormalBall", 50, 1, 0, 4, ""},
    {"OldBall", "Old Ball", 100, 1, 1, 4, ""},
    {"WhiteBall", "White Ball", 150, 1, 4, 3, ""},
    {"ReedBall", "Reed Ball", 300, 2, 5, 3, ""},
    {"RedBall", "Red Ball", 400, 2, 6, 4, ""},
    {"YellowBall", "Yellow Ball", 500, 2, 8, 3, ""},
    {"CujuBall", "Cuju Ball", 500, 4, 10, 4, ""},
    {"PowerBall", "Power Ball", 700, 6, 11, 4, ""},
    {"JastorWhiteBall", "Jastor White", 1000, 10, 17, 3, ""},
    {"JastorYellowBall", "Jastor Yellow", 1000, 10, 21, 3, ""},
};

const ItemRow fieldRows[] = {
    {"Stadium", "Stadium", 300, 2, 0, 4, "images/shop/fields/LVLIconSoccerField.png"},
    {"Glacier", "Glacier", 300, 2, 5, 4, "images/shop/fields/LVLIconIcySeas.png"},
    {"Desert", "Desert", 300, 2, 7, 3, "images/shop/fields/LVLIconDeasert.png"},
    {"Castle", "Castle", 300, 2, 9, 3, "images/shop/fields/LVLIconCastle.png"},
    {"EagleField", "Eagle", 300, 2, 12, 4, "images/shop/fields/LVLIconEagleMountain.png"},
};

const ItemRow boostRows[] = {
    {"fireBall", "Fire", 300, 2, 1, 4, "images/boostparticles/ShopImgToonFire.png"},
    {"purpleSmoke", "purpleSmoke", 400, 2, 2, 4, "images/boostparticles/ShopImgPurpleSmoke.png"},
    {"rgbGlow", "Rainbow", 750, 3, 3, 4, "images/boostparticles/ShopImgRGBBall.png"},
    {"ice", "Ice", 1000, 4, 6, 4, "images/boostparticles/ShopImgIcyBall.png"},
    {"ultraBall", "Ultra", 1200, 5, 10, 4, "images/boostparticles/ClassicFire.png"},
    {"electric", "Electric", 1400, 6, 13, 4, "images/boostparticles/ShopImgElectric.png"},
    {"pixelBall", "Pixel", 1600, 7, 14, 4, "images/boostparticles/PixelFire.png"},
};

// Every bundle unlocks at level 0 and is in prize pool 4.
const BundleRow bundleRows[] = {
    {"1common", "1 Common Pack", 100, 1, PackKind::Common, 1,
     "images/shop/cards/CommonPackItem.png"},
    {"1rare", "1 Rare Pack", 300, 3, PackKind::Rare, 1, "images/shop/cards/RarePackItem.png"},
    {"1epic", "1 Epic Pack", 500, 5, PackKind::Epic, 1, "images/shop/cards/EpicPackItem.png"},
    {"5common", "5 Common Pack", 400, 4, PackKind::Common, 5,
     "images/shop/cards/Common5PackItem.png"},
    {"5rare", "5 Rare Packs", 1500, 12, PackKind::Rare, 5, "images/shop/cards/RarePack5Item.png"},
    {"5epic", "5 Epic Packs", 2500, 20, PackKind::Epic, 5, "images/shop/cards/EpicPack5Item.png"},
    {"10common", "10 Common Packs", 600, 6, PackKind::Common, 10,
     "images/shop/cards/Common10PackItem.png"},
    {"10rare", "10 Rare Packs", 2000, 18, PackKind::Rare, 10,
     "images/shop/cards/RarePack10Item.png"},
    {"10epic", "10 Epic Pack", 3500, 30, PackKind::Epic, 10,
     "images/shop/cards/EpicPack10Item.png"},
};

// A row with the fields every category has; the rest keep their defaults.
CatalogItem makeItem(const char* id, const char* name, int coins, int gems, int level,
                     std::optional<int> pool, std::string image) {
  CatalogItem item;
  item.id = id;
  item.name = name;
  item.coinsCost = coins;
  item.gemsCost = gems;
  item.image = std::move(image);
  item.level = level;
  item.packCategory = pool;
  return item;
}

CatalogItem makeItem(const ItemRow& r, std::string image) {
  return makeItem(r.id, r.name, r.coins, r.gems, r.level, r.pool, std::move(image));
}

// Adds a row at the end of its category; a row in a prize pool also learns its category key,
// which the prize-ball packs read from the pool.
void append(CategoryList& list, CatalogItem item) {
  if (item.packCategory) item.itemCategory = list.category;
  list.rows.push_back(std::make_shared<const CatalogItem>(std::move(item)));
}

}  // namespace

CatalogItemPtr CategoryList::at(int position) const {
  if (position < 1 || position > static_cast<int>(rows.size())) return nullptr;
  return rows[static_cast<size_t>(position - 1)];
}

Catalog::Catalog() {
  // The lists in tab order, and the four prize pools present from the start even if empty.
  for (auto [key, index] :
       {std::pair{categorySkins, 2}, std::pair{categoryBalls, 3}, std::pair{categoryFields, 4},
        std::pair{categoryBoosts, 5}, std::pair{categoryCards, 6}}) {
    items_.push_back(CategoryList{.category = std::string(key), .index = index, .rows = {}});
  }
  for (int pool = 1; pool <= 4; ++pool) packCategories_[pool];

  // The rows of each category in shop order.
  auto& skins = items_[0];
  for (const auto& r : skinRows) {
    append(skins, makeItem(r.id, r.id, r.coins, r.gems, r.level, r.pool,
                           std::string("images/shop/skins/") + r.id + ".png"));
    skills_.emplace(r.id, r.skills);
  }
  for (const auto& r : ballRows)
    append(items_[1], makeItem(r, std::string("balls/") + r.id + ".png"));
  for (const auto& r : fieldRows) append(items_[2], makeItem(r, r.image));
  for (const auto& r : boostRows) append(items_[3], makeItem(r, r.image));
  for (const auto& r : bundleRows) {
    CatalogItem item = makeItem(r.id, r.name, r.coins, r.gems, 0, 4, r.image);
    switch (r.kind) {
      case PackKind::Common:
        item.commonPacks = r.packs;
        break;
      case PackKind::Rare:
        item.rarePacks = r.packs;
        break;
      case PackKind::Epic:
        item.epicPacks = r.packs;
        break;
    }
    append(items_[4], std::move(item));
  }

  // The indexes, walking the categories in tab order, so inside a pool or a level the skins
  // come first and every category keeps its shop order.
  for (const auto& list : items_) {
    for (const auto& row : list.rows) {
      if (row->packCategory) packCategories_[*row->packCategory].push_back(row);
      itemsByLevel_[row->level].push_back(row);
      byId_.emplace(row->id, std::pair{row, std::string_view(list.category)});
    }
  }
}

const CategoryList* Catalog::category(std::string_view key) const {
  for (const auto& list : items_) {
    if (list.category == key) return &list;
  }
  return nullptr;
}

const SkinSkills* Catalog::skillsOf(std::string_view skinId) const {
  auto it = skills_.find(skinId);
  return it == skills_.end() ? nullptr : &it->second;
}

std::vector<CatalogItemPtr> Catalog::getActiveItems(std::string_view key) const {
  std::vector<CatalogItemPtr> active;
  if (const auto* list = category(key)) {
    for (const auto& row : list->rows) {
      if (!row->hidden) active.push_back(row);
    }
  }
  return active;
}

CatalogItemPtr Catalog::findById(std::string_view id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second.first;
}

CatalogItemPtr Catalog::itemAt(std::string_view key, int position) const {
  const auto* list = category(key);
  return list ? list->at(position) : nullptr;
}

std::string_view Catalog::categoryOf(std::string_view id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? std::string_view() : it->second.second;
}

bool Catalog::isInCategory(std::string_view id, std::string_view key) const {
  auto found = categoryOf(id);
  return !found.empty() && found == key;
}

const Catalog& loadCatalog() {
  static const Catalog catalog;
  return catalog;
}

}  // namespace game
