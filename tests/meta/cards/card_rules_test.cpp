// The card rules without a view: the rarity roll and the deal, the reveals and Claim, what the
// record holds after a pack (opened whole or left early), the album's rewards in both saved forms
// of the claims, Trade Up and the pack chooser, and the grid's places.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/catalog.h"
#include "core/collection.h"
#include "core/commonData.h"
#include "core/record_files.h"
#include "core/record_load.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "engine/util/random.h"
#include "meta/album_rules.h"
#include "meta/pack_opening.h"
#include "tests/support/recording_analytics.h"

namespace {

using game::AlbumRules;
using game::PackOpening;
using nlohmann::json;

// A draw that gives the queued numbers in turn (1 once they run out) and notes each range.
struct QueuedDraw {
  std::deque<std::int64_t> values;
  // Holds the upper bound of each draw in call order, so a test can check how many draws were made
  // and from what range.
  std::vector<std::int64_t> ranges;
  // The returned function keeps a pointer to this object, so the QueuedDraw must outlive it and
  // stay where it is. Queued values are handed out as they are, without a check against n.
  game::RandomDraw fn() {
    return [this](std::int64_t n) {
      ranges.push_back(n);
      if (values.empty()) return std::int64_t{1};
      const std::int64_t v = values.front();
      values.pop_front();
      return v;
    };
  }
};

// The position (from 1) of a card in its rarity list.
std::int64_t positionIn(const std::vector<int>& list, int card) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == card) return static_cast<std::int64_t>(i) + 1;
  }
  // No valid position is 0, because draws count from 1.
  return 0;
}

// Gives each test a fresh shared hub: the real catalog and card collection, a new completed
// record, an analytics recorder and a save function that only notes what it is given. The rules
// under test read and change the hub, and the tests compare the live record with the saved copies.
class CardRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Some tests call SetUp again inside a loop to start over, so it first drops whatever the hub
    // still holds.
    game::resetCommonData();
    game::CommonData& hub = game::commonData();
    hub.catalog = &game::loadCatalog();
    hub.collection = &collection;
    hub.analytics = &analytics;
    hub.gameData = game::newGameRecord("en");
    game::completeGameRecord(hub.gameData, "en");
    // Fixed values that the analytics test expects to find again, as text, in the parameters of an
    // event.
    hub.gameData.update({{"gamesCount", 4}, {"highScore", 1250}, {"letterMargin", 12.5}});
    // One item is owned from the start, so a newly granted item brings the size to 2.
    hub.shopItems = {{"Kolani", true}};
    saves.clear();
    // Stores a copy of the record as it stands at the moment of the save, so later changes to the
    // live record do not alter earlier entries. It reports success each time.
    hub.saveTable = [this](const json& record, const std::string& file) {
      saves.push_back({file, record});
      return true;
    };
  }
  // The hub points at members of this fixture and its save function captures it, so both must be
  // let go before the fixture is destroyed.
  void TearDown() override { game::resetCommonData(); }

  // Looks the record up at each call, so it also follows a test that replaces gameData as a whole.
  json& record() { return game::commonData().gameData; }
  void own(std::initializer_list<int> cards) {
    for (int n : cards) record()["cards"]["temp" + std::to_string(n)] = true;
    // Counted from the map rather than added up, so owning the same card twice does not raise the
    // total.
    record()["totalCards"] = record()["cards"].size();
  }
  // Both ends are included.
  void ownRange(int from, int to) {
    for (int n = from; n <= to; ++n) own({n});
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, params] : analytics.events) names.push_back(name);
    return names;
  }
  // Draws that deal these cards from a pack of this kind, one roll and one pick per card.
  void queueCards(QueuedDraw& draw, const char* kind, std::initializer_list<int> cards) {
    const game::PackKind& pack = *game::packKind(kind);
    for (int n : cards) {
      const std::string type = collection.card(n)->type;
      // The roll that lands in the card's rarity: 1 for epic, the first number past the epic range
      // for rare, and 100, the top of the range, for common. In a common pack epic ends at 5, so a
      // rare card queues 6.
      draw.values.push_back(type == "epic" ? 1 : type == "rare" ? pack.epicChance + 1 : 100);
      // The pick must follow its roll, since calcCard draws the rarity first and then the place in
      // that rarity's list.
      draw.values.push_back(positionIn(collection.packByType().of(type), n));
    }
  }

  const game::CardCollection& collection = game::loadCollection();
  testing_support::RecordingAnalytics analytics;
  std::vector<std::pair<std::string, json>> saves;
};

