// The shop's rules without a view: the popup's rows, purchases with coins and gems, bundles,
// equipping, the saves they make and in which order, and the carousel's snapping step.
#include "meta/shop_state.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/record_files.h"
#include "tests/support/recording_analytics.h"

namespace {

using game::CardLook;
using game::CoinRow;
using game::Purchase;
using game::ShopState;
using nlohmann::json;

// The events sent so far as "name:item".
std::vector<std::string> sent(const testing_support::RecordingAnalytics& analytics) {
  // An event sent without an "item" parameter gives its name and a bare colon, so comparing whole
  // lists also catches a missing parameter.
  std::vector<std::string> names;
  for (const auto& [name, params] : analytics.events) {
    names.push_back(name + ":" + (params.count("item") ? params.at("item") : ""));
  }
  return names;
}

// A glide as the carousel makes it: a new one first ends the one still running.
struct FakeGlide {
  // The old completion runs before the new offset and callback are stored. A completion therefore
  // cannot overwrite the new glide, and whatever flags it lowers are lowered while the caller is
  // still starting the next one.
  void operator()(double offset, std::function<void()> done) {
    finish();
    offsets.push_back(offset);
    pending = std::move(done);
  }
  void finish() {
    // The callback is moved out and pending cleared before the call, because the callback may
    // itself start a glide. Clearing afterwards would drop that new glide's completion. A
    // moved-from std::function has no specified content, hence the explicit null.
    if (auto fn = std::move(pending)) {
      pending = nullptr;
      fn();
    }
  }
  // Every target asked for, in order. The fixture's focus() leaves an entry here through
  // openCategory(), so a test that counts glides clears the list first.
  std::vector<double> offsets;
  std::function<void()> pending;
};

// Runs ShopState against the global hub, with saves, analytics and glides replaced by recorders.
// Table tests call SetUp() again for each case: that restores the hub's record, owned items and
// selections, but not the state object, its flags or the recorders. focus() clears the saves and
// events.
class ShopStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetCommonData();
    game::CommonData& hub = game::commonData();
    hub.catalog = &game::loadCatalog();
    hub.analytics = &analytics;
    hub.gameData = {{"coins", 5000}, {"gems", 100}, {"totalMeters", 600}};  // level 3
    hub.shopItems = {{"Kolani", true}, {"NormalBall", true}, {"Castle", true}, {"fireBall", true}};
    hub.selectedSkin = "Kolani";
    hub.selectedBall = "NormalBall";
    hub.selectedField = "Castle";
    hub.selectedBooster = "fireBall";
    // Attempts are recorded before the result is decided, so a refused save still appears in the
    // order the tests compare. Only the game record's save can be made to fail.
    hub.saveTable = [this](const json& record, const std::string& file) {
      saves.push_back(file);
      saved.push_back(record);
      return !(failGameSave && file == game::GAME_DATA_FILE);
    };
    // Passed by reference: a copy inside the state would collect the offsets and callbacks where
    // the tests could not see or finish them.
    state.setGlide(std::ref(glide));
    // 0.64 of a 568 unit wide screen, the same ratio the snap offset test uses.
    state.setCarouselWidth(363.52);
  }
  // The hub is global and outlives the fixture, while its analytics pointer and save callback
  // refer to this object, so it is reset before the members go.
  void TearDown() override { game::resetCommonData(); }

  // Shows a category and focuses a position in it.
  void focus(const char* category, int position) {
    state.setCategory(category);
    state.openCategory();
    // Ends the opening glide, so that its completion has lowered outerScrollTo before the test's
    // own steps begin.
    glide.finish();
    state.selectedItemChanged(position);
    // Cleared last, so that the tests see only what happens after the focus has settled.
    saves.clear();
    saved.clear();
    analytics.events.clear();
  }
  // A reference to the live record, so writing to it changes what the next purchase reads. Tests
  // that compare with an earlier state take a copy.
  json& record() { return game::commonData().gameData; }
  json& owned() { return game::commonData().shopItems; }

  testing_support::RecordingAnalytics analytics;
  FakeGlide glide;
  ShopState state{game::loadCatalog()};
  std::vector<std::string> saves;
  std::vector<json> saved;
  bool failGameSave = false;
};

