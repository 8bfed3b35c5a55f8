// The shop played from an input script, as the desktop binary plays it: from the menu into the
// shop, a swipe to a skin, Buy, the coin button, Back; then the saved records and the analytics
// file. And the shop's screen captured in four languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/meta/shop/shop_game.h"

namespace {

using shop_test::json;
using shop_test::ShopGame;
namespace fs = std::filesystem;

using shop_test::eventNames;
using shop_test::has;

TEST(ShopScenario, ScriptedPurchaseOfASkinReachesBothSavedRecords) {
  // 2000 coins at level 2: Quillan (card 4, level 2) costs 1000.
  ShopGame game(shop_test::playerRecord(2000, 25, 300, {{"usedcoins", 100}}), nullptr, "1136x640",
                300);
  const fs::path script = game.data() / "shop.txt";
  fs::create_directories(fs::current_path() / "shop-captures");
  const fs::path capture = fs::current_path() / "shop-captures" / "menu-after-purchase.png";
  fs::remove(capture);
  // Card 4 stands 210 units right of the focus point; the finger rests before it lifts, so the
  // carousel snaps to the card it left in the band.
  std::ofstream(script) << "2300 tapname menuShop\n"
                           "3000 down 1 350 150\n"
                           "3100 move 1 280 150\n"
                           "3200 move 1 210 150\n"
                           "3300 move 1 140 150\n"
                           "3600 up 1 140 150\n"
                           "4200 tapname buyButton\n"
                           "4500 tapname buyWithCoins\n"
                           "5000 tapname backButton\n"
                           "6000 capture " +
                               capture.string() + "\n";
  auto loaded = eng::loadInputScript(script);
  ASSERT_TRUE(loaded.script) << loaded.error;
  game.driver().play(std::move(*loaded.script));
  EXPECT_EQ(game.app().run(), 0);
  EXPECT_FALSE(game.driver().failure()) << *game.driver().failure();
  EXPECT_EQ(game.app().service<eng::SceneManager>().currentSceneName(), "menu");
  EXPECT_EQ(game::commonData().selectedSkin, "Quillan");
  EXPECT_TRUE(fs::exists(capture));

  const json owned = game.savedRecord("shopPro.dat");
  EXPECT_EQ(owned.value("Quillan", false), true) << owned.dump();
  const json record = game.savedRecord("zunoPro.dat");
  EXPECT_EQ(record.value("coins", -1), 1000);
  EXPECT_EQ(record.value("usedcoins", -1), 1100);
  EXPECT_EQ(record.value("selectedSkin", ""), "Quillan");
  const auto names = eventNames(game.data());
  for (const char* name : {"openShop", "buyPressed", "buyWithCoins"}) {
    EXPECT_TRUE(has(names, name)) << name;
  }
}

// Writes the shop's look in each language into the build folder (shop-captures/), with the
// purchase popup and the skills overlay open, for a person to look at.
TEST(ShopScenario, CapturesInFourLanguages) {
  const fs::path out = fs::current_path() / "shop-captures";
  fs::create_directories(out);
  for (const char* language : {"en", "de", "ru", "ar"}) {
    for (const char* window : {"1136x640", "480x320"}) {
      ShopGame game(shop_test::playerRecord(2000, 25, 600, {{"language", language}}),
                    json{{"Kolani", true}, {"Marosh", true}}, window);
      game::ShopScene& shop = game.toShop();
      game.frames(10);
      const std::string stem = (out / (std::string(language) + "-" + window)).string();
      auto& driver = game.driver();
      std::vector<std::string> shots = {stem + "-shop.png", stem + "-popup.png",
                                        stem + "-skills.png"};
      eng::InputScript script;
      const double t = game.app().now();
      script.events.push_back(
          {.ms = t + 40, .command = eng::ScriptEvent::Command::Capture, .arg = shots[0]});
      driver.play(script);
      game.frames(3);
      ASSERT_TRUE(driver.tapName("buyButton"));
      game.frames(3);
      ASSERT_TRUE(shop.isPopupShown());
      driver.play({{{.ms = game.app().now() + 40,
                     .command = eng::ScriptEvent::Command::Capture,
                     .arg = shots[1]}}});
      game.frames(3);
      ASSERT_TRUE(driver.tapName("cancelButton"));
      game.frames(3);
      ASSERT_TRUE(driver.tapName("skillButton"));
      game.frames(20);
      driver.play({{{.ms = game.app().now() + 40,
                     .command = eng::ScriptEvent::Command::Capture,
                     .arg = shots[2]}}});
      game.frames(3);
      for (const auto& shot : shots) EXPECT_TRUE(fs::exists(shot)) << shot;
    }
  }
}

}  // namespace
