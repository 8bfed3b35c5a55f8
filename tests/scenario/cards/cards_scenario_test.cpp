// The card album and the pack opening played as the player plays them, headless: from the menu's
// Packs into the album, a group reward that leads to the shop, packs opened, revealed and
// claimed into the album, a pack left early with the back key; then the saved records and the
// analytics file. And the two screens captured in four languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "actors/hand.h"
#include "core/commonData.h"
#include "core/menu.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/number_text.h"
#include "meta/album.h"
#include "meta/openPack.h"
#include "meta/shop.h"
#include "meta/statsCopy.h"
#include "tests/meta/shop/shop_game.h"

namespace {

using shop_test::json;
using shop_test::ShopGame;
namespace fs = std::filesystem;

using shop_test::eventNames;
using shop_test::has;

// A returning player with cards 1 and 2 (group 1 complete) and these packs.
json cardPlayer(int common, int rare, int epic, const json& more = {}) {
  json record = shop_test::playerRecord(500, 10, 300);
  record.update({{"cards", {{"temp1", true}, {"temp2", true}}},
                 {"totalCards", 2},
                 {"commonPacks", common},
                 {"rarePacks", rare},
                 {"epicPacks", epic}});
  if (more.is_object()) record.update(more);
  return record;
}

eng::SceneManager& scenes(ShopGame& game) {
  return game.app().service<eng::SceneManager>();
}

// Past the splash, through the menu's Packs, into the album.
game::AlbumScene& toAlbum(ShopGame& game) {
  game.frames(70);
  EXPECT_TRUE(game.driver().tapName("menuPacks"));
  game.frames(5);
  EXPECT_EQ(scenes(game).currentSceneName(), "album");
  game::AlbumScene* album = game::albumScene(game.app());
  EXPECT_TRUE(album);
  return *album;
}

// Opens a pack of the kind through the chooser and waits until every back has flipped in.
game::OpenPackScene& openPack(ShopGame& game, const std::string& kind) {
  EXPECT_TRUE(game.driver().tapName("pickPackButton"));
  game.frames(3);
  EXPECT_TRUE(game.driver().tapName("openPackButton_" + kind));
  game.frames(3);
  EXPECT_EQ(scenes(game).overlayName(), "openPack");
  game.frames(3600 * 30 / 1000);
  return *game::openPackScene(game.app());
}

// The cards of a record: owned ids and the count of duplicates.
std::set<std::string> ownedIds(const json& record) {
  std::set<std::string> ids;
  const json cards = record.value("cards", json::object());
  for (const auto& [id, owned] : cards.items()) ids.insert(id);
  return ids;
}

TEST(CardsScenario, ScriptedRewardPacksAndAnEarlyLeaveReachTheSavedRecords) {
  ShopGame game(cardPlayer(1, 0, 1), nullptr, "1136x640", 1200);
  const fs::path script = game.data() / "cards.txt";
  // The packs' backs have flipped in 3.1 s after the deal; Claim leaves 1 s after its touch.
  std::ofstream(script) << "2300 tapname menuPacks\n"
                           "2700 tapname claimReward1\n"
                           "3500 tapname backButton\n"
                           "4000 tapname menuPacks\n"
                           "4400 tapname pickPackButton\n"
                           "4600 tapname openPackButton_common\n"
                           "8300 tapname revealCard1\n"
                           "8500 tapname revealCard2\n"
                           "8700 tapname revealCard3\n"
                           "9600 tapname claimButton\n"
                           "11000 tapname pickPackButton\n"
                           "11200 tapname openPackButton_epic\n"
                           "14800 tapname revealCard4\n"
                           "15200 key back\n";
  auto loaded = eng::loadInputScript(script);
  ASSERT_TRUE(loaded.script) << loaded.error;
  game.driver().play(std::move(*loaded.script));
  EXPECT_EQ(game.app().run(), 0);
  EXPECT_FALSE(game.driver().failure()) << *game.driver().failure();
  EXPECT_EQ(scenes(game).currentSceneName(), "menu");
  EXPECT_EQ(scenes(game).overlayName(), "");

  const json record = game.savedRecord("zunoPro.dat");
  EXPECT_EQ(record.value("commonPacks", -1), 0);
  EXPECT_EQ(record.value("epicPacks", -1), 0);
  EXPECT_EQ(record["claimedRewards"], json({{"1", true}}));
  const std::set<std::string> owned = ownedIds(record);
  EXPECT_TRUE(owned.count("temp1") && owned.count("temp2"));
  // Four cards revealed (the common pack's three and one of the epic's five): each is a new card
  // or a duplicate, and the count follows the owned cards.
  EXPECT_EQ(static_cast<int>(owned.size()) - 2 + record.value("doubleCards", -100), 4)
      << record.dump();
  EXPECT_EQ(record.value("totalCards", -1), static_cast<int>(owned.size()));
  EXPECT_EQ(game.savedRecord("shopPro.dat").value("Marosh", false), true);
  const auto names = eventNames(game.data());
  EXPECT_TRUE(has(names, "open common pack "));
  EXPECT_TRUE(has(names, "open epic pack "));
  EXPECT_FALSE(has(names, "reward claimed no 1"));
}

TEST(CardsScenario, ARewardItemOpensTheShopOnItWithUse) {
  ShopGame game(cardPlayer(0, 0, 0));
  game::AlbumScene& album = toAlbum(game);
  EXPECT_GT(album.claimButton(1).alpha(), 0);
  EXPECT_EQ(album.claimButton(2).alpha(), 0);
  EXPECT_GT(album.hand().group().alpha(), 0);
  ASSERT_TRUE(game.driver().tapName("claimReward1"));
  game.frames(20);
  ASSERT_EQ(scenes(game).currentSceneName(), "shop");
  game::ShopScene& shop = *game::shopScene(game.app());
  ASSERT_TRUE(shop.state().focusedItem());
  EXPECT_EQ(shop.state().focusedItem()->id, "Marosh");
  EXPECT_TRUE(shop.state().tutorial());
  EXPECT_TRUE(game.driver().tapName("useButton"));
  game.frames(3);
  EXPECT_EQ(game::commonData().selectedSkin, "Marosh");

  // Back in the album the reward stays claimed: no Claim, no hand.
  ASSERT_TRUE(game.driver().tapName("backButton"));
  game.frames(5);
  ASSERT_TRUE(game.driver().tapName("menuPacks"));
  game.frames(5);
  EXPECT_EQ(album.claimButton(1).alpha(), 0);
  EXPECT_EQ(album.hand().group().alpha(), 0);
}

TEST(CardsScenario, APackRevealedAndClaimedIsPlacedInTheAlbum) {
  ShopGame game(cardPlayer(0, 1, 0, {{"doubleCards", 3}}));
  game::AlbumScene& album = toAlbum(game);
  EXPECT_EQ(album.packCounterText(), "1");
  game::OpenPackScene& pack = openPack(game, "rare");
  EXPECT_EQ(album.packCounterText(), "0");
  // The spent pack is on disk before the first reveal, the dealt cards are not.
  const json dealt = game.savedRecord("zunoPro.dat");
  EXPECT_EQ(dealt.value("rarePacks", -1), 0);
  EXPECT_EQ(ownedIds(dealt), (std::set<std::string>{"temp1", "temp2"}));
  ASSERT_EQ(pack.opening().cards().size(), 4u);

  // Each reveal owns its card on disk, with one more duplicate when it was owned already.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(pack.claimButton().alpha(), 0) << i;
    const json before = game.savedRecord("zunoPro.dat");
    const std::string& id = pack.opening().cards()[static_cast<std::size_t>(i - 1)].id;
    ASSERT_TRUE(game.driver().tapName("revealCard" + std::to_string(i)));
    game.frames(2);
    const json after = game.savedRecord("zunoPro.dat");
    EXPECT_TRUE(ownedIds(after).count(id)) << i;
    EXPECT_EQ(after.value("doubleCards", 0) - before.value("doubleCards", 0),
              ownedIds(before).count(id) ? 1 : 0)
        << i;
    EXPECT_EQ(after.value("totalCards", -1), static_cast<int>(ownedIds(after).size())) << i;
  }
  // A second tap on a revealed card counts nothing.
  game.driver().tap(pack.cardViews()[0].back->x(), pack.cardViews()[0].back->y());
  game.frames(20);
  EXPECT_EQ(pack.opening().revealedCount(), 4);
  EXPECT_EQ(game::commonData().newCards.size(), 4u);
  EXPECT_GT(pack.claimButton().alpha(), 0);
  ASSERT_TRUE(game.driver().tapName("claimButton"));
  game.frames(20);
  EXPECT_EQ(scenes(game).overlayName(), "openPack");  // the cards are flying off
  game.frames(15);
  EXPECT_EQ(scenes(game).overlayName(), "");
  EXPECT_EQ(scenes(game).currentSceneName(), "album");
  EXPECT_TRUE(game::commonData().newCards.empty());