TEST_F(CardRulesTest, RollBoundariesPickTheRarityAndACardOfItsList) {
  struct Case {
    const char* kind;
    std::int64_t x;
    const char* rarity;
  };
  // Each pair stands on the two sides of a boundary. In a common pack 5 is still epic and 6 is
  // rare, 20 is still rare and 21 is common. The tutorial pack gives a common card even for a roll
  // of 1, which is epic in the other kinds.
  const Case cases[] = {
      {"common", 5, "epic"},     {"common", 6, "rare"},  {"common", 20, "rare"},
      {"common", 21, "common"},  {"rare", 10, "epic"},   {"rare", 11, "rare"},
      {"rare", 30, "rare"},      {"rare", 31, "common"}, {"epic", 20, "epic"},
      {"epic", 21, "rare"},      {"epic", 50, "rare"},   {"epic", 51, "common"},
      {"tutorial", 1, "common"},
  };
  for (const Case& c : cases) {
    const std::vector<int>& list = collection.packByType().of(c.rarity);
    // The first and the last place of the list, where an index off by one would show.
    for (std::int64_t pick : {std::int64_t{1}, static_cast<std::int64_t>(list.size())}) {
      QueuedDraw draw{.values = {c.x, pick}};
      const int card = game::calcCard(*game::packKind(c.kind), collection.packByType(), draw.fn());
      EXPECT_EQ(collection.card(card)->type, c.rarity) << c.kind << " x " << c.x;
      EXPECT_EQ(card, list[static_cast<std::size_t>(pick - 1)]) << c.kind << " x " << c.x;
      // Exactly two draws are made: the roll out of 100, then the pick out of the list's size.
      EXPECT_EQ(draw.ranges,
                (std::vector<std::int64_t>{100, static_cast<std::int64_t>(list.size())}));
    }
  }
}

TEST_F(CardRulesTest, AFixedCardWinsOverEveryKindOnlyWhenItIsACard) {
  for (const char* kind : {"tutorial", "common", "rare", "epic"}) {
    // A roll of 1 with pick 3 would lead to the third card of a rarity list, so getting card 2
    // shows that the fixed card wins.
    QueuedDraw draw{.values = {1, 3}};
    EXPECT_EQ(game::calcCard(*game::packKind(kind), collection.packByType(), draw.fn(), 2), 2);
    // The numbers just outside 1 to 180 and a negative one are no cards, so the draws decide: 100
    // is common and pick 3 is index 2 of that list.
    for (int bad : {0, 181, -4}) {
      QueuedDraw again{.values = {100, 3}};
      EXPECT_EQ(game::calcCard(*game::packKind(kind), collection.packByType(), again.fn(), bad),
                collection.packByType().common[2])
          << kind << " " << bad;
    }
  }
  // An unknown kind gives a null pointer, so callers have to test the result before using it.
  EXPECT_EQ(game::packKind("legendary"), nullptr);
  const std::map<std::string, int> sizes = {
      {"tutorial", 1}, {"common", 3}, {"rare", 4}, {"epic", 5}};
  for (const auto& [kind, n] : sizes) EXPECT_EQ(game::packKind(kind)->cards, n) << kind;
}

