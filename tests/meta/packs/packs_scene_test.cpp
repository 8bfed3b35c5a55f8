// The packs screen in the whole game, headless: the buy button and its cover, the ball's ready
// time, the opening's glow and prize box, Use, Continue, Back, leaving during an opening, and
// coming back.
#include "meta/packs.h"

#include <string>

#include <gtest/gtest.h>

#include "actors/ballPack.h"
#include "core/translation.h"
#include "tests/meta/packs/packs_game.h"

namespace {

using packs_test::json;
using packs_test::PacksGame;
using packs_test::QueueDraw;

// A little over the ball's ready time.
constexpr double kReadyWaitMs = game::kReadyMs + 40;

// Takes the game into "packs" with the draw fixed and opens the first ball once it is ready.
game::PacksScene& enterAndOpen(PacksGame& game, QueueDraw& draw) {
  game.fixDraw(draw);
  game::PacksScene& packs = game.toPacks();
  game.wait(kReadyWaitMs);
  game.tapStage();
  return packs;
}

json defaults(const json& more = json::object()) {
  json owned = {{"Kolani", true}, {"NormalBall", true}, {"Castle", true}, {"fireBall", true}};
  owned.update(more);
  return owned;
}

// 300 meters: level 2, where a roll of 1 finds Marosh.
json player(double coins, double packs, const json& more = json::object()) {
  json record = shop_test::playerRecord(coins, 25, 300, {{"packs", packs}});
  record.update(more);
  return record;
}

TEST(PacksScene, CoverKeepsShortBalancesFromBuying) {
  {
    PacksGame game(player(99, 0), defaults());
    game::PacksScene& packs = game.toPacks();
    EXPECT_TRUE(packs.isCoverShown());
    EXPECT_EQ(game.driver().textOf("packsCoins"), "99");
    EXPECT_TRUE(game.tap("packsBuyCover"));
    EXPECT_EQ(game.record()["coins"], 99);
    EXPECT_EQ(game.record()["packs"], 0);
  }
  {
    // The cover went with 150 coins; the balance is 99 by the release (the record changed
    // beneath the screen): the release buys nothing.
    PacksGame game(player(150, 0), defaults());
    game::PacksScene& packs = game.toPacks();
    EXPECT_FALSE(packs.isCoverShown());
    game.record()["coins"] = 99;
    EXPECT_TRUE(game.tap("packsBuy"));
    EXPECT_EQ(game.record()["coins"], 99);
    EXPECT_EQ(game.record()["packs"], 0);
    EXPECT_EQ(game.record()["packsBought"], 0);
  }
  {
    PacksGame game(player(100, 0), defaults());
    game::PacksScene& packs = game.toPacks();
    EXPECT_FALSE(packs.isCoverShown());
    EXPECT_TRUE(game.tap("packsBuy"));
    EXPECT_EQ(game.record()["coins"], 0);
    EXPECT_EQ(game.record()["packs"], 1);
    EXPECT_TRUE(packs.isCoverShown());
    EXPECT_EQ(game.driver().textOf("packsCoins"), "0");
    EXPECT_EQ(game.driver().textOf("packsCount"), "1");
    EXPECT_EQ(game.savedRecord("zunoPro.dat").value("packs", -1), 1);
    // The first pack drops its ball at once.
    EXPECT_TRUE(packs.ballPack().state().current());
    EXPECT_EQ(packs.ballPack().state().current()->name, "NewBall");
  }
}

TEST(PacksScene, TheBallOpensOnlyOnceReadyAndNotUnderItsPrize) {
  QueueDraw draw;
  draw.addOpening(1, 1);  // Marosh
  PacksGame game(player(0, 2), defaults());
  game.fixDraw(draw);
  game::PacksScene& packs = game.toPacks();
  // Entered 2 frames ago: the drop is not 400 ms old.
  EXPECT_FALSE(packs.state().ready());
  game.tapStage();
  EXPECT_EQ(game.record()["packs"], 2);
  EXPECT_FALSE(packs.isOpening());

  game.wait(kReadyWaitMs);
  ASSERT_TRUE(packs.state().ready());
  game.tapStage();
  EXPECT_TRUE(packs.isOpening());
  EXPECT_EQ(game.record()["packs"], 1);
  EXPECT_EQ(game.record()["usedpacks"], 1);
  EXPECT_EQ(game.driver().textOf("packsCount"), "1");
  EXPECT_EQ(packs.ballPack().state().current()->name, "Open");
  EXPECT_FALSE(packs.state().ready());

  // The glow comes in at 0.1 after 500 ms and then turns and brightens every 50 ms up to 1.
  game.wait(game::kGlowInMs - 80);
  EXPECT_EQ(packs.glowAlpha(), 0);
  game.wait(120);
  EXPECT_NEAR(packs.glowAlpha(), 0.1, 1e-6);
  EXPECT_EQ(packs.glowRotation(), 0);
  game.wait(400);
  EXPECT_GT(packs.glowAlpha(), 0.1);
  EXPECT_GT(packs.glowRotation(), 0);
  EXPECT_FALSE(packs.isPrizeBoxShown());
  game.wait(700);
  ASSERT_TRUE(packs.isPrizeBoxShown());
  EXPECT_TRUE(packs.isUseShown());
  EXPECT_FALSE(packs.isGreenFrameShown());
  EXPECT_EQ(game.driver().textOf("packsPrizeName"), "Marosh");
  EXPECT_EQ(game.driver().textOf("packsTitle"), game::getTransaltedText("YouWon"));
  EXPECT_EQ(game.driver().textOf("packsPrizeLevel"), "LVL \n1+");
  EXPECT_TRUE(game.driver().find("packsPrizePicture"));
  // Fully in after 23 steps (0.1 to 1 in steps of 0.04), it keeps turning 2 degrees a step.
  game.wait(1000);
  EXPECT_NEAR(packs.glowAlpha(), 1, 1e-6);
  const double turned = packs.glowRotation();
  EXPECT_GT(turned, 2 * 23 + 1);
  game.wait(300);
  EXPECT_NEAR(packs.glowRotation(), turned + 2 * 6, 2.01);
  EXPECT_NEAR(packs.glowAlpha(), 1, 1e-6);

  // A tap under the box opens nothing, however long the ball has lain there.
  game.tapStage();
  EXPECT_EQ(game.record()["packs"], 1);

  // Use equips Marosh, saves it and shows the green frame.
  EXPECT_TRUE(game.tap("packsUse"));
  EXPECT_EQ(game::commonData().selectedSkin, "Marosh");
  EXPECT_EQ(game.savedRecord("zunoPro.dat").value("selectedSkin", ""), "Marosh");
  EXPECT_TRUE(packs.isGreenFrameShown());
  EXPECT_FALSE(packs.isUseShown());

  // Continue with a pack left drops the next ball.
  EXPECT_TRUE(game.tap("packsContinue"));
  EXPECT_FALSE(packs.isPrizeBoxShown());
  EXPECT_EQ(packs.glowAlpha(), 0);
  // Hidden, it turns no more.
  const double stopped = packs.glowRotation();
  game.wait(300);
  EXPECT_EQ(packs.glowRotation(), stopped);
  EXPECT_FALSE(game.driver().find("packsPrizePicture"));
  EXPECT_EQ(packs.ballPack().state().current()->name, "NewBall");
  game.wait(kReadyWaitMs);
  EXPECT_TRUE(packs.state().ready());
  EXPECT_EQ(game.app().service<eng::SceneManager>().currentSceneName(), "packs");
}

TEST(PacksScene, AnOwnedPrizeShowsItsTwentyCoinsWithTheBox) {
  QueueDraw draw;
  draw.addOpening(1, 1);
  PacksGame game(player(30, 1), defaults({{"Marosh", true},
                                          {"Turo", true},
                                          {"Stadium", true},
                                          {"OldBall", true},
                                          {"Dravik", true},
                                          {"Glacier", true},
                                          {"RedBall", true}}));
  game::PacksScene& packs = enterAndOpen(game, draw);
  // Already in the record, but shown only with the box.
  EXPECT_EQ(game.record()["coins"], 50);
  EXPECT_EQ(game.driver().textOf("packsCoins"), "30");
  game.wait(game::kPrizeBoxMs);
  ASSERT_TRUE(packs.isPrizeBoxShown());
  EXPECT_EQ(game.driver().textOf("packsCoins"), "50");
  EXPECT_EQ(game.driver().textOf("packsTitle"), game::getTransaltedText("TryAgain") + " ! (+20)");
}

TEST(PacksScene, LeavingDuringTheOpeningKeepsThePrize) {
  QueueDraw draw;
  draw.addOpening(1, 1);
  PacksGame game(player(0, 1), defaults());
  game::PacksScene& packs = enterAndOpen(game, draw);
  game.wait(100);
  EXPECT_TRUE(game.tap("packsBack"));
  EXPECT_EQ(game.app().service<eng::SceneManager>().currentSceneName(), "menu");
  const json saved = game.savedRecord("zunoPro.dat");
  EXPECT_EQ(saved.value("packs", -1), 0);
  EXPECT_EQ(saved.value("usedpacks", -1), 1);
  EXPECT_EQ(game.savedRecord("shopPro.dat").value("Marosh", false), true);

  // The opening's steps ended with the visit: the box never shows over the menu, and the next
  // visit starts closed with no ball to open.
  game.wait(2000);
  EXPECT_FALSE(packs.isPrizeBoxShown());
  EXPECT_EQ(packs.glowAlpha(), 0);
  game.app().service<eng::SceneManager>().gotoScene("packs", game::gameDataParams());
  game.wait(2000);
  EXPECT_FALSE(packs.isPrizeBoxShown());
  EXPECT_FALSE(packs.state().ready());
  EXPECT_FALSE(packs.state().prize());
  game.tapStage();
  EXPECT_EQ(game.record()["usedpacks"], 1);
}

TEST(PacksScene, BuyingTheNextPackClosesTheShownPrize) {
  QueueDraw draw;
  draw.addOpening(1, 1);
  PacksGame game(player(200, 1), defaults());
  game::PacksScene& packs = enterAndOpen(game, draw);
  game.wait(game::kPrizeBoxMs);
  ASSERT_TRUE(packs.isPrizeBoxShown());
  EXPECT_EQ(game.record()["packs"], 0);

  EXPECT_TRUE(game.tap("packsBuy"));
  EXPECT_EQ(game.record()["packs"], 1);
  EXPECT_FALSE(packs.isPrizeBoxShown());
  EXPECT_EQ(packs.glowAlpha(), 0);
  EXPECT_FALSE(packs.state().prize());
  EXPECT_FALSE(game.driver().find("packsPrizePicture"));
  EXPECT_EQ(packs.ballPack().state().current()->name, "NewBall");
  game.wait(kReadyWaitMs);
  EXPECT_TRUE(packs.state().ready());
  // A second pack bought with a ball waiting drops nothing more.
  EXPECT_TRUE(game.tap("packsBuy"));
  EXPECT_EQ(game.record()["packs"], 2);
  EXPECT_TRUE(packs.state().ready());
}

TEST(PacksScene, BuyingDuringTheOpeningDropsTheBallAtContinue) {
  QueueDraw draw;
  draw.addOpening(1, 1);
  PacksGame game(player(200, 1), defaults());
  game::PacksScene& packs = enterAndOpen(game, draw);
  EXPECT_TRUE(game.tap("packsBuy"));
  EXPECT_EQ(game.record()["packs"], 1);
  EXPECT_EQ(packs.ballPack().state().current()->name, "Open");
  game.wait(game::kPrizeBoxMs);
  // The prize still shows, and no ball is ready beneath it.
  ASSERT_TRUE(packs.isPrizeBoxShown());
  EXPECT_EQ(game.driver().textOf("packsPrizeName"), "Marosh");
  EXPECT_FALSE(packs.state().ready());
  EXPECT_TRUE(game.tap("packsContinue"));
  EXPECT_EQ(packs.ballPack().state().current()->name, "NewBall");
  game.wait(kReadyWaitMs);
  EXPECT_TRUE(packs.state().ready());
}

TEST(PacksScene, ContinueWithNothingLeftBeforeTheFirstGameGoesToTheMenu) {
  for (int games : {0, 3}) {
    QueueDraw draw;
    draw.addOpening(3000, 2);  // Stadium
    PacksGame game(player(0, 1), defaults());
    game.fixDraw(draw);
    game::PacksScene& packs = game.toPacks();
    game.record()["gamesCount"] = games;
    game.wait(kReadyWaitMs);
    game.tapStage();
    game.wait(game::kPrizeBoxMs);
    ASSERT_TRUE(packs.isPrizeBoxShown());
    EXPECT_TRUE(game.tap("packsContinue"));
    game.frames(2);
    EXPECT_EQ(game.app().service<eng::SceneManager>().currentSceneName(),
              games == 0 ? "menu" : "packs");
    EXPECT_FALSE(packs.state().ready());
  }
}

}  // namespace