  const json record = game.savedRecord("zunoPro.dat");
  EXPECT_EQ(record.value("totalCards", -1), static_cast<int>(ownedIds(record).size()));
  EXPECT_EQ(album.cardsCounterText(), std::to_string(ownedIds(record).size()) + "/180");
  EXPECT_EQ(album.doublesText(), eng::numberText(record.value("doubleCards", 0)) + "/5");
  const game::CardCollection& collection = game::loadCollection();
  for (const std::string& id : ownedIds(record)) {
    const int n = std::stoi(id.substr(4));
    const auto pictures = album.cardPictures(n);
    ASSERT_FALSE(pictures.empty()) << n;
    EXPECT_EQ(pictures.back()->path(), game::cardFaceImage(n)) << n;
    EXPECT_TRUE(collection.card(n));
  }
}

TEST(CardsScenario, LeavingMidRevealKeepsThePackAndAClaimTimerChangesNoScene) {
  ShopGame game(cardPlayer(2, 0, 0));
  toAlbum(game);
  game::OpenPackScene& pack = openPack(game, "common");
  ASSERT_TRUE(game.driver().tapName("revealCard2"));
  game.frames(2);
  game.driver().keyBack();
  game.frames(5);
  EXPECT_EQ(scenes(game).currentSceneName(), "menu");
  EXPECT_EQ(scenes(game).overlayName(), "");
  // Only the revealed card is kept; the other two are lost and the pack is not given back.
  EXPECT_EQ(game::commonData().newCards, std::vector<int>{pack.opening().cards()[1].number});
  const json left = game.savedRecord("zunoPro.dat");
  std::set<std::string> kept = {"temp1", "temp2", pack.opening().cards()[1].id};
  EXPECT_EQ(ownedIds(left), kept);
  EXPECT_EQ(left.value("commonPacks", -1), 1);

  // Claimed, then the back key before the Claim's scene change: the menu stays.
  ASSERT_TRUE(game.driver().tapName("menuPacks"));
  game.frames(5);
  openPack(game, "common");
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(game.driver().tapName("revealCard" + std::to_string(i)));
    game.frames(2);
  }
  game.frames(20);
  ASSERT_TRUE(game.driver().tapName("claimButton"));
  game.frames(3);
  game.driver().keyBack();
  game.frames(60);
  EXPECT_EQ(scenes(game).currentSceneName(), "menu");
  EXPECT_EQ(game.savedRecord("zunoPro.dat").value("commonPacks", -1), 0);
}

