// The card album's rules, apart from its view: the 21 group rewards and their claims, Trade Up,
// the pack chooser's spending, the counters and the geometry of the card grid and its index
// strip. The scene "album" (meta/album.h) draws what this decides; tests drive it without a
// renderer.
//
// Every check is made at the touch against the records in memory: a reward pays once and only
// when its cards are all owned, Trade Up needs 5 duplicates, a pack needs a count above 0.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/collection.h"

namespace game {

// One group reward: reward i belongs to group i.
struct AlbumReward {
  int fromIdx = 0, toIdx = 0;  // the group's first and last card number
  double row = 0;              // the grid row its slot is centred on
  bool isItem = false;
  std::string_view category;  // an item: its catalog category and position (from 1)
  int catIdx = 0;
  int coins = 0;
  int gems = 0;
  double scaleAn = 1;  // drawn this much smaller than its fitted size (the two balls)
};

// The 21 rewards, reward i at index i - 1.
const std::array<AlbumReward, CardCollection::groupCount>& albumRewards();

// The pack kinds of the chooser, left to right, with their count keys in the game record.
struct ChooserPack {
  std::string_view kind;
  std::string_view countKey;
};
inline constexpr std::array<ChooserPack, 3> kChooserPacks = {
    {{"common", "commonPacks"}, {"rare", "rarePacks"}, {"epic", "epicPacks"}}};

// Trade Up takes this many duplicates for one common pack.
inline constexpr int kTradeUpCost = 5;

// What claiming a reward did.
struct RewardClaim {
  bool paid = false;  // false: claimed before, or its cards are not all owned
  // An item reward: the shop category and position to open on.
  std::optional<std::pair<std::string, int>> shopItem;
};

class AlbumRules {
 public:
  explicit AlbumRules(const CardCollection& collection);

  // ---- Rewards ----
  // Every card of reward i (1 to 21) is owned and it has not been claimed.
  bool canClaim(int reward) const;
  // The first claimable reward, or 0.
  int firstClaimable() const;
  // Claims reward i when it can be claimed: its event (from reward 2 on), the claim, its coins
  // or gems, or its item owned; the owned items (for an item) and then the game record saved.
  RewardClaim claim(int reward);

  // ---- Duplicates and Trade Up ----
  static int doubleCards();
  // "7/5": the duplicates over the cost, the full count shown.
  static std::string doublesText();
  // The part of the bar filled: min(duplicates, 5) / 5.
  static double doublesFill();
  static bool canTradeUp() { return doubleCards() >= kTradeUpCost; }
  // One common pack for 5 duplicates, saved; false (nothing changes) with fewer.
  static bool tradeUp();

  // ---- Packs ----
  // Unopened packs of every kind, summed wide enough for any three counts.
  static std::int64_t packCount();
  static int packCount(std::string_view kind);
  // The pack button: opens the chooser when there is any pack; gives whether it is open.
  bool openChooser();
  bool isChooserOpen() const { return chooserOpen_; }
  void closeChooser() { chooserOpen_ = false; }
  // A pack of the chooser touched: with the chooser open and a count above 0, spends one, closes
  // the chooser, sends "open <kind> pack " and saves. False (nothing changes) otherwise.
  bool spendPack(std::string_view kind);

  // ---- Counters ----
  // "12/180".
  static std::string cardsCounterText();

 private:
  const CardCollection& collection_;
  bool chooserOpen_ = false;
};

// The grid's geometry in the album view, from the card's drawn width and height.
struct AlbumGrid {
  double cardW = 0, cardH = 0;

  // The centre of a card at this grid place: 8 lower on even rows.
  double cardX(int col) const { return (cardW + 5) * (col - 0.5); }
  double cardY(int row) const { return (cardH + 10) * (row - 0.5) + (row % 2 == 0 ? 8 : 0); }
  // The centre of a reward slot on its row.
  double rewardY(double row) const { return (cardH + 10) * (row - 0.5); }
  // The scroll offset (from the top, positive) that brings row r to the top.
  double rowOffset(double r) const { return r * (cardH + 10); }
};

// The index strip beside the grid: a miniature of it, and the arrow marking the shown row.
struct IndexStrip {
  double screenH = 320;  // the real screen's height
  double top = 0;        // the screen's top edge in content units
  double backRight = 0;  // the Back button's right edge

  // The strip's rows are this far apart for the arrow, whatever the squares' pitch.
  static constexpr double kArrowPitch = 6.5;

  double squareSide() const { return screenH / 82; }
  double pitch() const { return squareSide() + 3; }
  double stripTop() const { return top + 0.15 * screenH; }
  double squareX(int col) const { return backRight - pitch() * (6 - col); }
  double squareY(int row) const {
    return stripTop() + pitch() * (row - 0.5) + (row % 2 == 0 ? 1 : 0);
  }
  // The row a touch at height y asks for, and the arrow's height for a row.
  double rowAt(double y) const { return (y - stripTop()) / kArrowPitch; }
  double arrowY(double row) const { return stripTop() + kArrowPitch * row; }
};

}  // namespace game
