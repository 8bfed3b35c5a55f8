// The shop's rules, apart from its view: the shown category and the focused item, the carousel's
// flags and its snapping step, the working coin and gem balances, the purchase popup's rows, the
// purchases with coins and gems, equipping and the tutorial flag. The scene "shop" (meta/shop.h)
// draws what this decides; tests drive it with a stand-in glide and no renderer.
//
// It reads and writes the records through the hub at the moment of use (the sign-in reload may
// replace them whole) and saves them with the hub's saveTable.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalog.h"

namespace game {

// The purchase popup's rows (content y): coins, gems (also the coin row of an item without a gem
// price), Cancel.
inline constexpr double BUTTON_1_Y = 130;
inline constexpr double BUTTON_2_Y = 160;
inline constexpr double BUTTON_3_Y = 190;

// The carousel: card i stands at x 35 + 70 (i - 1) of its content; a card whose origin is within
// 30 of x 70 of the screen is in the focus band; a snap waits for the speed (content units per
// ms) to fall to 0.3; every glide takes 190 ms.
inline constexpr double kFirstCardX = 35;
inline constexpr double kCardSpacing = 70;
inline constexpr double kBandCentre = 70;
inline constexpr double kBandHalfWidth = 30;
inline constexpr double kSnapSpeed = 0.3;
inline constexpr double kGlideMs = 190;

// The short-of-coins notice's opacity after `tick` ticks of its fade (every 35 ms, 110 ticks):
// fully shown for the first ten, then falling evenly to 0.
double noticeOpacity(int tick);

// What the popup's coin row offers for an item.
enum class CoinRow { Buy, LevelLock, Hidden };

struct PopupRows {
  CoinRow coinRow = CoinRow::Hidden;
  std::string coinText;  // the price, or "LVL " and the level
  double coinY = BUTTON_2_Y;
  bool gemRow = false;
  std::string gemText;
  double gemY = BUTTON_2_Y;
};

// What a purchase did: nothing, an item now owned, or a card-pack bundle's packs granted.
enum class Purchase { None, Item, Bundle };

// The carousel's flags, under the names the screen's code has always used for them.
struct CarouselFlags {
  bool locked = false;         // the popup is open: no scrolling, no snapping
  bool isVelocity = false;     // a finger is on the carousel, or a snap has started
  bool scrollTo = false;       // a snap (or the glide to the parameter item) is running
  bool outerScrollTo = false;  // a guided glide (category opening, parameter item, end) runs
};

// The look a card takes in one snapping step.
enum class CardLook { Keep, Resting, Focus };

class ShopState {
 public:
  // Scrolls the carousel to a content offset over kGlideMs; done runs when the glide ends, is
  // cut short by a touch, or is replaced by the next glide (then at once, inside that call).
  using Glide = std::function<void(double offset, std::function<void()> done)>;
  // Hears every focus change; found is false when the position had no item (nothing changed).
  using FocusListener = std::function<void(bool found)>;

  explicit ShopState(const Catalog& catalog);

  const Catalog& catalog() const { return catalog_; }
  void setGlide(Glide glide) { glide_ = std::move(glide); }
  void setFocusListener(FocusListener listener) { focusListener_ = std::move(listener); }

  // The carousel's width: the width correction r = 23 - (205 - width / 2) follows it.
  void setCarouselWidth(double width);
  // The content offset that puts card `position`'s origin at x 93 of the screen.
  double snapOffset(int position) const;

  // ---- Category and focus ----
  const std::string& category() const { return seletedCategory_; }
  void setCategory(std::string_view key) { seletedCategory_ = std::string(key); }
  // The shown category's active items, one card each, as the last opening built them.
  const std::vector<CatalogItemPtr>& cards() const { return cards_; }
  int focusedPosition() const { return selectedItemIdx_; }
  // The focused item, or null.
  CatalogItemPtr focusedItem() const;
  // Focuses the card at a position (from 1): the item's skin or ball becomes the preview.
  void selectedItemChanged(int position);
  // Rebuilds the cards of the shown category, glides to card 1 (guided) and focuses it.
  void openCategory();
  // The glide to the parameter item (guided, snap flag set); arrived runs once it has ended and
  // the item is focused.
  void glideToItem(int position, std::function<void()> arrived);

  // ---- The carousel ----
  CarouselFlags& flags() { return flags_; }
  const CarouselFlags& flags() const { return flags_; }
  // A touch on the carousel began (true) or ended or was cancelled (false).
  void fingerDown(bool down) { flags_.isVelocity = down; }
  // One snapping step from the cards' origins (screen x, in card order) and the scroll speed:
  // the look of each card; snaps and the end correction start their glides from here.
  std::vector<CardLook> boutiqueFrame(const std::vector<double>& cardXs, double speed);

  // ---- Balances ----
  double coinsCount() const { return coinsCount_; }
  double gemsCount() const { return gemsCount_; }
  // The working balances become `coins` and `gems` of the game record in memory.
  void refreshBalances();

  // ---- Ownership and equipment ----
  static bool isOwned(std::string_view id);
  // True when the id is any of the four equipped items.
  static bool isEquipped(std::string_view id);

  // ---- The purchase popup ----
  // Opens it for the focused item: which rows it offers at the player's level now.
  PopupRows openPopup();
  bool isPopupOpen() const { return popupOpen_; }
  void closePopup() { popupOpen_ = false; }
  // The coin button's touch began: true (and "notEnoughCoins" sent) when the notice shows.
  bool coinTouchBegan();
  // The coin button released: buys the focused item when it may (then the popup is closed).
  Purchase buyWithCoins();
  // The gem button released: buys when it may; the popup is closed either way.
  Purchase buyWithGems();

  // Equips the focused item by category and saves the game record, then the owned items.
  void setSelectedItems();
  // Use released: equips the focused item when it is owned; false otherwise.
  bool useItem();

  // ---- The tutorial (the album's first reward opens the shop on its skin) ----
  bool tutorial() const { return tutorial_; }
  void setTutorial(bool on) { tutorial_ = on; }

 private:
  void glide(double offset, std::function<void()> done);
  // Equipment steps 1 and 2: the hub's equipped item for the category, and all four copied into
  // the game record.
  void equipFocused();
  // Spends the price from a balance when it reaches it, grants the item, equips it and saves
  // both records.
  Purchase pay(const CatalogItem& item, const char* event, double& balance, int price,
               const char* balanceKey, const char* spentKey);

  const Catalog& catalog_;
  Glide glide_;
  FocusListener focusListener_;
  double resolutionFactor_ = 0;
  std::string seletedCategory_ = std::string(categorySkins);
  std::vector<CatalogItemPtr> cards_;
  int selectedItemIdx_ = 1;
  CarouselFlags flags_;
  double coinsCount_ = 0;
  double gemsCount_ = 0;
  bool popupOpen_ = false;
  bool tutorial_ = false;
};

}  // namespace game
