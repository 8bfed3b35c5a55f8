// The shop scene in the whole game, headless: the carousel's snap on several screens, the end
// correction, entering on an item, tabs, the purchase popup's rows and notice, the tutorial hand
// and the skills overlay.
#include "meta/shop.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "actors/hand.h"
#include "tests/meta/shop/shop_game.h"

namespace {

using shop_test::json;
using shop_test::ShopGame;

json defaults(const json& more = json::object()) {
  json owned = {{"Kolani", true}, {"NormalBall", true}, {"Castle", true}, {"fireBall", true}};
  owned.update(more);
  return owned;
}

eng::SceneParams itemParams(const std::string& category, int catIndex) {
  eng::SceneParams params = game::gameDataParams();
  params["category"] = category;
  params["catIndex"] = catIndex;
  return params;
}

std::string itemName(ShopGame& game) {
  return game.driver().textOf("shopItemName").value_or("");
}

bool shown(ShopGame& game, const std::string& name) {
  return game.driver().find(name) != nullptr;
}

// Drags so that a card's origin comes to `x`, then lets go.
void dragCardTo(ShopGame& game, int position, double x, int restFrames = 5) {
  const double delta = x - game.cardX(position);
  game.drag(200, 200 + delta, 6, restFrames);
}

TEST(ShopScene, SnapPutsTheFocusedOriginAt93OnEveryScreen) {
  for (const char* window : {"480x320", "1136x640", "2400x1080", "1024x768"}) {
    ShopGame game(shop_test::playerRecord(0, 0, 0), defaults(), window);
    game::ShopScene& shop = game.toShop();
    EXPECT_NEAR(game.cardX(1), 93, 0.01) << window;
    // Let go with card 3 at the band's far side: it glides on to 93 and takes the focus.
    dragCardTo(game, 3, 98);
    game.frames(12);
    EXPECT_NEAR(game.cardX(3), 93, 0.01) << window;
    EXPECT_EQ(shop.state().focusedPosition(), 3) << window;
    EXPECT_EQ(itemName(game), "Turo") << window;
    EXPECT_EQ(game::commonData().shopSkin, "Turo");
    EXPECT_EQ(shop.cardViews()[2]->xScale(), 0.45);
    EXPECT_EQ(shop.cardViews()[1]->xScale(), 0.3);
    // A long drag back to the start brings card 1 into the band again, on every screen.
    game.drag(100, 330, 8);
    game.frames(12);
    EXPECT_EQ(shop.state().focusedPosition(), 1) << window;
    EXPECT_NEAR(game.cardX(1), 93, 0.01) << window;
  }
}

TEST(ShopScene, RestBetweenTwoCardsKeepsTheFocus) {
  ShopGame game(shop_test::playerRecord(0, 0, 0), defaults());
  game::ShopScene& shop = game.toShop();
  dragCardTo(game, 2, 105);  // card 1 at 35: neither is in the band
  game.frames(10);
  EXPECT_NEAR(game.cardX(2), 105, 0.01);
  EXPECT_FALSE(shop.carousel().isScrollingTo());
  EXPECT_EQ(shop.state().focusedPosition(), 1);
  EXPECT_EQ(itemName(game), "Dravik");
}

TEST(ShopScene, FlickSnapsOnceItHasSlowedDown) {
  ShopGame game(shop_test::playerRecord(0, 0, 0), defaults());
  game::ShopScene& shop = game.toShop();
  game.drag(350, 290, 3, 0);  // 20 units a frame (0.6 a ms), lifted at once
  double lastSpeed = std::abs(shop.carousel().velocity());
  bool fastWithFingerUp = false;
  int frames = 0;
  while (!shop.carousel().isScrollingTo() && frames++ < 200) {
    fastWithFingerUp = fastWithFingerUp || lastSpeed > game::kSnapSpeed;
    game.frames(1);
    if (!shop.carousel().isScrollingTo()) lastSpeed = std::abs(shop.carousel().velocity());
  }
  ASSERT_TRUE(shop.carousel().isScrollingTo());
  EXPECT_TRUE(fastWithFingerUp);
  EXPECT_LE(lastSpeed, game::kSnapSpeed);
  game.frames(10);
  const int focused = shop.state().focusedPosition();
  EXPECT_GT(focused, 1);
  EXPECT_NEAR(game.cardX(focused), 93, 0.01);
}

TEST(ShopScene, PastTheLastCardGlidesBackToIt) {
  ShopGame game(shop_test::playerRecord(0, 0, 0), defaults());
  game::ShopScene& shop = game.toShop();
  ASSERT_TRUE(game.driver().tapName("shopTab_fields"));
  game.frames(10);
  game.drag(380, -30, 10, 0);
  game.frames(15);
  EXPECT_EQ(shop.state().focusedPosition(), 5);
  EXPECT_EQ(itemName(game), "Eagle");
  EXPECT_NEAR(game.cardX(5), 93, 0.01);
}

TEST(ShopScene, EnteringOnAnItem) {
  // From the album: "balls" and 5, with the Red Ball just given.
  {
    ShopGame game(shop_test::playerRecord(0, 0, 0), defaults({{"RedBall", true}}));
    game::ShopScene& shop = game.toShop(itemParams("balls", 5));
    game.frames(10);
    EXPECT_EQ(shop.state().category(), "balls");
    EXPECT_EQ(shop.state().focusedPosition(), 5);
    EXPECT_EQ(itemName(game), "Red Ball");
    EXPECT_NEAR(game.cardX(5), 93, 0.01);
    EXPECT_TRUE(shown(game, "useButton"));
    EXPECT_FALSE(shown(game, "buyButton"));
    EXPECT_FALSE(shown(game, "skillButton"));
    const double unit = game.app().actualContentWidth() / 480;
    auto balls = game.driver().find("shopTab_balls");
    auto skins = game.driver().find("shopTab_skins");
    EXPECT_DOUBLE_EQ(balls->xScale(), 0.45 * unit);
    EXPECT_DOUBLE_EQ(skins->xScale(), 0.3 * unit);
    EXPECT_EQ(game::commonData().shopBall, "RedBall");
  }
  // A position beyond the last card: the end correction brings the carousel back to it.
  {
    ShopGame game(shop_test::playerRecord(0, 0, 0), defaults());
    game::ShopScene& shop = game.toShop(itemParams("fields", 9));
    game.frames(15);
    EXPECT_EQ(shop.state().focusedPosition(), 5);
    EXPECT_NEAR(game.cardX(5), 93, 0.01);
    EXPECT_FALSE(shop.state().flags().outerScrollTo);
  }
}

TEST(ShopScene, TabResetsThePreviewAndOpensOnItemOne) {
  ShopGame game(shop_test::playerRecord(0, 0, 0), defaults());
  game::ShopScene& shop = game.toShop();
  dragCardTo(game, 3, 90);
  game.frames(10);
  ASSERT_EQ(shop.state().focusedPosition(), 3);
  ASSERT_EQ(game::commonData().shopSkin, "Turo");
  ASSERT_TRUE(game.driver().tapName("shopTab_balls"));
  game.frames(10);
  EXPECT_EQ(shop.state().focusedPosition(), 1);
  EXPECT_EQ(itemName(game), "NormalBall");
  EXPECT_EQ(game::commonData().shopSkin, "Kolani");
  EXPECT_NEAR(game.cardX(1), 93, 0.01);
  // The next swipe follows the card in the band.
  dragCardTo(game, 3, 90);
  game.frames(10);
  EXPECT_EQ(shop.state().focusedPosition(), 3);
  EXPECT_EQ(itemName(game), "White Ball");
  EXPECT_EQ(game::commonData().shopBall, "WhiteBall");

  // "cards": no Skills, no equipped mark; leaving and coming back shows it again at item 1.
  ASSERT_TRUE(game.driver().tapName("shopTab_cards"));
  game.frames(10);
  EXPECT_FALSE(shown(game, "skillButton"));
  ASSERT_TRUE(game.driver().tapName("backButton"));
  game.frames(5);
  EXPECT_EQ(game.app().service<eng::SceneManager>().currentSceneName(), "menu");
  ASSERT_TRUE(game.driver().tapName("menuShop"));
  game.frames(10);
  EXPECT_EQ(shop.state().category(), "cards");
  EXPECT_EQ(itemName(game), "1 Common Pack");
}

TEST(ShopScene, PopupRowsAtLevelThree) {
  ShopGame game(shop_test::playerRecord(5000, 40, 600), defaults());
  game::ShopScene& shop = game.toShop();
  auto& driver = game.driver();
  shop.state().selectedItemChanged(4);  // Quillan
  ASSERT_TRUE(driver.tapName("buyButton"));
  game.frames(2);
  ASSERT_TRUE(shop.isPopupShown());
  EXPECT_TRUE(shop.carousel().isLocked());
  EXPECT_EQ(driver.textOf("shopCoinPrice"), "1000");
  EXPECT_EQ(driver.textOf("shopGemPrice"), "10");
  EXPECT_EQ(driver.find("buyWithCoins")->y(), game::BUTTON_1_Y);
  EXPECT_EQ(driver.find("buyWithGems")->y(), game::BUTTON_2_Y);
  EXPECT_EQ(driver.find("cancelButton")->y(), game::BUTTON_3_Y);
  EXPECT_FALSE(shown(game, "shopLevelLock"));
  // While the popup is open the carousel neither moves nor snaps.
  ASSERT_TRUE(driver.tapName("cancelButton"));
  game.frames(2);
  EXPECT_FALSE(shop.isPopupShown());
  EXPECT_FALSE(shop.carousel().isLocked());

  // Brantu, level 4: the lock in the coin row's place; its gems still buy it.
  shop.state().selectedItemChanged(6);
  ASSERT_TRUE(driver.tapName("buyButton"));
  game.frames(2);
  EXPECT_FALSE(shown(game, "buyWithCoins"));
  EXPECT_TRUE(shown(game, "shopLevelLock"));
  EXPECT_EQ(driver.textOf("shopCoinPrice"), "LVL 4");
  EXPECT_EQ(driver.find("shopLevelLock")->y(), game::BUTTON_1_Y);
  ASSERT_TRUE(driver.tapName("buyWithGems"));
  game.frames(2);
  EXPECT_FALSE(shop.isPopupShown());
  EXPECT_TRUE(shown(game, "useButton"));
  EXPECT_EQ(driver.textOf("shopGems"), "0");
  EXPECT_EQ(game.savedRecord("zunoPro.dat").value("selectedSkin", ""), "Brantu");
  EXPECT_TRUE(game.savedRecord("shopPro.dat").value("Brantu", false));
}

TEST(ShopScene, NoticeWhenTheCoinsFallShort) {
  for (const auto& [tick, opacity] :
       std::vector<std::pair<int, double>>{{0, 1}, {10, 1}, {11, 0.99}, {60, 0.5}, {110, 0}}) {
    EXPECT_DOUBLE_EQ(game::noticeOpacity(tick), opacity) << tick;
  }
  ShopGame game(shop_test::playerRecord(999, 0, 600), defaults());
  game::ShopScene& shop = game.toShop();
  shop.state().selectedItemChanged(4);
  auto& driver = game.driver();
  ASSERT_TRUE(driver.tapName("buyButton"));
  game.frames(2);
  EXPECT_EQ(shop.noticeAlpha(), 0);
  const auto coin = driver.find("buyWithCoins");
  driver.down(7, coin->x(), coin->y());
  game.frames(2);
  EXPECT_EQ(shop.noticeAlpha(), 1);
  driver.up(7, coin->x(), coin->y());
  game.frames(2);
  EXPECT_TRUE(shop.isPopupShown());
  EXPECT_FALSE(game::ShopState::isOwned("Quillan"));
  game.frames(10);  // about 400 ms: past the tenth tick
  EXPECT_GT(shop.noticeAlpha(), 0.85);
  EXPECT_LT(shop.noticeAlpha(), 1);
  game.frames(110);
  EXPECT_EQ(shop.noticeAlpha(), 0);
  EXPECT_EQ(game::commonData().gameData.value("coins", -1), 999);
}

TEST(ShopScene, TutorialHandPointsAtUseThenBack) {
  ShopGame game(shop_test::playerRecord(0, 0, 0), defaults({{"Marosh", true}, {"Turo", true}}));
  game::ShopScene& shop = game.toShop(itemParams("skins", 2));
  game.frames(10);
  ASSERT_TRUE(shop.state().tutorial());
  eng::Group& hand = shop.hand().group();
  auto expectHandAt = [&](const char* button) {
    const auto b = game.driver().find(button);
    ASSERT_TRUE(b);
    EXPECT_EQ(hand.alpha(), 1) << button;
    EXPECT_NEAR(hand.x(), b->x() + b->width() * std::abs(b->xScale()) / 4, 1e-9) << button;
    EXPECT_NEAR(hand.y(), b->y() + b->height() * std::abs(b->yScale()) / 2, 1e-9) << button;
    EXPECT_TRUE(shop.hand().isRunning());
  };
  expectHandAt("useButton");
  ASSERT_TRUE(game.driver().tapName("useButton"));
  game.frames(2);
  EXPECT_EQ(game::commonData().selectedSkin, "Marosh");
  expectHandAt("backButton");
  // A swipe to another skin hides it; Use there shows it at Back again.
  dragCardTo(game, 3, 90);
  game.frames(10);
  EXPECT_EQ(hand.alpha(), 0);
  EXPECT_FALSE(shop.hand().isRunning());
  ASSERT_TRUE(game.driver().tapName("useButton"));
  game.frames(2);
  EXPECT_EQ(game::commonData().selectedSkin, "Turo");
  expectHandAt("backButton");
  // Leaving hides it, and the next visit has no tutorial.
  ASSERT_TRUE(game.driver().tapName("backButton"));
  game.frames(5);
  EXPECT_EQ(hand.alpha(), 0);
  ASSERT_TRUE(game.driver().tapName("menuShop"));
  game.frames(10);
  EXPECT_FALSE(shop.state().tutorial());
}

TEST(ShopScene, SkillsOverlayShowsTheSkinsBars) {
  ShopGame game(shop_test::playerRecord(0, 0, 0), defaults());
  game::ShopScene& shop = game.toShop();
  shop.state().selectedItemChanged(2);  // Marosh: power 9, speed 6
  ASSERT_TRUE(game.driver().tapName("skillButton"));
  game.frames(20);
  ASSERT_TRUE(shop.isSkillsShown());
  auto power =
      std::dynamic_pointer_cast<eng::Image>(game.driver().find("shopSkillBar_PowerSkillHeader"));
  auto speed =
      std::dynamic_pointer_cast<eng::Image>(game.driver().find("shopSkillBar_SpeedSkillHeader"));
  ASSERT_TRUE(power && speed);
  EXPECT_EQ(power->path(), "images/shop/skills/Bar9.png");
  EXPECT_EQ(speed->path(), "images/shop/skills/Bar6.png");
  EXPECT_EQ(power->y(), 270);
  auto card = game.driver().find("shopSkillCard");
  ASSERT_TRUE(card);
  EXPECT_DOUBLE_EQ(card->xScale(), card->yScale());  // flipped in
  // A touch anywhere on the overlay closes it.
  game.driver().tap(400, 300);
  game.frames(2);
  EXPECT_FALSE(shop.isSkillsShown());
  EXPECT_FALSE(game.driver().find("shopSkillCard"));
}

}  // namespace