// Cards stand 95 apart around the middle at 237.5. With five cards the first is two places left of
// it, 237.5 - 2 * 95 = 47.5, and a single card stands on the middle itself.
TEST_F(CardRulesTest, DealtCardsStandCentredAndFlipInFromTheRight) {
  EXPECT_DOUBLE_EQ(game::dealtCardX(1, 1), 237.5);
  const double three[] = {142.5, 237.5, 332.5};
  for (int i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(game::dealtCardX(i, 3), three[i - 1]);
  const double five[] = {47.5, 142.5, 237.5, 332.5, 427.5};
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(game::dealtCardX(i, 5), five[i - 1]);
  EXPECT_DOUBLE_EQ(game::flipInDelay(5, 5), 2850);
  // The rightmost card starts at 2850. Card 1 of 5 is four places further left and starts 200
  // later, which comes to 50 a place.
  EXPECT_DOUBLE_EQ(game::flipInDelay(1, 5), 3050);
  EXPECT_DOUBLE_EQ(game::flipInDelay(1, 1), 2850);
}

// The queue is left empty because the fixed card 2 decides the deal. The checks follow the order
// deal, reveal, claim: a claim before the reveal gives nothing, and a second claim gives nothing
// either.
TEST_F(CardRulesTest, ATutorialPacksCardIsOwnedAndSavedAtItsRevealAndClaimLeadsToTheMenu) {
  QueuedDraw draw;
  PackOpening pack(collection, draw.fn());
  ASSERT_TRUE(pack.deal("tutorial", 2));
  ASSERT_EQ(pack.cards().size(), 1u);
  EXPECT_EQ(pack.cards()[0].number, 2);
  // The deal alone changes and saves nothing.
  EXPECT_TRUE(saves.empty());
  EXPECT_FALSE(record()["cards"].contains("temp2"));
  EXPECT_FALSE(pack.claim());
  EXPECT_TRUE(game::commonData().newCards.empty());
  EXPECT_TRUE(pack.reveal(0));
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].first, game::GAME_DATA_FILE);
  EXPECT_TRUE(saves[0].second["cards"].contains("temp2"));
  EXPECT_EQ(saves[0].second["totalCards"], 1);
  EXPECT_EQ(game::commonData().newCards, std::vector<int>{2});
  EXPECT_EQ(pack.claim(), "menu");
  EXPECT_FALSE(pack.claim());
}

TEST_F(CardRulesTest, TheSameNewCardTwiceIsOneDuplicateAndAnOwnedCardIsOne) {
  own({40});
  QueuedDraw draw;
  // Cards are dealt in queue order, so index 0 and 1 are the two copies of 12 and index 2 is the
  // owned 40.
  queueCards(draw, "common", {12, 12, 40});
  PackOpening pack(collection, draw.fn());
  ASSERT_TRUE(pack.deal("common"));
  ASSERT_EQ(pack.cards().size(), 3u);
  EXPECT_EQ(pack.cards()[0].number, 12);
  EXPECT_EQ(pack.cards()[1].number, 12);
  EXPECT_EQ(pack.cards()[2].number, 40);
  // Neither copy of 12 was owned at the deal (both fly up); 40 was (it leaves lower left).
  EXPECT_FALSE(pack.cards()[0].ownedAtDeal);
  EXPECT_FALSE(pack.cards()[1].ownedAtDeal);
  EXPECT_TRUE(pack.cards()[2].ownedAtDeal);
  // The deal has not counted the duplicates yet, although 40 is already known to be owned.
  EXPECT_EQ(record()["doubleCards"], 0);
  // Revealed right to left: the second copy of 12 comes first and is the new card.
  struct Step {
    int index;
    int doubles, total;
  };
  // Index 2 is card 40, a duplicate: doubles 1, total 1. Index 1 is the first 12 to be turned, so
  // the total goes to 2. Index 0 is 12 again, now owned, so doubles goes to 2 and the total stays.
  const Step steps[] = {{2, 1, 1}, {1, 1, 2}, {0, 2, 2}};
  for (const Step& step : steps) {
    ASSERT_TRUE(pack.reveal(step.index));
    EXPECT_EQ(record()["doubleCards"], step.doubles) << step.index;
    EXPECT_EQ(saves.back().second["doubleCards"], step.doubles) << step.index;
    EXPECT_EQ(saves.back().second["totalCards"], step.total) << step.index;
  }
  EXPECT_EQ(saves.size(), 3u);
}

TEST_F(CardRulesTest, ARevealMendsAStaleCountOfOwnedCards) {
  own({40, 41});
  // The map holds two cards, so 9 is wrong on purpose. The card revealed below is the owned 40,
  // which adds nothing to the map, so the saved 2 can only come from counting the cards again.
  record()["totalCards"] = 9;
  QueuedDraw draw;
  queueCards(draw, "common", {40, 12, 13});
  PackOpening pack(collection, draw.fn());
  ASSERT_TRUE(pack.deal("common"));
  ASSERT_TRUE(pack.reveal(0));
  EXPECT_EQ(saves.back().second["totalCards"], 2);
}

