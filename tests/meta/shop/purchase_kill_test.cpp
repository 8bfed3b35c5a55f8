// The shop's purchase saves two records, the owned items first. A process killed between the two
// saves, or inside either, must never leave coins spent on an item that is not owned: the player
// may at worst get an item without paying.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "core/catalog.h"
#include "core/commonData.h"
#include "core/record_files.h"
#include "core/record_store.h"
#include "meta/shop_state.h"
#include "tests/support/kill_count.h"
#include "tests/support/recording_analytics.h"
#include "tests/support/test_app.h"

namespace {

using nlohmann::json;

constexpr double kWealth = 1000000;  // coins + usedcoins, whatever was bought
const json kDefaults = {
    {"Kolani", true}, {"NormalBall", true}, {"Castle", true}, {"fireBall", true}};

// The coins the owned (not default) items cost: what `usedcoins` may reach at most.
double ownedValue(const game::Catalog& catalog, const json& shopItems) {
  double value = 0;
  for (const auto& [id, owned] : shopItems.items()) {
    auto item = catalog.findById(id);
    if (owned == true && item && !kDefaults.contains(id)) value += item->coinsCost;
  }
  return value;
}

// Buys every coin item of the four item categories not yet owned, then starts over: the game
// record gives the coins back first, then the owned items go back to the four defaults, so the
// start-over itself never shows coins spent on a missing item. Never returns.
[[noreturn]] void buyForever(game::ShopState& shop) {
  game::CommonData& hub = game::commonData();
  for (;;) {
    for (auto category :
         {game::categorySkins, game::categoryBalls, game::categoryFields, game::categoryBoosts}) {
      shop.setCategory(category);
      shop.openCategory();
      for (int position = 1; position <= int(shop.cards().size()); ++position) {
        shop.selectedItemChanged(position);
        auto item = shop.focusedItem();
        if (!item || item->coinsCost <= 0 || game::ShopState::isOwned(item->id)) continue;
        shop.openPopup();
        shop.buyWithCoins();
        shop.closePopup();
      }
    }
    hub.gameData["coins"] = kWealth;
    hub.gameData["usedcoins"] = 0;
    hub.saveTable(hub.gameData, game::GAME_DATA_FILE);
    hub.shopItems = kDefaults;
    hub.saveTable(hub.shopItems, game::SHOP_FILE);
  }
}

TEST(ShopPurchaseKill, AKilledPurchaseNeverLeavesCoinsSpentOnAMissingItem) {
  testing_support::HeadlessApp h;
  auto& store = h->service<game::RecordStore>();
  testing_support::RecordingAnalytics analytics;
  game::resetCommonData();
  game::CommonData& hub = game::commonData();
  hub.catalog = &game::loadCatalog();
  hub.analytics = &analytics;
  hub.gameData = {{"coins", kWealth}, {"usedcoins", 0}, {"gems", 0}, {"totalMeters", 10000000}};
  hub.shopItems = kDefaults;
  hub.selectedSkin = "Kolani";
  hub.selectedBall = "NormalBall";
  hub.selectedField = "Castle";
  hub.selectedBooster = "fireBall";
  hub.saveTable = [&store](const json& record, const std::string& file) {
    return store.saveTable(record, file);
  };
  ASSERT_TRUE(store.saveTable(hub.gameData, game::GAME_DATA_FILE));
  ASSERT_TRUE(store.saveTable(hub.shopItems, game::SHOP_FILE));
  game::ShopState shop(*hub.catalog);
  shop.setGlide([](double, std::function<void()> done) { done(); });

  std::mt19937 random(20270102);
  int paidAndOwned = 0;
  const int kills = testing_support::killCount("ZUNO_PURCHASE_KILLS", 50);
  for (int kill = 0; kill < kills; ++kill) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) buyForever(shop);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    // What the next launch reads; the next child goes on from it, as the game would.
    auto gameData = store.loadTable(game::GAME_DATA_FILE);
    auto shopItems = store.loadTable(game::SHOP_FILE);
    ASSERT_TRUE(gameData && shopItems) << "kill " << kill;
    const double spent = (*gameData)["usedcoins"].get<double>();
    EXPECT_EQ((*gameData)["coins"].get<double>() + spent, kWealth) << "kill " << kill;
    const double owned = ownedValue(*hub.catalog, *shopItems);
    EXPECT_LE(spent, owned) << "kill " << kill << ": coins spent on an item not owned";
    if (spent > 0 && spent == owned) ++paidAndOwned;
    hub.gameData = *gameData;
    hub.shopItems = *shopItems;
  }
  RecordProperty("killsWithEveryItemPaid", paidAndOwned);
  game::resetCommonData();
}

}  // namespace
