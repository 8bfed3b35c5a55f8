// The packs' rules without a view: the 100-coin purchase and its milestone events, the opening
// that spends a pack and enters its prize (new, owned or a card-pack bundle), the saves and
// their order, Use and where Continue leads.
#include "meta/packs_state.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/record_files.h"
#include "core/translation.h"
#include "meta/shop_state.h"
#include "tests/meta/packs/fixed_draw.h"
#include "tests/support/recording_analytics.h"

namespace {

using nlohmann::json;
using packs_test::FixedDraw;

class PacksStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetCommonData();
    game::CommonData& hub = game::commonData();
    hub.catalog = &game::loadCatalog();
    hub.analytics = &analytics;
    hub.gameData = {{"coins", 250},     {"usedcoins", 0},  {"packs", 0},         {"usedpacks", 0},
                    {"packsBought", 0}, {"gamesCount", 4}, {"totalScore", 1000}, {"highScore", 400},
                    {"totalMeters", 0}, {"language", "en"}};
    hub.shopItems = {{"Kolani", true}, {"NormalBall", true}, {"Castle", true}, {"fireBall", true}};
    hub.selectedSkin = "Kolani";
    hub.selectedBall = "NormalBall";
    hub.selectedField = "Castle";
    hub.selectedBooster = "fireBall";
    hub.saveTable = [this](const json& record, const std::string& file) {
      saves.push_back(file);
      saved.push_back(record);
      return true;
    };
    game::setCurrentLanguage(&hub.gameData, "en");
  }
  void TearDown() override { game::resetCommonData(); }

  json& record() { return game::commonData().gameData; }
  json& owned() { return game::commonData().shopItems; }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, params] : analytics.events) names.push_back(name);
    return names;
  }
  // Opens a pack with these rolls and picks at the record's level.
  std::optional<game::OpenedPrize> openWith(FixedDraw fixed) {
    fixed_ = std::move(fixed);
    game::PacksState state(game::loadCatalog(), packs_test::drawFrom(fixed_));
    auto prize = state.open();
    lastState_.emplace(std::move(state));
    return prize;
  }

  testing_support::RecordingAnalytics analytics;
  std::vector<std::string> saves;
  std::vector<json> saved;
  FixedDraw fixed_;
  std::optional<game::PacksState> lastState_;
};

TEST_F(PacksStateTest, BuyingNeedsAHundredCoinsAtTheRelease) {
  game::PacksState state(game::loadCatalog());
  record()["coins"] = 99;
  EXPECT_FALSE(state.canBuy());
  EXPECT_FALSE(state.buy());
  EXPECT_EQ(record()["coins"], 99);
  EXPECT_EQ(record()["packs"], 0);
  EXPECT_TRUE(saves.empty());
  EXPECT_TRUE(analytics.events.empty());

  record()["coins"] = 100;
  EXPECT_TRUE(state.canBuy());
  EXPECT_TRUE(state.buy());
  EXPECT_EQ(record()["coins"], 0);
  EXPECT_EQ(record()["usedcoins"], 100);
  EXPECT_EQ(record()["packs"], 1);
  EXPECT_EQ(record()["packsBought"], 1);
  ASSERT_EQ(saves, std::vector<std::string>{game::GAME_DATA_FILE});
  EXPECT_EQ(saved.back()["packs"], 1);
  EXPECT_EQ(saved.back()["coins"].dump(), "0");  // whole numbers stay whole in the file
  // The balance never goes below 0.
  EXPECT_FALSE(state.canBuy());
  EXPECT_FALSE(state.buy());
  EXPECT_EQ(record()["coins"], 0);
}