TEST(CardsScenario, FacesRevealedJustBeforeClaimStillFadeInAsTheyLeave) {
  ShopGame game(cardPlayer(1, 0, 0));
  toAlbum(game);
  game::OpenPackScene& pack = openPack(game, "common");
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(game.driver().tapName("revealCard" + std::to_string(i)));
    game.frames(2);
  }
  ASSERT_TRUE(game.driver().tapName("claimButton"));
  // The last face starts to widen 300 ms after its touch and is in 300 ms later; the scene
  // changes 1000 ms after Claim.
  game.frames(22);
  ASSERT_EQ(scenes(game).overlayName(), "openPack");
  for (const auto& card : pack.cardViews()) {
    EXPECT_DOUBLE_EQ(card.face->alpha(), 1);
    EXPECT_DOUBLE_EQ(card.back->alpha(), 0);
    EXPECT_NE(card.face->y(), game::kDealtCardY);
  }
}

TEST(CardsScenario, ATutorialPackDealsItsCardAndClaimLeadsToTheMenu) {
  ShopGame game(shop_test::playerRecord(0, 0, 0, {{"gamesCount", 1}}));
  game.frames(70);
  scenes(game).showOverlay(
      "openPack",
      eng::OverlayOptions{.params = {{"packType", std::string("tutorial")}, {"cardIdx", 1}},
                          .fadeMs = 400});
  game.frames(5);
  game::OpenPackScene& pack = *game::openPackScene(game.app());
  EXPECT_TRUE(pack.opening().cards().empty());  // still fading in: no deal yet
  while (pack.opening().cards().empty() && game.app().now() < 5000) game.frames(1);
  const double dealtAt = game.app().now();
  EXPECT_GE(dealtAt, 2300 + 400);
  ASSERT_EQ(pack.opening().cards().size(), 1u);
  EXPECT_EQ(pack.opening().cards()[0].number, 1);
  // The single back starts to flip in 2850 ms after the deal and stands upright 500 ms later.
  while (game.app().now() < dealtAt + 2850 - 40) game.frames(1);
  EXPECT_DOUBLE_EQ(pack.cardViews()[0].back->rotation(), 90);
  while (game.app().now() < dealtAt + 2850 + 500 + 40) game.frames(1);
  EXPECT_DOUBLE_EQ(pack.cardViews()[0].back->rotation(), 0);
  ASSERT_TRUE(game.driver().tapName("revealCard1"));
  game.frames(25);
  ASSERT_TRUE(game.driver().tapName("claimButton"));
  game.frames(35);
  EXPECT_EQ(scenes(game).currentSceneName(), "menu");
  EXPECT_EQ(scenes(game).overlayName(), "");
  EXPECT_TRUE(ownedIds(game.savedRecord("zunoPro.dat")).count("temp1"));
}