// 600 metres make the player level 3. An item of the player's own level is open for coins, and one
// level more puts the lock text in the coin row at the same height. The gem row shows its price
// either way.
TEST_F(ShopStateTest, PopupRowsFollowThePlayerLevel) {
  struct Case {
    const char* category;
    int position;
    CoinRow coinRow;
    const char* coinText;
    const char* gemText;
  };
  const Case cases[] = {
      {"skins", 4, CoinRow::Buy, "1000", "10"},         // Quillan, level 2
      {"skins", 5, CoinRow::Buy, "3000", "20"},         // Zephro, level 3: the player's own
      {"skins", 6, CoinRow::LevelLock, "LVL 4", "40"},  // Brantu, level 4
      {"skins", 1, CoinRow::Buy, "500", "5"},           // Dravik, level 0
      {"cards", 5, CoinRow::Buy, "1500", "12"},         // 5 Rare Packs, level 0
  };
  for (const Case& c : cases) {
    focus(c.category, c.position);
    const game::PopupRows rows = state.openPopup();
    EXPECT_TRUE(state.isPopupOpen());
    EXPECT_EQ(rows.coinRow, c.coinRow) << c.coinText;
    EXPECT_EQ(rows.coinText, c.coinText);
    EXPECT_EQ(rows.coinY, game::BUTTON_1_Y) << c.coinText;
    ASSERT_TRUE(rows.gemRow);
    EXPECT_EQ(rows.gemText, c.gemText);
    EXPECT_EQ(rows.gemY, game::BUTTON_2_Y);
    EXPECT_EQ(sent(analytics), std::vector<std::string>{"buyPressed:" + state.focusedItem()->id});
  }
  // A new player (level 0) still sees the coin row of a level-0 item.
  record()["totalMeters"] = 0;
  focus("balls", 1);
  EXPECT_EQ(state.openPopup().coinRow, CoinRow::Buy);
}

TEST_F(ShopStateTest, CoinPurchasesAtAndBelowThePrice) {
  struct Case {
    int coins;
    Purchase expected;
  };
  for (const Case& c : {Case{1000, Purchase::Item}, Case{999, Purchase::None}}) {
    // Without this the second case would start with Quillan already owned and equipped by the
    // first.
    SetUp();
    record()["coins"] = c.coins;
    record()["usedcoins"] = 250;
    focus("skins", 4);  // Quillan, 1000 coins
    state.openPopup();
    // The touch alone decides on the notice and sends notEnoughCoins. The release that follows
    // adds no event of its own when it buys nothing.
    EXPECT_EQ(state.coinTouchBegan(), c.coins < 1000) << c.coins;
    EXPECT_EQ(state.buyWithCoins(), c.expected) << c.coins;
    if (c.expected == Purchase::None) {
      EXPECT_EQ(record()["coins"], 999);
      EXPECT_EQ(record()["usedcoins"], 250);
      EXPECT_FALSE(owned().contains("Quillan"));
      EXPECT_TRUE(saves.empty());
      EXPECT_TRUE(state.isPopupOpen());  // the gem row and Cancel are still there
      EXPECT_EQ(sent(analytics),
                (std::vector<std::string>{"buyPressed:Quillan", "notEnoughCoins:Quillan"}));
      continue;
    }
    // Compared as text because json treats 0 and 0.0 as equal; the dump would show a balance that
    // had turned into a floating-point number.
    EXPECT_EQ(record()["coins"].dump(), "0");
    EXPECT_EQ(record()["usedcoins"], 1250);
    EXPECT_EQ(state.coinsCount(), 0);
    EXPECT_TRUE(owned().value("Quillan", false));
    EXPECT_EQ(game::commonData().selectedSkin, "Quillan");
    EXPECT_EQ(record()["selectedSkin"], "Quillan");
    EXPECT_FALSE(state.isPopupOpen());
    // The owned items reach their file before the coins leave the game record's.
    EXPECT_EQ(saves, (std::vector<std::string>{game::SHOP_FILE, game::GAME_DATA_FILE}));
    EXPECT_TRUE(saved[0].contains("Quillan"));
    EXPECT_EQ(saved[1]["coins"], 0);
    EXPECT_EQ(sent(analytics),
              (std::vector<std::string>{"buyPressed:Quillan", "buyWithCoins:Quillan"}));
  }
}