TEST_F(CardRulesTest, ClaimComesAfterEveryRevealAndASecondTapCountsNothing) {
  QueuedDraw draw;
  queueCards(draw, "rare", {3, 4, 5, 6});
  PackOpening pack(collection, draw.fn());
  ASSERT_TRUE(pack.deal("rare"));
  for (int i = 0; i < 4; ++i) {
    // Checked before each reveal, so the pack is still not claimable with three of its four cards
    // turned.
    EXPECT_FALSE(pack.claimable()) << i;
    EXPECT_TRUE(pack.reveal(i));
    EXPECT_FALSE(pack.reveal(i));
  }
  // Four cards have the indices 0 to 3; one past the end and a negative index are refused.
  EXPECT_FALSE(pack.reveal(4));
  EXPECT_FALSE(pack.reveal(-1));
  EXPECT_EQ(pack.revealedCount(), 4);
  EXPECT_EQ(game::commonData().newCards, (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(record()["doubleCards"], 0);
  // One save for each accepted reveal; the refused ones write nothing.
  EXPECT_EQ(saves.size(), 4u);
  EXPECT_EQ(pack.claim(), "album");
}

TEST_F(CardRulesTest, LeavingEarlyKeepsTheRevealedCardsAndLosesTheOthers) {
  // With no epic pack on record the deal still works and the count is still 0 at the end:
  // PackOpening does not take the pack from the record, spendPack does.
  record()["epicPacks"] = 0;
  QueuedDraw draw;
  queueCards(draw, "epic", {81, 7, 8, 9, 10});
  PackOpening pack(collection, draw.fn());
  ASSERT_TRUE(pack.deal("epic"));
  EXPECT_TRUE(pack.reveal(2));
  // Leaving ends the pack. Afterwards claim and reveal are refused, and a second leave changes
  // nothing.
  pack.leave();
  EXPECT_EQ(game::commonData().newCards, std::vector<int>{8});
  EXPECT_FALSE(pack.claim());
  EXPECT_FALSE(pack.reveal(0));
  pack.leave();
  EXPECT_EQ(game::commonData().newCards, std::vector<int>{8});
  ASSERT_EQ(saves.size(), 1u);
  // Only index 2, card 8, was turned; the other four dealt cards leave no trace in the record.
  EXPECT_EQ(record()["cards"], json({{"temp8", true}}));
  EXPECT_EQ(record()["totalCards"], 1);
  EXPECT_EQ(record()["epicPacks"], 0);
}

TEST_F(CardRulesTest, OverManyPacksEveryDealtCardIsNewOrADuplicate) {
  // A fixed seed keeps the sequence of deals the same from run to run.
  eng::Random random(7);
  PackOpening pack(collection, [&random](std::int64_t n) { return random.upTo(n); });
  int dealt = 0;
  for (int i = 0; i < 60; ++i) {
    const char* kinds[] = {"common", "rare", "epic"};
    // The same object is dealt again without a claim in between, after the pack before has been
    // revealed in full.
    ASSERT_TRUE(pack.deal(kinds[i % 3]));
    for (int card = 0; card < static_cast<int>(pack.cards().size()); ++card) {
      ASSERT_TRUE(pack.reveal(card));
    }
    dealt += static_cast<int>(pack.cards().size());
    const json& saved = saves.back().second;
    EXPECT_EQ(saved["totalCards"], saved["cards"].size());
  }
  // Twenty packs of each kind hold 20 * (3 + 4 + 5) = 240 cards, an average of four a pack.
  EXPECT_EQ(dealt, 4 * 60);
  // The record starts without cards, so each dealt card has either become an owned one or raised
  // doubleCards.
  EXPECT_EQ(dealt, static_cast<int>(record()["cards"].size()) + record()["doubleCards"].get<int>());
}

TEST_F(CardRulesTest, AnUnknownPackTypeDealsNothing) {
  QueuedDraw draw;
  PackOpening pack(collection, draw.fn());
  EXPECT_FALSE(pack.deal("gold"));
  EXPECT_FALSE(pack.dealt());
  EXPECT_TRUE(saves.empty());
  EXPECT_FALSE(pack.reveal(0));
}

// Checks the reward table against the collection: each card of a group lies within the reward's
// range, and the reward's row is the midpoint of the group's first and last row. Rewards count
// from 1 but are stored from index 0.
TEST_F(CardRulesTest, TheRewardsCoverTheGroupsAndPayOneThingEach) {
  int coins = 0, gems = 0, items = 0;
  for (int i = 1; i <= 21; ++i) {
    const game::AlbumReward& r = game::albumRewards()[static_cast<std::size_t>(i - 1)];
    // The three conditions add up as 0 or 1, so a sum of 1 means exactly one kind of payment.
    EXPECT_EQ((r.coins > 0) + (r.gems > 0) + r.isItem, 1) << i;
    coins += r.coins;
    gems += r.gems;
    items += r.isItem;
    // Starting values beyond both ends, so the first card of the group replaces them.
    int firstRow = 99, lastRow = 0;
    for (const game::CollectionCard& card : collection.cards()) {
      if (card.group != i) continue;
      EXPECT_GE(card.number, r.fromIdx);
      EXPECT_LE(card.number, r.toIdx);
      firstRow = std::min(firstRow, card.row);
      lastRow = std::max(lastRow, card.row);
    }
    EXPECT_DOUBLE_EQ(r.row, (firstRow + lastRow) / 2.0) << i;
    if (r.isItem) {
      EXPECT_TRUE(game::loadCatalog().itemAt(r.category, r.catIdx)) << i;
    }
  }
  EXPECT_EQ(coins, 1450);
  EXPECT_EQ(gems, 13);
  EXPECT_EQ(items, 7);
  EXPECT_EQ(game::loadCatalog().itemAt(game::albumRewards()[0].category, 2)->id, "Marosh");
}

TEST_F(CardRulesTest, EachRewardByItsOwnRow) {
  struct Row {
    int reward, from, to;
    double row;
    int coins, gems;
    const char* category;
    int catIdx;
    const char* item;
    double scaleAn;
  };
  // The card ranges join without gaps up to 180. From reward 3 on each covers nine cards and two
  // rows: reward n starts at card 9n - 17 and stands at row 2n - 1.5, so reward 3 gives card 10
  // and row 4.5.
  const Row rows[] = {
      {1, 1, 2, 1, 0, 0, "skins", 2, "Marosh", 1},
      {2, 3, 9, 2.5, 50, 0, "", 0, "", 1},
      {3, 10, 18, 4.5, 0, 1, "", 0, "", 1},
      {4, 19, 27, 6.5, 50, 0, "", 0, "", 1},
      {5, 28, 36, 8.5, 0, 1, "", 0, "", 1},
      {6, 37, 45, 10.5, 100, 0, "", 0, "", 1},
      {7, 46, 54, 12.5, 0, 1, "", 0, "", 1},
      {8, 55, 63, 14.5, 0, 0, "boosts", 3, "rgbGlow", 1},
      {9, 64, 72, 16.5, 150, 0, "", 0, "", 1},
      {10, 73, 81, 18.5, 0, 2, "", 0, "", 1},
      {11, 82, 90, 20.5, 0, 0, "balls", 5, "RedBall", 1.6},
      {12, 91, 99, 22.5, 200, 0, "", 0, "", 1},
      {13, 100, 108, 24.5, 200, 0, "", 0, "", 1},
      {14, 109, 117, 26.5, 0, 0, "boosts", 6, "electric", 1},
      {15, 118, 126, 28.5, 300, 0, "", 0, "", 1},
      {16, 127, 135, 30.5, 0, 3, "", 0, "", 1},
      {17, 136, 144, 32.5, 0, 0, "balls", 6, "YellowBall", 1.6},
      {18, 145, 153, 34.5, 400, 0, "", 0, "", 1},
      {19, 154, 162, 36.5, 0, 5, "", 0, "", 1},
      {20, 163, 171, 38.5, 0, 0, "skins", 6, "Brantu", 1},
      {21, 172, 180, 40.5, 0, 0, "skins", 8, "Sorvano", 1},
  };
  ASSERT_EQ(std::size(rows), game::albumRewards().size());
  for (const Row& row : rows) {
    SCOPED_TRACE("reward " + std::to_string(row.reward));
    const game::AlbumReward& r = game::albumRewards()[static_cast<std::size_t>(row.reward - 1)];
    EXPECT_EQ(r.fromIdx, row.from);
    EXPECT_EQ(r.toIdx, row.to);
    EXPECT_DOUBLE_EQ(r.row, row.row);
    EXPECT_DOUBLE_EQ(r.scaleAn, row.scaleAn);

    // Claimable only with every card of the group, then paid once.
    SetUp();
    // SetUp empties the saves but not the recorded events, so those of the reward before are
    // dropped here.
    analytics.events.clear();
    AlbumRules album(collection);
    // Owns the group except for its last card, to show that one missing card is enough to block
    // the claim.
    ownRange(row.from, row.to - 1);
    EXPECT_FALSE(album.canClaim(row.reward));
    own({row.to});
    EXPECT_TRUE(album.canClaim(row.reward));
    // The payment is measured as a difference because a new record does not start at zero gems.
    const double coins = record()["coins"].get<double>(), gems = record()["gems"].get<double>();
    const std::size_t items = game::commonData().shopItems.size();
    const game::RewardClaim claim = album.claim(row.reward);
    EXPECT_TRUE(claim.paid);
    EXPECT_EQ(record()["coins"].get<double>() - coins, row.coins);
    EXPECT_EQ(record()["gems"].get<double>() - gems, row.gems);
    EXPECT_TRUE(game::isRewardClaimed(saves.back().second, row.reward));
    if (*row.item) {
      ASSERT_TRUE(claim.shopItem);
      EXPECT_EQ(*claim.shopItem, std::make_pair(std::string(row.category), row.catIdx));
      EXPECT_EQ(game::commonData().shopItems.value(row.item, false), true);
      // An item reward saves the owned items before the game record, so the shop file is the first
      // save and the claim is in the last.
      EXPECT_EQ(saves.front().first, game::SHOP_FILE);
    } else {
      EXPECT_FALSE(claim.shopItem);
      EXPECT_EQ(game::commonData().shopItems.size(), items);
    }
    // Reward 1 is the one reward that sends no event.
    if (row.reward == 1) {
      EXPECT_TRUE(analytics.events.empty());
    } else {
      EXPECT_EQ(eventNames(),
                std::vector<std::string>{"reward claimed no " + std::to_string(row.reward)});
    }
    EXPECT_FALSE(album.canClaim(row.reward));
    // The claim is already recorded, so a second one pays nothing and the coins below keep the
    // same difference.
    EXPECT_FALSE(album.claim(row.reward).paid);
    EXPECT_EQ(record()["coins"].get<double>() - coins, row.coins);
  }
}

TEST_F(CardRulesTest, RewardOneOwnsMaroshOnceSendsNothingAndLeadsToItsShopPlace) {
  AlbumRules album(collection);
  EXPECT_FALSE(album.canClaim(1));
  own({1});
  EXPECT_FALSE(album.canClaim(1));
  own({2});
  EXPECT_TRUE(album.canClaim(1));
  EXPECT_EQ(album.firstClaimable(), 1);
  const game::RewardClaim claim = album.claim(1);
  EXPECT_TRUE(claim.paid);
  ASSERT_TRUE(claim.shopItem);
  EXPECT_EQ(claim.shopItem->first, "skins");
  EXPECT_EQ(claim.shopItem->second, 2);
  EXPECT_TRUE(analytics.events.empty());
  // The owned items first, then the game record with the claim.
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0].first, game::SHOP_FILE);
  EXPECT_EQ(saves[0].second.value("Marosh", false), true);
  EXPECT_EQ(saves[1].first, game::GAME_DATA_FILE);
  EXPECT_TRUE(game::isRewardClaimed(saves[1].second, 1));
  EXPECT_EQ(record()["coins"], 0);

  EXPECT_FALSE(album.canClaim(1));
  EXPECT_FALSE(album.claim(1).paid);
  // A refused claim does not save.
  EXPECT_EQ(saves.size(), 2u);
  // 0 means that no reward is ready, which cannot be mistaken for a reward because they count from
  // 1.
  EXPECT_EQ(album.firstClaimable(), 0);
}