TEST_F(PacksStateTest, MilestoneEventsOfPurchases) {
  struct Case {
    int boughtBefore;
    const char* event;  // null: none
  };
  const Case cases[] = {{0, "Bought 1 packs"},    {1, "Bought 2 packs"},  {2, nullptr},
                        {4, "Bought 5 packs"},    {9, "Bought 10 packs"}, {10, nullptr},
                        {99, "Bought 100 packs"}, {100, nullptr}};
  game::PacksState state(game::loadCatalog());
  for (const Case& c : cases) {
    analytics.events.clear();
    record()["packsBought"] = c.boughtBefore;
    record()["coins"] = 300;
    record()["usedcoins"] = 50;
    record()["usedpacks"] = 3;
    ASSERT_TRUE(state.buy());
    if (!c.event) {
      EXPECT_TRUE(analytics.events.empty()) << c.boughtBefore;
      continue;
    }
    ASSERT_EQ(analytics.events.size(), 1u) << c.boughtBefore;
    EXPECT_EQ(analytics.events[0].first, c.event);
    // After the purchase: 200 coins held and 150 spent; 1000 points over 4 games.
    const eng::AnalyticsParams expected = {{"gamesCount", "4"},
                                           {"usedPacks", "3"},
                                           {"highScore", "400"},
                                           {"totalCoins", "350"},
                                           {"avgScore", "250"}};
    EXPECT_EQ(analytics.events[0].second, expected);
  }
  // No game yet: the average divides by 1.
  record()["gamesCount"] = 0;
  EXPECT_EQ(game::packsMilestoneParams(record()).at("avgScore"), "1000");
}

TEST_F(PacksStateTest, OpeningWithoutAPackDoesNothing) {
  EXPECT_FALSE(openWith(FixedDraw{.rolls = {3000}}));
  EXPECT_EQ(record()["usedpacks"], 0);
  EXPECT_TRUE(saves.empty());
  EXPECT_TRUE(analytics.events.empty());
}

TEST_F(PacksStateTest, ANewPrizeIsOwnedAndSavedAtTheOpening) {
  record()["packs"] = 2;
  record()["totalMeters"] = 300;  // level 1: roll 1 finds Marosh
  // Ten rolls of pool 1, then one of pool 3, which has no row at level 1: the prize is pool 1's,
  // the event names the last roll's pool.
  const auto prize = openWith(FixedDraw{.rolls = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 30}});
  ASSERT_TRUE(prize);
  EXPECT_EQ(prize->item->id, "Marosh");
  EXPECT_EQ(prize->category, "skins");
  EXPECT_EQ(prize->pool, 1);
  EXPECT_FALSE(prize->owned);
  EXPECT_EQ(game::PacksState::prizeTitle(*prize), game::getTransaltedText("YouWon"));
  EXPECT_EQ(record()["packs"], 1);
  EXPECT_EQ(record()["usedpacks"], 1);
  EXPECT_EQ(record()["coins"], 250);
  EXPECT_EQ(owned().value("Marosh", false), true);
  // The owned items first, then the game record, both already holding the prize.
  ASSERT_EQ(saves, (std::vector<std::string>{game::SHOP_FILE, game::GAME_DATA_FILE}));
  EXPECT_EQ(saved[0].value("Marosh", false), true);
  EXPECT_EQ(saved[1]["packs"], 1);
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].first, "openPack");
  EXPECT_EQ(analytics.events[0].second,
            (eng::AnalyticsParams{{"categoryIdx", "3"}, {"item", "Marosh"}}));
  ASSERT_TRUE(lastState_->prize());
  EXPECT_EQ(lastState_->prize()->item->id, "Marosh");
}

TEST_F(PacksStateTest, AnOwnedPrizePaysTwentyCoins) {
  record()["packs"] = 1;
  record()["totalMeters"] = 300;
  for (const char* id : {"Marosh", "Turo", "Stadium", "OldBall", "Dravik", "Glacier", "RedBall"}) {
    owned()[id] = true;
  }
  const json before = owned();
  const auto prize = openWith(FixedDraw{.rolls = {1}});
  ASSERT_TRUE(prize);
  EXPECT_EQ(prize->item->id, "Marosh");
  EXPECT_TRUE(prize->owned);
  EXPECT_EQ(record()["coins"], 270);
  EXPECT_EQ(owned(), before);
  EXPECT_EQ(game::PacksState::prizeTitle(*prize), game::getTransaltedText("TryAgain") + " ! (+20)");
  EXPECT_EQ(saved.back()["coins"], 270);
}

