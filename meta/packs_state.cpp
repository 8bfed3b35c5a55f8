/*
 * Applies the rules of buying and opening trophy packs to the shared game record, with no view of
 * its own. A purchase moves coins to the spent count and adds a pack. Opening spends a pack, draws
 * a prize, enters it and remembers it, and equipping acts on that remembered prize, so it needs an
 * opening first. The records are fetched from the hub on each call instead of being kept here, and
 * each change is saved before the method returns.
 */
#include "meta/packs_state.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/commonData.h"
#include "core/menu_services.h"
#include "core/record_files.h"
#include "core/translation.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "meta/record_edits.h"

namespace game {
namespace {

constexpr std::array<int, 9> kMilestones = {1, 2, 5, 10, 15, 20, 30, 50, 100};

void logEvent(const std::string& name, const eng::AnalyticsParams& params) {
  if (auto* analytics = commonData().analytics) analytics->logEvent(name, params);
}

// The hub's level function wins when it is set; otherwise the level is worked out from the total
// meters in the record.
int playerLevelNow() {
  const CommonData& hub = commonData();
  if (hub.getLevel) return hub.getLevel();
  return playerLevel(eng::readCount(hub.gameData, "totalMeters"));
}

}  // namespace

// The match is exact, and a purchase raises the count by one, so a milestone is reported when it
// is reached and not again after it: 5 gives "Bought 5 packs", 6 gives nothing.
std::optional<std::string> packsMilestoneEvent(double packsBought) {
  for (int milestone : kMilestones) {
    if (packsBought == milestone) return "Bought " + std::to_string(milestone) + " packs";
  }
  return std::nullopt;
}

// Spent coins are added back, so 40 held and 300 spent report 340. The average divides by at least
// 1, which keeps a record with no games from dividing by zero.
eng::AnalyticsParams packsMilestoneParams(const nlohmann::json& gameData) {
  const double games = eng::readCount(gameData, "gamesCount");
  return {
      {"gamesCount", eng::numberText(games)},
      {"usedPacks", eng::numberText(eng::readCount(gameData, "usedpacks"))},
      {"highScore", eng::numberText(eng::readCount(gameData, "highScore"))},
      {"totalCoins",
       eng::numberText(eng::readCount(gameData, "coins") + eng::readCount(gameData, "usedcoins"))},
      {"avgScore", eng::numberText(eng::readCount(gameData, "totalScore") / std::max(games, 1.0))},
  };
}

// The catalog is kept by reference here, so it must outlive this object.
PacksState::PacksState(const Catalog& catalog, RandomDraw draw)
    : catalog_(catalog), draw_(catalog, std::move(draw)) {}

double PacksState::coins() const {
  return eng::readCount(commonData().gameData, "coins");
}

double PacksState::packs() const {
  return eng::readCount(commonData().gameData, "packs");
}

bool PacksState::buy() {
  // Tested again here, at the release: the cover over the button is redrawn only with the
  // counters, so it alone cannot keep the balance from going below 0.
  if (!canBuy()) return false;
  nlohmann::json& record = commonData().gameData;
  addToCount(record, "coins", -kPackPrice);
  addToCount(record, "usedcoins", kPackPrice);
  addToCount(record, "packs", 1);
  addToCount(record, "packsBought", 1);
  saveRecord(GAME_DATA_FILE);
  // Read after the count was raised, so the event and its values include this purchase.
  if (auto event = packsMilestoneEvent(eng::readCount(record, "packsBought"))) {
    logEvent(*event, packsMilestoneParams(record));
  }
  return true;
}

std::optional<OpenedPrize> PacksState::open() {
  if (packs() <= 0) return std::nullopt;
  CommonData& hub = commonData();
  // Drawn before anything is spent: when no row fits the player's level, the pack stays in the
  // record.
  const std::optional<DrawnPrize> drawn = draw_.draw(playerLevelNow(), hub.shopItems);
  if (!drawn) return std::nullopt;
  // The pack is spent, its prize entered and both records saved in this one step, so leaving
  // the screen while the ball is still opening loses nothing.
  nlohmann::json& record = hub.gameData;
  addToCount(record, "packs", -1);
  addToCount(record, "usedpacks", 1);
  const CatalogItem& item = *drawn->item;
  // An owned prize must be caught first, or it would be entered a second time and pay no coins.
  // Bundles never count as owned, so they always reach the next branch.
  if (drawn->owned) {
    addToCount(record, "coins", kOwnedPrizeCoins);
  } else if (isBundle(item)) {
    // A bundle gives its packs, as bought in the shop: owned, it would show Use there and never
    // be sold again.
    grantBundlePacks(record, item);
  } else {
    // Setting a string key on a JSON value that is neither an object nor null throws, so such a
    // record is replaced by an empty object first.
    if (!hub.shopItems.is_object()) hub.shopItems = nlohmann::json::object();
    hub.shopItems[item.id] = true;
  }
  saveRecord(SHOP_FILE);
  saveRecord(GAME_DATA_FILE);
  // The index sent is the pool of the last roll, which can differ from the pool the prize came
  // from when that roll found no row.
  logEvent("openPack", {{"categoryIdx", std::to_string(drawn->lastRoll)}, {"item", item.id}});

  const std::string_view category =
      item.itemCategory.empty() ? catalog_.categoryOf(item.id) : item.itemCategory;
  prize_ = OpenedPrize{.item = drawn->item,
                       .category = std::string(category),
                       .pool = drawn->pool,
                       .owned = drawn->owned};
  return prize_;
}

// The 20 in the text is written out, so it has to be changed together with kOwnedPrizeCoins.
std::string PacksState::prizeTitle(const OpenedPrize& prize) {
  return prize.owned ? getTransaltedText("TryAgain") + " ! (+20)" : getTransaltedText("YouWon");
}

bool PacksState::use() {
  if (!prize_) return false;
  CommonData& hub = commonData();
  const std::string& id = prize_->item->id;
  const std::string& category = prize_->category;
  // Card prizes skip the ownership test because a bundle is never entered as owned. For them no
  // selection below matches, and the equipped items are saved as they were.
  if (category != categoryCards && !ownsItem(hub.shopItems, *prize_->item)) return false;
  if (category == categorySkins) hub.selectedSkin = id;
  if (category == categoryBalls) hub.selectedBall = id;
  if (category == categoryFields) hub.selectedField = id;
  if (category == categoryBoosts) hub.selectedBooster = id;
  // The hub's selection has to be set before this copy, or the record would keep the previous
  // item.
  copyEquippedItems(hub.gameData);
  saveRecord(GAME_DATA_FILE);
  return true;
}

bool PacksState::continueGoesToMenu() const {
  const nlohmann::json& record = commonData().gameData;
  return eng::readCount(record, "packs") == 0 && eng::readCount(record, "gamesCount") == 0;
}

}  // namespace game