TEST_F(CardRulesTest, AnOwnedItemStillLeadsToTheShopAndPaysNothingElse) {
  game::commonData().shopItems["Marosh"] = true;
  own({1, 2});
  AlbumRules album(collection);
  const game::RewardClaim claim = album.claim(1);
  EXPECT_TRUE(claim.paid && claim.shopItem);
  // The starting item and Marosh; the claim neither adds a second entry nor pays coins or gems in
  // its place.
  EXPECT_EQ(game::commonData().shopItems.size(), 2u);
  EXPECT_EQ(record()["coins"], 0);
  EXPECT_EQ(record()["gems"], 25);
}

TEST_F(CardRulesTest, CoinAndGemRewardsPayAndSendTheirEvent) {
  ownRange(10, 18);
  ownRange(118, 126);
  AlbumRules album(collection);
  // Rewards 3 and 15 are both ready, and the lower number is returned.
  EXPECT_EQ(album.firstClaimable(), 3);
  EXPECT_TRUE(album.claim(3).paid);
  // A new record holds 25 gems and reward 3 pays one.
  EXPECT_EQ(record()["gems"], 26);
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].first, "reward claimed no 3");
  // Parameters are sent as text. The 18 cards are the two groups of nine owned above.
  const eng::AnalyticsParams expected = {
      {"gamesCount", "4"}, {"highScore", "1250"}, {"letterMargin", "12.5"}, {"cardsCount", "18"}};
  EXPECT_EQ(analytics.events[0].second, expected);
  const game::RewardClaim coins = album.claim(15);
  EXPECT_TRUE(coins.paid);
  EXPECT_FALSE(coins.shopItem);
  EXPECT_EQ(record()["coins"], 300);
  // One save for each claim, since neither reward touches the shop items.
  EXPECT_EQ(saves.size(), 2u);
  EXPECT_EQ(eventNames().back(), "reward claimed no 15");
}