TEST_F(ShopStateTest, BundlesGrantPacksAndStayBuyable) {
  struct Case {
    int position;
    bool gems;
    const char* packs;
    int count;
    const char* spent;
    int price;
  };
  const Case cases[] = {
      {5, false, "rarePacks", 5, "usedcoins", 1500},  // 5 Rare Packs
      {3, true, "epicPacks", 1, "usedgems", 5},       // 1 Epic Pack
      {7, false, "commonPacks", 10, "usedcoins", 600},
  };
  for (const Case& c : cases) {
    SetUp();
    focus("cards", c.position);
    const json before = record();
    for (int round = 1; round <= 2; ++round) {
      state.openPopup();
      // The starting balances cover both rounds: two lots of 5 Rare Packs take 3000 of the 5000
      // coins, and two Epic Packs take 10 of the 100 gems.
      EXPECT_EQ(c.gems ? state.buyWithGems() : state.buyWithCoins(), Purchase::Bundle);
      // The same release again, after the popup closed, buys nothing more.
      EXPECT_EQ(c.gems ? state.buyWithGems() : state.buyWithCoins(), Purchase::None);
      // Packs add up over the rounds, for example 5 and then 10 rare packs, with usedcoins at 1500
      // and then 3000.
      EXPECT_EQ(record()[c.packs], c.count * round) << c.packs;
      EXPECT_EQ(record()[c.spent], c.price * round);
    }
    const char* balance = c.gems ? "gems" : "coins";
    // What leaves the balance must arrive in the spent counter: after two rounds of 5 Rare Packs,
    // 2000 + 3000 is the 5000 of the start.
    EXPECT_EQ(record()[balance].get<int>() + record()[c.spent].get<int>(),
              before[balance].get<int>());
    // Still the four items of SetUp(): a bundle is never entered as owned, which is what keeps it
    // buyable.
    EXPECT_EQ(owned().size(), 4u);
    EXPECT_FALSE(ShopState::isEquipped(state.focusedItem()->id));
    // One pair of saves for each round; the refused second releases write nothing.
    EXPECT_EQ(saves, (std::vector<std::string>{game::SHOP_FILE, game::GAME_DATA_FILE,
                                               game::SHOP_FILE, game::GAME_DATA_FILE}));
  }
}