TEST(CardsScenario, TradeUpAndTheChooser) {
  ShopGame game(cardPlayer(0, 0, 0, {{"doubleCards", 12}}));
  game::AlbumScene& album = toAlbum(game);
  EXPECT_EQ(album.doublesText(), "12/5");
  EXPECT_TRUE(album.isTradeUpActive());
  // With no packs the chooser does not open.
  ASSERT_TRUE(game.driver().tapName("pickPackButton"));
  game.frames(3);
  EXPECT_FALSE(album.isChooserShown());

  ASSERT_TRUE(game.driver().tapName("tradeButton"));
  game.frames(3);
  EXPECT_EQ(album.doublesText(), "7/5");
  EXPECT_EQ(album.packCounterText(), "1");
  ASSERT_TRUE(game.driver().tapName("tradeButton"));
  game.frames(3);
  EXPECT_EQ(album.doublesText(), "2/5");
  EXPECT_FALSE(album.isTradeUpActive());
  // The disabled twin reacts to nothing.
  EXPECT_TRUE(game.driver().tapName("albumTradeDisabled"));
  game.frames(3);
  EXPECT_EQ(album.packCounterText(), "2");
  const json record = game.savedRecord("zunoPro.dat");
  EXPECT_EQ(record.value("doubleCards", -1), 2);
  EXPECT_EQ(record.value("commonPacks", -1), 2);

  // The chooser: a kind with none does nothing, the backdrop does not close it.
  ASSERT_TRUE(game.driver().tapName("pickPackButton"));
  game.frames(3);
  EXPECT_TRUE(album.isChooserShown());
  ASSERT_TRUE(game.driver().tapName("openPackButton_epic"));
  game.frames(3);
  game.driver().tap(20, 300);
  game.frames(3);
  EXPECT_TRUE(album.isChooserShown());
  EXPECT_EQ(scenes(game).overlayName(), "");
  EXPECT_EQ(game.savedRecord("zunoPro.dat").value("commonPacks", -1), 2);
}

TEST(CardsScenario, TheIndexStripScrollsTheAlbumToARow) {
  ShopGame game(cardPlayer(0, 0, 0));
  game::AlbumScene& album = toAlbum(game);
  const game::IndexStrip& strip = album.strip();
  const double y = strip.arrowY(10);
  game.driver().tap(strip.squareX(3), y);
  game.frames(40);
  EXPECT_NEAR(album.albumView().contentOffset(), -album.grid().rowOffset(10), 0.01);
  EXPECT_DOUBLE_EQ(album.arrow().y(), y);
  // Far below the last row the view stops at its end.
  game.driver().tap(strip.squareX(3), strip.top + strip.screenH - 2);
  game.frames(40);
  EXPECT_NEAR(album.albumView().contentOffset(),
              -(album.grid().rowOffset(41) + 10 - album.albumView().viewHeight()), 0.01);
}

