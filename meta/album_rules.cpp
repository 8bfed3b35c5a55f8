/*
 * Decides whether an album reward, a pack or an exchange of duplicates may be had, and carries it
 * out. The counts, marks and items live in the records behind commonData(); an object of this
 * class keeps just the card list it was given and whether the chooser is open. Each paying call
 * tests its own condition, edits the records in memory and saves last. A pack can be spent only
 * after openChooser() has found one, and spending closes the chooser again.
 */
#include "meta/album_rules.h"

#include <algorithm>
#include <cstdint>

#include "core/catalog.h"
#include "core/commonData.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "meta/card_records.h"

namespace game {
namespace {

constexpr AlbumReward coinReward(int from, int to, double row, int coins) {
  return AlbumReward{.fromIdx = from, .toIdx = to, .row = row, .coins = coins};
}
constexpr AlbumReward gemReward(int from, int to, double row, int gems) {
  return AlbumReward{.fromIdx = from, .toIdx = to, .row = row, .gems = gems};
}
constexpr AlbumReward itemReward(int from, int to, double row, std::string_view category,
                                 int position, double scaleAn = 1) {
  return AlbumReward{.fromIdx = from,
                     .toIdx = to,
                     .row = row,
                     .isItem = true,
                     .category = category,
                     .catIdx = position,
                     .scaleAn = scaleAn};
}

// The ranges join without a gap from card 1 to 180. The first two rewards split the first nine
// cards; from reward 3 on, reward i covers cards 9i - 17 to 9i - 9 at row 2i - 1.5, so reward 4
// has cards 19 to 27 at row 6.5.
constexpr std::array<AlbumReward, CardCollection::groupCount> kRewards = {{
    itemReward(1, 2, 1, categorySkins, 2),  // Marosh
    coinReward(3, 9, 2.5, 50),
    gemReward(10, 18, 4.5, 1),
    coinReward(19, 27, 6.5, 50),
    gemReward(28, 36, 8.5, 1),
    coinReward(37, 45, 10.5, 100),
    gemReward(46, 54, 12.5, 1),
    itemReward(55, 63, 14.5, categoryBoosts, 3),  // rgbGlow
    coinReward(64, 72, 16.5, 150),
    gemReward(73, 81, 18.5, 2),
    itemReward(82, 90, 20.5, categoryBalls, 5, 1.6),  // RedBall
    coinReward(91, 99, 22.5, 200),
    coinReward(100, 108, 24.5, 200),
    itemReward(109, 117, 26.5, categoryBoosts, 6),  // electric
    coinReward(118, 126, 28.5, 300),
    gemReward(127, 135, 30.5, 3),
    itemReward(136, 144, 32.5, categoryBalls, 6, 1.6),  // YellowBall
    coinReward(145, 153, 34.5, 400),
    gemReward(154, 162, 36.5, 5),
    itemReward(163, 171, 38.5, categorySkins, 6),  // Brantu
    itemReward(172, 180, 40.5, categorySkins, 8),  // Sorvano
}};

// The pointer leads into kChooserPacks, which lives as long as the program; an unknown kind gives
// null, which callers must test.
const ChooserPack* chooserPack(std::string_view kind) {
  for (const ChooserPack& pack : kChooserPacks) {
    if (pack.kind == kind) return &pack;
  }
  return nullptr;
}

}  // namespace

const std::array<AlbumReward, CardCollection::groupCount>& albumRewards() {
  return kRewards;
}

AlbumRules::AlbumRules(const CardCollection& collection) : collection_(collection) {}

bool AlbumRules::canClaim(int reward) const {
  // Has to come first, since reward - 1 is used as an index below.
  if (reward < 1 || reward > CardCollection::groupCount) return false;
  if (isAlbumRewardClaimed(reward)) return false;
  const AlbumReward& r = kRewards[static_cast<std::size_t>(reward - 1)];
  for (int n = r.fromIdx; n <= r.toIdx; ++n) {
    const CollectionCard* card = collection_.card(n);
    // A number the collection has no card for blocks the reward just as an unowned card does.
    if (!card || !ownsCard(card->id)) return false;
  }
  return true;
}

int AlbumRules::firstClaimable() const {
  for (int i = 1; i <= CardCollection::groupCount; ++i) {
    if (canClaim(i)) return i;
  }
  return 0;
}

RewardClaim AlbumRules::claim(int reward) {
  if (!canClaim(reward)) return {};
  const AlbumReward& r = kRewards[static_cast<std::size_t>(reward - 1)];
  if (reward >= 2) logAlbumEvent("reward claimed no " + std::to_string(reward));
  // Marked before anything is paid, so canClaim() already refuses this reward; the mark and the
  // coins or gems are then written by the one saveGameRecord() below.
  markAlbumRewardClaimed(reward);
  if (r.gems) addToRecordCount("gems", r.gems);
  if (r.coins) addToRecordCount("coins", r.coins);
  RewardClaim result{.paid = true};
  if (r.isItem) {
    const Catalog* catalog = commonData().catalog;
    const CatalogItemPtr item = catalog ? catalog->itemAt(r.category, r.catIdx) : nullptr;
    if (item) {
      addOwnedItem(item->id);
      saveOwnedItems();
    }
    // Filled even when the catalog gave no item, so the caller still learns where to open the
    // shop.
    result.shopItem = std::pair{std::string(r.category), r.catIdx};
  }
  saveGameRecord();
  return result;
}

int AlbumRules::doubleCards() {
  return eng::readWholeCount(commonData().gameData, "doubleCards");
}

std::string AlbumRules::doublesText() {
  return eng::numberText(recordCount("doubleCards")) + "/" + std::to_string(kTradeUpCost);
}

double AlbumRules::doublesFill() {
  // The cost is made a double because std::clamp needs one type and the division must keep its
  // fraction: 3 duplicates give 0.6, 7 give 1, a negative count gives 0.
  return std::clamp(recordCount("doubleCards"), 0.0, double{kTradeUpCost}) / kTradeUpCost;
}

bool AlbumRules::tradeUp() {
  if (!canTradeUp()) return false;
  addToRecordCount("commonPacks", 1);
  // One exchange per call: 7 duplicates become 2, and a second call then fails.
  addToRecordCount("doubleCards", -kTradeUpCost);
  saveGameRecord();
  return true;
}

std::int64_t AlbumRules::packCount() {
  std::int64_t total = 0;
  for (const ChooserPack& pack : kChooserPacks) total += packCount(pack.kind);
  return total;
}

int AlbumRules::packCount(std::string_view kind) {
  const ChooserPack* pack = chooserPack(kind);
  return pack ? eng::readWholeCount(commonData().gameData, pack->countKey) : 0;
}

bool AlbumRules::openChooser() {
  // Counted anew at each call, so with no packs left this also closes a chooser that was open.
  chooserOpen_ = packCount() > 0;
  return chooserOpen_;
}

bool AlbumRules::spendPack(std::string_view kind) {
  const ChooserPack* pack = chooserPack(kind);
  // As spending closes the chooser, a second touch does nothing until openChooser() succeeds
  // again.
  if (!chooserOpen_ || !pack || packCount(kind) < 1) return false;
  addToRecordCount(pack->countKey, -1);
  chooserOpen_ = false;
  logAlbumEvent("open " + std::string(kind) + " pack ");
  saveGameRecord();
  return true;
}

std::string AlbumRules::cardsCounterText() {
  return eng::numberText(recordCount("totalCards")) + "/" +
         std::to_string(CardCollection::cardCount);
}

}  // namespace game
