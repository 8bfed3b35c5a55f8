#include "meta/shop_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/menu_services.h"
#include "core/record_files.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "meta/record_edits.h"

namespace game {
namespace {

void logEvent(const std::string& name, const CatalogItem& item) {
  if (auto* analytics = commonData().analytics) analytics->logEvent(name, {{"item", item.id}});
}

int currentPlayerLevel() {
  return playerLevel(eng::readCount(commonData().gameData, "totalMeters"));
}

}  // namespace

double noticeOpacity(int tick) {
  // 1.1 - 0.01 tick, worked in hundredths so that the last tick gives exactly 0.
  return std::clamp((110 - tick) / 100.0, 0.0, 1.0);
}

ShopState::ShopState(const Catalog& catalog) : catalog_(catalog) {}

void ShopState::setCarouselWidth(double width) {
  resolutionFactor_ = 23 - (205 - width / 2);
}

double ShopState::snapOffset(int position) const {
  return kFirstCardX - kCardSpacing * (position - 1) + resolutionFactor_;
}

CatalogItemPtr ShopState::focusedItem() const {
  if (selectedItemIdx_ < 1 || selectedItemIdx_ > static_cast<int>(cards_.size())) return nullptr;
  return cards_[selectedItemIdx_ - 1];
}

void ShopState::selectedItemChanged(int position) {
  const bool found = position >= 1 && position <= static_cast<int>(cards_.size());
  if (found) {
    selectedItemIdx_ = position;
    const CatalogItem& item = *cards_[position - 1];
    CommonData& hub = commonData();
    if (seletedCategory_ == categorySkins) hub.shopSkin = item.id;
    if (seletedCategory_ == categoryBalls) hub.shopBall = item.id;
  }
  if (focusListener_) focusListener_(found);
}

void ShopState::glide(double offset, std::function<void()> done) {
  if (glide_) {
    glide_(offset, std::move(done));
  } else if (done) {
    done();
  }
}

void ShopState::openCategory() {
  // The glide replaces any glide still running, whose completion runs inside this call (on the
  // cards it was made for): the new cards and the flag come after it, so it cannot clear it.
  glide(snapOffset(1), [this] {
    flags_.scrollTo = false;
    flags_.outerScrollTo = false;
  });
  cards_ = catalog_.getActiveItems(seletedCategory_);
  flags_.outerScrollTo = true;
  selectedItemChanged(1);
}

void ShopState::glideToItem(int position, std::function<void()> arrived) {
  glide(snapOffset(position), [this, position, arrived = std::move(arrived)] {
    flags_.scrollTo = false;
    flags_.outerScrollTo = false;
    selectedItemChanged(position);
    if (arrived) arrived();
  });
  flags_.outerScrollTo = true;
  flags_.scrollTo = true;
}

std::vector<CardLook> ShopState::boutiqueFrame(const std::vector<double>& cardXs, double speed) {
  std::vector<CardLook> looks(cardXs.size(), CardLook::Keep);
  if (flags_.locked) return looks;
  const int count = static_cast<int>(cardXs.size());
  for (int j = 1; j <= count; ++j) {
    const double x = cardXs[j - 1];
    if (std::abs(x - kBandCentre) <= kBandHalfWidth) {
      looks[j - 1] = CardLook::Focus;
      // One snap per release of the finger, and none while a guided glide runs (it ends on its
      // own item).
      if (std::abs(speed) <= kSnapSpeed && !flags_.isVelocity && !flags_.scrollTo &&
          !flags_.outerScrollTo) {
        if (j != selectedItemIdx_) selectedItemChanged(j);
        glide(snapOffset(j), [this] { flags_.scrollTo = false; });
        flags_.scrollTo = true;
        flags_.isVelocity = true;
      }
    } else if (!flags_.outerScrollTo) {
      looks[j - 1] = CardLook::Resting;
    }
  }
  // Past the last card: back to it.
  if (count > 0 && cardXs.back() <= 0 && !flags_.outerScrollTo) {
    looks.back() = CardLook::Focus;
    if (count != selectedItemIdx_) selectedItemChanged(count);
    glide(snapOffset(count), [this] {
      flags_.scrollTo = false;
      flags_.outerScrollTo = false;
    });
    flags_.outerScrollTo = true;
    flags_.isVelocity = true;
  }
  return looks;
}

void ShopState::refreshBalances() {
  const nlohmann::json& record = commonData().gameData;
  coinsCount_ = eng::readCount(record, "coins");
  gemsCount_ = eng::readCount(record, "gems");
}

bool ShopState::isOwned(std::string_view id) {
  const nlohmann::json& owned = commonData().shopItems;
  if (!owned.is_object()) return false;
  auto it = owned.find(id);
  return it != owned.end() && it->is_boolean() && it->get<bool>();
}

bool ShopState::isEquipped(std::string_view id) {
  const CommonData& hub = commonData();
  return id == hub.selectedSkin || id == hub.selectedBall || id == hub.selectedField ||
         id == hub.selectedBooster;
}

PopupRows ShopState::openPopup() {
  popupOpen_ = true;
  PopupRows rows;
  const CatalogItemPtr item = focusedItem();
  if (!item) return rows;
  const bool hasGemPrice = item->gemsCost > 0;
  // Below the item's level the coin row shows the lock in its place, so no coin purchase can
  // start; level 0 is never above the player's.
  rows.coinY = hasGemPrice ? BUTTON_1_Y : BUTTON_2_Y;
  if (item->coinsCost > 0 && item->level <= currentPlayerLevel()) {
    rows.coinRow = CoinRow::Buy;
    rows.coinText = eng::numberText(item->coinsCost);
  } else {
    rows.coinRow = CoinRow::LevelLock;
    rows.coinText = "LVL " + eng::numberText(item->level);
  }
  rows.gemRow = hasGemPrice;
  if (hasGemPrice) rows.gemText = eng::numberText(item->gemsCost);
  logEvent("buyPressed", *item);
  return rows;
}

bool ShopState::coinTouchBegan() {
  const CatalogItemPtr item = focusedItem();
  if (!popupOpen_ || !item || isOwned(item->id) || item->coinsCost <= 0) return false;
  refreshBalances();
  if (coinsCount_ >= item->coinsCost) return false;
  logEvent("notEnoughCoins", *item);
  return true;
}

Purchase ShopState::buyWithCoins() {
  const CatalogItemPtr item = focusedItem();
  // Each condition again at the release: the record may have been replaced since the popup
  // opened, and a finger lifted after the popup closed buys nothing.
  if (!popupOpen_ || !item || isOwned(item->id) || item->coinsCost <= 0 ||
      item->level > currentPlayerLevel()) {
    return Purchase::None;
  }
  return pay(*item, "buyWithCoins", coinsCount_, item->coinsCost, "coins", "usedcoins");
}

Purchase ShopState::buyWithGems() {
  const bool wasOpen = popupOpen_;
  popupOpen_ = false;
  const CatalogItemPtr item = focusedItem();
  if (!wasOpen || !item || isOwned(item->id) || item->gemsCost <= 0) return Purchase::None;
  return pay(*item, "buyWithGems", gemsCount_, item->gemsCost, "gems", "usedgems");
}

Purchase ShopState::pay(const CatalogItem& item, const char* event, double& balance, int price,
                        const char* balanceKey, const char* spentKey) {
  // The balances are read from the record in memory right before the test.
  refreshBalances();
  if (balance < price) return Purchase::None;
  logEvent(event, item);
  CommonData& hub = commonData();
  balance -= price;
  hub.gameData[balanceKey] = recordNumber(balance);
  addToCount(hub.gameData, spentKey, price);

  const bool bundle = isBundle(item);
  if (bundle) {
    // A bundle only grants its packs: it never becomes owned and stays buyable.
    grantBundlePacks(hub.gameData, item);
  } else {
    hub.shopItems[item.id] = true;
  }
  equipFocused();
  // The owned items first: a save that never comes after it leaves the item owned and unpaid,
  // never paid and missing.
  saveRecord(SHOP_FILE);
  saveRecord(GAME_DATA_FILE);
  popupOpen_ = false;
  return bundle ? Purchase::Bundle : Purchase::Item;
}

void ShopState::equipFocused() {
  CommonData& hub = commonData();
  if (const CatalogItemPtr item = focusedItem()) {
    if (seletedCategory_ == categorySkins) hub.selectedSkin = item->id;
    if (seletedCategory_ == categoryBalls) hub.selectedBall = item->id;
    if (seletedCategory_ == categoryFields) hub.selectedField = item->id;
    if (seletedCategory_ == categoryBoosts) hub.selectedBooster = item->id;
  }
  copyEquippedItems(hub.gameData);
}

void ShopState::setSelectedItems() {
  equipFocused();
  saveRecord(GAME_DATA_FILE);
  saveRecord(SHOP_FILE);
}

bool ShopState::useItem() {
  const CatalogItemPtr item = focusedItem();
  if (!item || !isOwned(item->id)) return false;
  setSelectedItems();
  return true;
}

}  // namespace game