TEST_F(ShopStateTest, GemPurchasesEquipOrCloseSilently) {
  focus("balls", 3);  // White Ball, 1 gem, level 4: gems buy it below its level
  record()["gems"] = 1;
  record()["usedgems"] = 7;
  state.openPopup();
  EXPECT_EQ(state.buyWithCoins(), Purchase::None);  // level 4 is above the player's 3
  // The refused coin purchase must have left the popup open, since the gem purchase goes through
  // without opening it again.
  EXPECT_EQ(state.buyWithGems(), Purchase::Item);
  EXPECT_EQ(record()["gems"], 0);
  EXPECT_EQ(record()["usedgems"], 8);
  EXPECT_EQ(game::commonData().selectedBall, "WhiteBall");
  EXPECT_EQ(record()["selectedBall"], "WhiteBall");
  // The record started without any selected keys, so a purchase writes the other categories'
  // current selections along with the new ball.
  EXPECT_EQ(record()["selectedSkin"], "Kolani");
  EXPECT_TRUE(ShopState::isOwned("WhiteBall"));
  EXPECT_EQ(saves.size(), 2u);

  // Short of gems: the popup closes and nothing changes.
  focus("balls", 4);
  const json before = record();
  state.openPopup();
  // The gems went to 0 with the White Ball. Unlike a coin purchase that falls short, this one
  // closes the popup, and it sends no event beyond buyPressed.
  EXPECT_EQ(state.buyWithGems(), Purchase::None);
  EXPECT_FALSE(state.isPopupOpen());
  EXPECT_EQ(record(), before);
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(sent(analytics), std::vector<std::string>{"buyPressed:ReedBall"});

  // An owned item: no notice and no purchase, whatever the balance.
  record()["coins"] = 0;
  focus("balls", 1);
  state.openPopup();
  // With 0 coins the balance alone would call for the notice; ownership is what suppresses it.
  EXPECT_FALSE(state.coinTouchBegan());
  EXPECT_EQ(state.buyWithCoins(), Purchase::None);
  EXPECT_EQ(state.buyWithGems(), Purchase::None);
  EXPECT_TRUE(saves.empty());
}

TEST_F(ShopStateTest, PurchasesDebitTheRecordInMemoryNow) {
  focus("skins", 4);
  state.openPopup();
  state.refreshBalances();
  EXPECT_EQ(state.coinsCount(), 5000);
  // The sign-in reload replaces the record while the popup is open.
  record() = {{"coins", 1200}, {"gems", 3}, {"usedcoins", 40}, {"totalMeters", 300}};
  // A balance remembered from the opening of the popup would leave 4000 coins here. The debit is
  // taken from the replaced record instead: 1200 - 1000 = 200, and usedcoins goes from 40 to 1040.
  EXPECT_EQ(state.buyWithCoins(), Purchase::Item);
  EXPECT_EQ(record()["coins"], 200);
  EXPECT_EQ(record()["usedcoins"], 1040);
  // The purchase updates this count itself; refreshBalances() is not called again after the
  // reload.
  EXPECT_EQ(state.coinsCount(), 200);

  // And a record the reload brought short of coins buys nothing.
  focus("skins", 5);
  state.openPopup();
  record()["totalMeters"] = 600;
  // 600 metres are level 3 again, which Zephro needs, so the single coin missing from its price of
  // 3000 is what refuses the purchase.
  record()["coins"] = 2999;
  EXPECT_TRUE(state.coinTouchBegan());
  EXPECT_EQ(state.buyWithCoins(), Purchase::None);
}

TEST_F(ShopStateTest, FailedGameSaveKeepsThePurchaseInMemory) {
  failGameSave = true;
  focus("skins", 4);
  state.openPopup();
  // The result is still Item: the owned items were written first, and the failed second save rolls
  // back neither them nor the debit of 1000 coins.
  EXPECT_EQ(state.buyWithCoins(), Purchase::Item);
  EXPECT_EQ(saves, (std::vector<std::string>{game::SHOP_FILE, game::GAME_DATA_FILE}));
  EXPECT_TRUE(saved[0].contains("Quillan"));
  EXPECT_EQ(record()["coins"], 4000);
}