TEST_F(PacksStateTest, ABundlePrizeGivesItsPacksAndStaysBuyable) {
  record()["packs"] = 1;
  record()["commonPacks"] = 2;
  const json before = owned();
  // Level 0, pool 4: NormalBall, Stadium, then the bundles; pick 3 is "1 Common Pack".
  const auto prize =
      openWith(FixedDraw{.rolls = {3000}, .picks = std::vector<std::int64_t>(11, 3)});
  ASSERT_TRUE(prize);
  EXPECT_EQ(prize->item->id, "1common");
  EXPECT_EQ(prize->category, "cards");
  EXPECT_FALSE(prize->owned);
  EXPECT_EQ(record()["commonPacks"], 3);
  EXPECT_EQ(owned(), before);
  EXPECT_FALSE(game::ShopState::isOwned("1common"));  // the shop shows Buy for it still
  EXPECT_EQ(saved.back()["commonPacks"], 3);

  // Use of a bundle equips nothing, and saves the record.
  saves.clear();
  EXPECT_TRUE(lastState_->use());
  EXPECT_EQ(game::commonData().selectedSkin, "Kolani");
  EXPECT_EQ(record()["selectedBall"], "NormalBall");
  EXPECT_EQ(saves, std::vector<std::string>{game::GAME_DATA_FILE});
}

TEST_F(PacksStateTest, UseEquipsThePrizeByItsCategory) {
  struct Case {
    std::int64_t roll;
    std::int64_t pick;
    const char* id;
    std::string game::CommonData::*field;
    const char* key;
  };
  // Level 21: every row of every pool is within it.
  const Case cases[] = {
      {1, 1, "Marosh", &game::CommonData::selectedSkin, "selectedSkin"},
      {27, 1, "WhiteBall", &game::CommonData::selectedBall, "selectedBall"},
      {27, 6, "Desert", &game::CommonData::selectedField, "selectedField"},
  };
  for (const Case& c : cases) {
    record()["packs"] = 1;
    record()["totalMeters"] = 1e9;
    const auto prize =
        openWith(FixedDraw{.rolls = {c.roll}, .picks = std::vector<std::int64_t>(11, c.pick)});
    ASSERT_TRUE(prize);
    ASSERT_EQ(prize->item->id, c.id);
    saves.clear();
    EXPECT_TRUE(lastState_->use());
    EXPECT_EQ(game::commonData().*c.field, c.id);
    EXPECT_EQ(record()[c.key], c.id);
    EXPECT_EQ(saves, std::vector<std::string>{game::GAME_DATA_FILE});
    EXPECT_EQ(saved.back()[c.key], c.id);
  }
  // A prize the records no longer hold (the sign-in reload replaced them) is not equipped.
  owned().erase("Desert");
  game::commonData().selectedField = "Castle";
  EXPECT_FALSE(lastState_->use());
  EXPECT_EQ(game::commonData().selectedField, "Castle");
  lastState_->forget();
  EXPECT_FALSE(lastState_->use());
}

TEST_F(PacksStateTest, ContinueGoesToTheMenuOnlyWithNoPackAndNoGame) {
  game::PacksState state(game::loadCatalog());
  struct Case {
    int packs, games;
    bool menu;
  };
  for (const Case& c : {Case{0, 0, true}, Case{1, 0, false}, Case{0, 1, false}}) {
    record()["packs"] = c.packs;
    record()["gamesCount"] = c.games;
    EXPECT_EQ(state.continueGoesToMenu(), c.menu) << c.packs << " " << c.games;
  }
}

}  // namespace