TEST_F(CardRulesTest, ClaimsOfRewardsOneAndFifteenSurviveSavingInBothForms) {
  own({1, 2});
  ownRange(118, 126);
  // Completes the group of reward 2, which is left unclaimed to show that reading the claims back
  // does not mark others as claimed.
  ownRange(3, 9);
  AlbumRules album(collection);
  ASSERT_TRUE(album.claim(1).paid);
  ASSERT_TRUE(album.claim(15).paid);

  // The object form, as this game saves it, read back through its JSON text.
  json reloaded = json::parse(saves.back().second.dump());
  game::completeGameRecord(reloaded, "en");
  // The older array form: element n stands for reward n.
  json older = reloaded;
  older["claimedRewards"] = json::array();
  // Element 0 stands for reward 1 and element 14 for reward 15, with null for the unclaimed ones
  // between. A shift by one while reading would make reward 2 look claimed or reward 15 look open.
  for (int reward = 1; reward <= 15; ++reward) {
    older["claimedRewards"].push_back(reward == 1 || reward == 15 ? json(true) : json(nullptr));
  }
  older = json::parse(older.dump());
  game::completeGameRecord(older, "en");

  for (const json& form : {reloaded, older}) {
    // The album reads the record through the hub at each call, so the same object works on the
    // swapped record.
    game::commonData().gameData = form;
    EXPECT_FALSE(album.canClaim(1)) << form["claimedRewards"].dump();
    EXPECT_FALSE(album.canClaim(15)) << form["claimedRewards"].dump();
    EXPECT_TRUE(album.canClaim(2)) << form["claimedRewards"].dump();
    EXPECT_FALSE(album.claim(15).paid);
  }
}

