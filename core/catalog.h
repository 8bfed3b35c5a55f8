// The item catalog: every skin, ball, field, booster and card-pack bundle the player can own,
// with prices, pictures, unlock levels, prize pools and the skins' skills.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// The category keys, as the shop's tabs, the album's rewards and the shop's parameters name them.
inline constexpr std::string_view categorySkins = "skins";
inline constexpr std::string_view categoryBalls = "balls";
inline constexpr std::string_view categoryFields = "fields";
inline constexpr std::string_view categoryBoosts = "boosts";
inline constexpr std::string_view categoryCards = "cards";

// One row of the catalog. Readers share the catalog's own row; nothing changes it after the build.
struct CatalogItem {
  std::string id;    // key of shopItems and of the equipped-item fields
  std::string name;  // shown untranslated under the focused shop item
  int coinsCost = 0;
  int gemsCost = 0;
  std::string image;  // shop card, album reward icon, level-up panel
  double imgScale = 1;
  int level = 0;                    // player level from which the coin price is offered
  std::optional<int> packCategory;  // prize pool 1 to 4 of the trophy packs, if any
  std::string itemCategory;         // the row's category key, set only on rows with a pool
  bool hidden = false;              // left out of getActiveItems; no row carries it
  std::optional<int> commonPacks;   // card-pack bundles: exactly one of these three
  std::optional<int> rarePacks;
  std::optional<int> epicPacks;
};

using CatalogItemPtr = std::shared_ptr<const CatalogItem>;

// The four skills of a skin, each 2 to 9: speed sets the run's top speed, shoot the most goals of
// a run, power and skill the strength of left- and right-leg kicks.
struct SkinSkills {
  int speed = 0;
  int power = 0;
  int skill = 0;
  int shoot = 0;
};

// One category with its rows in shop order; positions count from 1 and are item references.
struct CategoryList {
  std::string category;  // its own key
  int index = 0;         // its tab position in the shop (2 to 6)
  std::vector<CatalogItemPtr> rows;

  // The row at `position` (from 1), or null outside 1..size.
  CatalogItemPtr at(int position) const;
};

// The whole catalog, built once per launch and shared by every reader.
class Catalog {
 public:
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  // The five category lists: skins, balls, fields, boosts, cards.
  const std::vector<CategoryList>& items() const { return items_; }
  // The list of a category key, or null for a key that names none.
  const CategoryList* category(std::string_view key) const;

  // Prize pool (1 to 4, all present) to its rows, categories in catalog order.
  const std::map<int, std::vector<CatalogItemPtr>>& packCategories() const {
    return packCategories_;
  }
  // Level to the rows unlocked at it; a level without rows has no entry.
  const std::map<int, std::vector<CatalogItemPtr>>& itemsByLevel() const { return itemsByLevel_; }
  // Skin id to its skills, one entry per skin.
  const std::map<std::string, SkinSkills, std::less<>>& skills() const { return skills_; }
  // The skills of a skin id, or null when the id is not a skin.
  const SkinSkills* skillsOf(std::string_view skinId) const;

  // A new list of the category's rows without `hidden`, in catalog order; empty for an unknown key.
  std::vector<CatalogItemPtr> getActiveItems(std::string_view key) const;

  // The row with this id, or null: ids from saved data are checked here before they name files.
  CatalogItemPtr findById(std::string_view id) const;
  // The row at a (category key, position from 1) reference, or null.
  CatalogItemPtr itemAt(std::string_view key, int position) const;
  // The category key of an id, or empty when no row has it.
  std::string_view categoryOf(std::string_view id) const;
  // True when the id is a row of that category ("is this a ball?").
  bool isInCategory(std::string_view id, std::string_view key) const;

 private:
  friend const Catalog& loadCatalog();
  Catalog();

  std::vector<CategoryList> items_;
  std::map<int, std::vector<CatalogItemPtr>> packCategories_;
  std::map<int, std::vector<CatalogItemPtr>> itemsByLevel_;
  std::map<std::string, SkinSkills, std::less<>> skills_;
  std::unordered_map<std::string_view, std::pair<CatalogItemPtr, std::string_view>> byId_;
};

// The catalog of this launch, built at the first call; every later call gives the same one.
const Catalog& loadCatalog();

}  // namespace game