TEST_F(ShopStateTest, EquippingSetsOneItemPerCategoryAndSavesGameFirst) {
  struct Case {
    const char* category;
    int position;
    // The hub field this category changes; null for cards, where useItem() succeeds and saves but
    // all four selections stay as they were.
    std::string game::CommonData::*field;
    const char* id;
  };
  const Case cases[] = {
      {"skins", 2, &game::CommonData::selectedSkin, "Marosh"},
      {"balls", 5, &game::CommonData::selectedBall, "RedBall"},
      {"fields", 3, &game::CommonData::selectedField, "Desert"},
      {"boosts", 4, &game::CommonData::selectedBooster, "ice"},
      {"cards", 1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SetUp();
    focus(c.category, c.position);
    // Ownership is granted directly, because useItem() refuses an item that is not owned.
    owned()[state.focusedItem()->id] = true;
    EXPECT_TRUE(state.useItem()) << c.category;
    game::CommonData& hub = game::commonData();
    game::CommonData expected;
    expected.selectedSkin = "Kolani";
    expected.selectedBall = "NormalBall";
    expected.selectedField = "Castle";
    expected.selectedBooster = "fireBall";
    // Only the field of the case's own category differs from the starting selections, so a change
    // leaking into another category fails the loop below.
    if (c.field) expected.*c.field = c.id;
    const std::pair<const char*, std::string game::CommonData::*> keys[] = {
        {"selectedSkin", &game::CommonData::selectedSkin},
        {"selectedBall", &game::CommonData::selectedBall},
        {"selectedField", &game::CommonData::selectedField},
        {"selectedBooster", &game::CommonData::selectedBooster}};
    for (const auto& [key, field] : keys) {
      EXPECT_EQ(hub.*field, expected.*field) << c.category << " " << key;
      EXPECT_EQ(record()[key], expected.*field) << c.category << " " << key;
      // The first save is the game record's, so this shows that the selections were in the record
      // before it was written, not added afterwards. The order is the reverse of a purchase, which
      // saves the owned items first.
      EXPECT_EQ(saved.front()[key], expected.*field) << c.category << " " << key;
    }
    EXPECT_EQ(saves, (std::vector<std::string>{game::GAME_DATA_FILE, game::SHOP_FILE}));
  }
  // Use on an item not owned does nothing.
  focus("skins", 9);
  EXPECT_FALSE(state.useItem());
  EXPECT_TRUE(saves.empty());
  EXPECT_EQ(game::commonData().selectedSkin, "Kolani");
}

TEST_F(ShopStateTest, FocusMovesThePreview) {
  focus("skins", 3);
  EXPECT_EQ(game::commonData().shopSkin, "Turo");
  focus("balls", 2);
  EXPECT_EQ(game::commonData().shopBall, "OldBall");
  EXPECT_EQ(game::commonData().shopSkin, "Turo");
  std::vector<bool> heard;
  state.setFocusListener([&](bool found) { heard.push_back(found); });
  // There is no ball 11: the focus stays on 2 and the listener hears false.
  state.selectedItemChanged(11);
  EXPECT_EQ(state.focusedPosition(), 2);
  EXPECT_EQ(heard, std::vector<bool>{false});
}

TEST_F(ShopStateTest, SnapOffsetPutsTheCardAt93OnEveryWidth) {
  for (double screenW : {480.0, 568.0, 711.1, 480.0 * 4 / 3}) {
    const double width = 0.64 * screenW;
    state.setCarouselWidth(width);
    for (int j : {1, 4, 9}) {
      // The carousel's left edge is 205 less half its width, the first card sits 35 inside the
      // content and cards are 70 apart. At width 363.52 the edge is 23.24, so card 1 needs an
      // offset of 34.76 and card 4 one of -175.24.
      const double origin = (205 - width / 2) + state.snapOffset(j) + 35 + 70 * (j - 1);
      EXPECT_NEAR(origin, 93, 1e-9) << screenW << " card " << j;
    }
  }
}

// A card is in the band from 40 to 100, both ends included. A snap also needs a speed of at most
// 0.3 in either direction and no finger, running glide or lock. The correction past the last card
// ignores the speed.
TEST_F(ShopStateTest, SnappingStep) {
  struct Case {
    const char* what;
    // Screen x of each card's origin, from card 1 on.
    std::vector<double> xs;
    double speed;
    game::CarouselFlags flags;
    std::vector<CardLook> looks;
    int glideTo;  // 0: none
    // The focus moves only when a snap starts, so it can stay at 1 while another card already has
    // the Focus look.
    int focused;
  };
  const auto F = CardLook::Focus, R = CardLook::Resting, K = CardLook::Keep;
  const std::vector<Case> cases = {
      {"card 3 at rest in the band", {-47, 23, 93, 163}, 0, {}, {R, R, F, R}, 3, 3},
      {"band edge 40", {40, 110}, 0, {}, {F, R}, 1, 1},
      {"band edge 100", {30, 100}, 0.3, {}, {R, F}, 2, 2},
      {"just outside the band", {39.9, 109.9}, 0, {}, {R, R}, 0, 1},
      {"between two cards", {-5, 105, 175}, 0, {}, {R, R, R}, 0, 1},
      {"a flick still too fast", {-47, 23, 93}, -0.31, {}, {R, R, F}, 0, 1},
      {"finger down", {-47, 23, 93}, 0, {.isVelocity = true}, {R, R, F}, 0, 1},
      {"a snap runs", {-47, 23, 93}, 0, {.scrollTo = true}, {R, R, F}, 0, 1},
      {"a guided glide runs", {-47, 23, 93}, 0, {.outerScrollTo = true}, {K, K, F}, 0, 1},
      {"locked", {-47, 23, 93}, 0, {.locked = true}, {K, K, K}, 0, 1},
      {"past the last card", {-250, -180, -110, -40, 0}, 5, {}, {R, R, R, R, F}, 5, 5},
  };
  for (const Case& c : cases) {
    SetUp();
    // Fields has five cards, as many as the longest row of positions above.
    focus("fields", 1);
    // Drops the offset left by opening the category, so that the list holds only what the step
    // asks for.
    glide.offsets.clear();
    // Replaces all the flags, since the same state object runs every case and a snap leaves
    // isVelocity set.
    state.flags() = c.flags;
    EXPECT_EQ(state.boutiqueFrame(c.xs, c.speed), c.looks) << c.what;
    EXPECT_EQ(state.focusedPosition(), c.focused) << c.what;
    if (c.glideTo == 0) {
      EXPECT_TRUE(glide.offsets.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(glide.offsets.size(), 1u) << c.what;
    EXPECT_DOUBLE_EQ(glide.offsets[0], state.snapOffset(c.glideTo)) << c.what;
    EXPECT_TRUE(state.flags().isVelocity) << c.what;
    // The next step waits for the finger: no second snap.
    state.boutiqueFrame(c.xs, 0);
    EXPECT_EQ(glide.offsets.size(), 1u) << c.what;
    glide.finish();
    EXPECT_FALSE(state.flags().scrollTo) << c.what;
    EXPECT_FALSE(state.flags().outerScrollTo) << c.what;
  }
}

TEST_F(ShopStateTest, ReplacedGlidesLeaveTheNewFlagsSet) {
  focus("skins", 1);
  // A snap is gliding when the guided glide to a parameter item replaces it.
  state.boutiqueFrame({-47, 23, 93}, 0);
  ASSERT_TRUE(state.flags().scrollTo);
  bool arrived = false;
  state.glideToItem(2, [&] { arrived = true; });
  // Starting this glide ended the snap, whose completion lowers scrollTo. The flag must be up
  // again when the call returns, or the next frame could snap over the guided glide.
  EXPECT_TRUE(state.flags().scrollTo);
  EXPECT_TRUE(state.flags().outerScrollTo);
  EXPECT_FALSE(arrived);
  // A tab press replaces it in turn: its completion focuses its item first.
  state.setCategory("balls");
  state.openCategory();
  // A glide that is replaced still reports its arrival, so the callback runs although item 2 was
  // never reached.
  EXPECT_TRUE(arrived);
  EXPECT_TRUE(state.flags().outerScrollTo);
  EXPECT_FALSE(state.flags().scrollTo);
  // The replaced glide was heading for item 2; opening the category must have the last word, or
  // the new tab would show the wrong item.
  EXPECT_EQ(state.focusedPosition(), 1);
  EXPECT_EQ(state.focusedItem()->id, "NormalBall");
  glide.finish();
  EXPECT_FALSE(state.flags().outerScrollTo);
}

}  // namespace