TEST_F(CardRulesTest, TradeUpTakesFiveDuplicatesForACommonPack) {
  struct Case {
    int doubles;
    bool trades;
    int left;
    int packs;
    const char* text;
    double fill;
  };
  // A trade takes five duplicates and adds one pack, however many there are: 12 leaves 7 and a
  // single pack. The fill is the count divided by five, held at 1, so 4 gives 0.8 and 12 does not
  // go past full.
  const Case cases[] = {
      {4, false, 4, 0, "4/5", 0.8},
      {5, true, 0, 1, "5/5", 1},
      {12, true, 7, 1, "12/5", 1},
  };
  for (const Case& c : cases) {
    SetUp();
    record()["doubleCards"] = c.doubles;
    // The text and fill are read before the trade, which lowers the count they are made from.
    EXPECT_EQ(AlbumRules::doublesText(), c.text);
    EXPECT_DOUBLE_EQ(AlbumRules::doublesFill(), c.fill);
    EXPECT_EQ(AlbumRules::canTradeUp(), c.trades);
    EXPECT_EQ(AlbumRules::tradeUp(), c.trades);
    EXPECT_EQ(record()["doubleCards"], c.left) << c.doubles;
    EXPECT_EQ(record()["commonPacks"], c.packs) << c.doubles;
    EXPECT_EQ(saves.size(), c.trades ? 1u : 0u) << c.doubles;
    if (c.trades) {
      EXPECT_EQ(saves.back().second["doubleCards"], c.left);
    }
  }
  // The last case traded 12 down to 7, and the text follows the record at once.
  EXPECT_EQ(AlbumRules::doublesText(), "7/5");
}