namespace {

// Opens the popup on Quillan (1000 coins, level 2).
void openQuillan(ShopGame& game) {
  game.shop().state().selectedItemChanged(4);
  ASSERT_TRUE(game.driver().tapName("buyButton"));
  game.frames(2);
}

TEST(ShopScene, SignInReloadWhileThePopupIsOpenIsWhatThePurchaseDebits) {
  ShopGame game(shop_test::playerRecord(5000, 0, 300), defaults());
  game.toShop();
  openQuillan(game);
  EXPECT_EQ(game.driver().textOf("shopCoins"), "5000");
  // The cloud copy that the reload installs holds fewer coins.
  json cloud = shop_test::playerRecord(1500, 0, 300, {{"usedcoins", 20}});
  ASSERT_TRUE(game.app().service<game::RecordStore>().saveTable(cloud, "zunoPro.dat"));
  ASSERT_TRUE(game::commonData().loadAfterLogin);
  game::commonData().loadAfterLogin();
  game.frames(10);
  ASSERT_EQ(game::commonData().gameData.value("coins", -1), 1500);
  ASSERT_TRUE(game.driver().tapName("buyWithCoins"));
  game.frames(2);
  const json saved = game.savedRecord("zunoPro.dat");
  EXPECT_EQ(saved.value("coins", -1), 500);
  EXPECT_EQ(saved.value("usedcoins", -1), 1020);
  EXPECT_EQ(game.driver().textOf("shopCoins"), "500");
}

TEST(ShopScene, GameRecordThatCannotBeSavedLeavesTheItemOwnedOnDisk) {
  ShopGame game(shop_test::playerRecord(2000, 0, 300), defaults());
  game.toShop();
  openQuillan(game);
  // The game record's file cannot be replaced any more.
  const auto file = game.data() / "documents" / "zunoPro.dat";
  std::filesystem::remove(file);
  std::filesystem::create_directories(file / "locked");
  ASSERT_TRUE(game.driver().tapName("buyWithCoins"));
  game.frames(2);
  EXPECT_TRUE(game.savedRecord("shopPro.dat").value("Quillan", false));
  // In memory the purchase stands, for the next save to write.
  EXPECT_EQ(game::commonData().gameData.value("coins", -1), 1000);
  EXPECT_EQ(game::commonData().selectedSkin, "Quillan");
}

}  // namespace