TEST(CardsScenario, TheDemoOpeningDealsOnlyThroughItsMethods) {
  ShopGame game(shop_test::playerRecord(0, 0, 0, {{"doubleCards", 1}}));
  game.frames(70);
  scenes(game).gotoScene("stats copy", game::gameDataParams());
  game.frames(3);
  auto* demo = dynamic_cast<game::StatsCopyScene*>(scenes(game).getScene("stats copy"));
  ASSERT_TRUE(demo);
  EXPECT_TRUE(demo->dealtCards().empty());
  for (const auto& [kind, n] : std::vector<std::pair<const char*, std::size_t>>{
           {"rare", 3}, {"common", 2}, {"epic", 5}, {"gold", 2}, {"tutorial", 1}}) {
    demo->albumPack(kind);
    EXPECT_EQ(demo->dealtCards().size(), n) << kind;
    for (int card : demo->dealtCards()) EXPECT_TRUE(card >= 1 && card <= 180) << card;
  }
  demo->secondPack();
  EXPECT_EQ(demo->dealtCards(), std::vector<int>{2});
  demo->firstPack();
  ASSERT_EQ(demo->dealtCards(), std::vector<int>{1});
  // A reveal owns the card and may be repeated; it counts no duplicate and tells the album
  // nothing.
  ASSERT_TRUE(game.driver().tapName("statsCopyCard1"));
  game.frames(3);
  ASSERT_TRUE(game.driver().tapName("statsCopyCard1"));
  game.frames(3);
  const json record = game.savedRecord("zunoPro.dat");
  EXPECT_TRUE(ownedIds(record).count("temp1"));
  EXPECT_EQ(record.value("doubleCards", -1), 1);
  EXPECT_TRUE(game::commonData().newCards.empty());
  // The backdrop takes everything away (a lone card covers the whole width, five leave room).
  demo->albumPack("epic");
  game.driver().tap(240, 300);
  game.frames(3);
  EXPECT_TRUE(demo->dealtCards().empty());
  EXPECT_FALSE(game.driver().find("statsCopyCard1"));
}

// Writes the album, the chooser and the pack opening in each language into the build folder
// (cards-captures/), for a person to look at.
TEST(CardsScenario, CapturesInFourLanguages) {
  const fs::path out = fs::current_path() / "cards-captures";
  fs::create_directories(out);
  for (const char* language : {"en", "de", "ru", "ar"}) {
    for (const char* window : {"1136x640", "480x320"}) {
      json more = {{"language", language}, {"doubleCards", 3}};
      for (int n = 3; n <= 14; ++n) more["cards"]["temp" + std::to_string(n)] = true;
      more["cards"]["temp1"] = true;
      more["cards"]["temp2"] = true;
      more["totalCards"] = 14;
      ShopGame game(cardPlayer(1, 2, 1, more), nullptr, window);
      toAlbum(game);
      game.frames(10);
      const std::string stem = (out / (std::string(language) + "-" + window)).string();
      auto capture = [&](const std::string& name) {
        game.driver().play({{{.ms = game.app().now() + 40,
                              .command = eng::ScriptEvent::Command::Capture,
                              .arg = stem + "-" + name + ".png"}}});
        game.frames(3);
        EXPECT_TRUE(fs::exists(stem + "-" + name + ".png"));
      };
      capture("album");
      ASSERT_TRUE(game.driver().tapName("pickPackButton"));
      game.frames(3);
      capture("chooser");
      ASSERT_TRUE(game.driver().tapName("openPackButton_epic"));
      game.frames(30);
      capture("opening");
      game.frames(3400 * 30 / 1000);
      capture("dealt");
      for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(game.driver().tapName("revealCard" + std::to_string(i)));
        game.frames(2);
      }
      game.frames(25);
      capture("revealed");
      ASSERT_TRUE(game.driver().tapName("claimButton"));
      game.frames(12);
      capture("leaving");
      game.frames(25);
      capture("placed");
    }
  }
}

}  // namespace