TEST_F(CardRulesTest, TheChooserSpendsOnePackOfAKindItHoldsPerOpening) {
  AlbumRules album(collection);
  // Without a pack of any kind the chooser does not open.
  EXPECT_FALSE(album.openChooser());
  EXPECT_FALSE(album.spendPack("common"));

  record()["commonPacks"] = 1;
  record()["epicPacks"] = 2;
  EXPECT_EQ(AlbumRules::packCount(), 3);
  EXPECT_FALSE(album.spendPack("common"));  // the chooser is not open
  ASSERT_TRUE(album.openChooser());
  // A kind with no packs left and an unknown kind are both refused, and the chooser stays open for
  // another choice.
  EXPECT_FALSE(album.spendPack("rare"));
  EXPECT_FALSE(album.spendPack("gold"));
  EXPECT_TRUE(album.isChooserOpen());
  EXPECT_TRUE(saves.empty());
  EXPECT_TRUE(album.spendPack("epic"));
  EXPECT_FALSE(album.isChooserOpen());
  // One epic pack is still held, but the spending before closed the chooser, so it has to be
  // opened again first.
  EXPECT_FALSE(album.spendPack("epic"));
  EXPECT_EQ(record()["epicPacks"], 1);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].second["epicPacks"], 1);
  // The space at the end belongs to the event name and is part of the comparison.
  EXPECT_EQ(eventNames(), std::vector<std::string>{"open epic pack "});
  EXPECT_EQ(analytics.events[0].second.at("cardsCount"), "0");
}

TEST_F(CardRulesTest, GridPlacesAndTheIndexStrip) {
  const game::AlbumGrid grid{.cardW = 60, .cardH = 84};
  struct Case {
    int card;
    double x, y;
  };
  // The spacing is the card size plus a gap: 65 across and 94 down. That gives x = 65 * 0.5 = 32.5
  // and 65 * 4.5 = 292.5, and y = 94 * 0.5 = 47 and 94 * 4.5 = 423; card 14 stands 8 lower than
  // its half step of 329.
  for (const Case& c : {Case{1, 32.5, 47}, Case{14, 292.5, 94 * 3.5 + 8}, Case{15, 32.5, 423}}) {
    const game::CollectionCard* card = collection.card(c.card);
    EXPECT_DOUBLE_EQ(grid.cardX(card->col), c.x) << c.card;
    EXPECT_DOUBLE_EQ(grid.cardY(card->row), c.y) << c.card;
  }
  EXPECT_DOUBLE_EQ(grid.rewardY(1), 47);
  EXPECT_DOUBLE_EQ(grid.rowOffset(2.5), 235);

  // Squares stand 7 apart, so the first is 93 - 4 * 7 = 65. Downwards the strip begins at 15
  // percent of the screen height, 328 * 0.15 = 49.2, moved by top. Row 2 comes 8 below row 1: the
  // step of 7 and 1 more.
  const game::IndexStrip strip{.screenH = 328, .top = -4, .backRight = 100};
  EXPECT_DOUBLE_EQ(strip.squareSide(), 4);
  EXPECT_DOUBLE_EQ(strip.squareX(5), 93);
  EXPECT_DOUBLE_EQ(strip.squareX(1), 65);
  EXPECT_DOUBLE_EQ(strip.squareY(1), -4 + 49.2 + 3.5);
  EXPECT_DOUBLE_EQ(strip.squareY(2), -4 + 49.2 + 10.5 + 1);
  // rowAt must undo arrowY, so the place of the arrow for a row leads back to that row.
  EXPECT_DOUBLE_EQ(strip.rowAt(strip.arrowY(3)), 3);
  EXPECT_DOUBLE_EQ(strip.arrowY(2), -4 + 49.2 + 13);
}

}  // namespace
