// Every actor module against its row of the build table: the skeleton file it reads, the
// loader's scale, the skin it wears when built, the folder its pictures come from, whether its
// first step is guarded, and whether its step goes through the hub.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/ars.h"
#include "actors/ballPack.h"
#include "actors/bird.h"
#include "actors/boosterMsg.h"
#include "actors/bubble.h"
#include "actors/cardPack.h"
#include "actors/chaser.h"
#include "actors/coach.h"
#include "actors/coin.h"
#include "actors/comments.h"
#include "actors/continueGame.h"
#include "actors/goal.h"
#include "actors/hand.h"
#include "actors/hero.h"
#include "actors/promotion.h"
#include "actors/reward.h"
#include "actors/watchAd.h"
#include "actors/watchAdContinue.h"
#include "tests/actors/cast/cast_support.h"

namespace {

using cast_test::CastTest;
using Owned = std::vector<std::unique_ptr<game::SkeletalActor>>;

// One row holds the way to build an actor, the values expected of it, and the way to start it.
// File, scale, skin and guard are compared before the start; the hub and the folder can only be
// judged after it.
struct ModuleRow {
  const char* module;
  // Builds the actor (keeping it in `owned`, or handing out the app's single one).
  std::function<game::SkeletalActor&(eng::App&, Owned&)> make;
  const char* file;
  // Compared with the loader's scale as a double, so a scale that is a product is written as one,
  // such as 0.33 * 1.05.
  double scale;
  const char* skin;    // "" for the file's default skin only
  const char* folder;  // "" where attachment names are whole image paths
  // Whether the guard is already set on a newly built actor, before init or any other verb.
  bool guard;
  // True when starting adds one frame listener through the hub; false when the hub sees none.
  bool viaHub;
  // Starts the step and shows the figure: init, unless the module needs another verb for that.
  std::function<void(game::SkeletalActor&)> start = [](game::SkeletalActor& a) { a.init(); };
};

// The arguments are captured by copy because the returned function runs long after own has
// returned. Each call builds a new actor and leaves it in `owned`; the reference handed back stays
// valid when the vector grows, since only the pointers move.
template <class Actor, class... Args>
std::function<game::SkeletalActor&(eng::App&, Owned&)> own(Args... args) {
  return [=](eng::App&, Owned& owned) -> game::SkeletalActor& {
    owned.push_back(std::make_unique<Actor>(args...));
    return *owned.back();
  };
}

// The skins listed are those worn right after building. A kid's init may draw another, which is
// why the test reads the skin before it starts the actor.
std::vector<ModuleRow> moduleRows() {
  auto hero = [](eng::App&, Owned& owned) -> game::SkeletalActor& {
    owned.push_back(game::Hero::forRunner());
    return *owned.back();
  };
  auto menuHero = [](eng::App& app, Owned& owned) -> game::SkeletalActor& {
    owned.push_back(game::Hero::forMenu(app));
    return *owned.back();
  };
  // Nothing goes into `owned`, here or for the coach: the app has a single figure of each, which
  // outlives the row.
  auto chaser = [](eng::App& app, Owned&) -> game::SkeletalActor& {
    return game::Chaser::get(app);
  };
  auto coach = [](eng::App& app, Owned&) -> game::SkeletalActor& { return game::Coach::get(app); };
  return {
      {"hero (runner)", hero, "jsons/Hero.json", 0.33 * 1.05, "Kolani", "", false, true},
      {"hero (menu)", menuHero, "jsons/Hero.json", 0.6 * 1.05, "Kolani", "", false, true},
      {"chaser", chaser, "ars.json", 0.35, "BadGuy01", "", false, false},
      {"coach", coach, "Coach.json", 0.25, "Coach", "", false, false},
      {"bubble", own<game::Bubble>(), "Bubble/CoachBubble.json", 0.25, "", "Bubble/", false, false},
      {"ars 1", own<game::Ars>(1), "jsons/Enemy.json", 0.4, "BadGuy01", "", false, true},
      {"ars 2", own<game::Ars>(2), "jsons/Enemy.json", 0.4, "BadGuy03", "", false, true},
      {"ars 3", own<game::Ars>(3), "jsons/Enemy.json", 0.35, "BadGuy01", "", false, true},
      {"ars 4", own<game::Ars>(4), "jsons/Enemy.json", 0.4, "BadGuy03", "", false, true},
      {"ars 5", own<game::Ars>(5), "jsons/Enemy.json", 0.4, "BadGuy02", "", false, true},
      {"bird", own<game::Bird>(), "WaterBot/WaterBot.json", 0.22, "", "WaterBot/", false, false},
      {"goal", own<game::GoalActor>(), "Goal/Goal.json", 0.65, "", "Goal/", false, false},
      {"coin", own<game::Coin>(), "Coin.json", 0.25, "", "Coin/", false, true},
      {"letter coin", own<game::Coin>(std::string("N")), "Coin.json", 0.25, "", "Coin/", false,
       true,
       [](game::SkeletalActor& a) {
         a.init();
         static_cast<game::Coin&>(a).collect();  // the shine; the face shows the letter
       }},
      {"fireball", own<game::Coin>(std::string("Fireball")), "KickBooster.json", 0.2, "", "Blue/",
       false, true},
      {"comments", own<game::Comments>(), "Comments/comments.json", 0.15, "", "Comments/", true,
       false, [](game::SkeletalActor& a) { static_cast<game::Comments&>(a).resume(); }},
      {"reward 1", own<game::Reward>(1), "Coin/CoinSplashSmall.json", 0.3, "", "Coin/", true,
       false},
      {"reward 2", own<game::Reward>(2), "Coin/CoinSplasBig.json", 0.3, "", "Coin/", true, false},
      {"reward 3", own<game::Reward>(3), "Coin/TrophieReward.json", 0.37, "", "Coin/", true, false},
      {"boosterMsg", own<game::BoosterMsg>(), "BoosterMsg.json", 0.55, "", "HeroMsg/", true, false},
      {"continueGame", own<game::ContinueGame>(0.3), "BG/ContinueScreen.json", 0.3, "",
       "BG/ContinueBtns/", true, false},
      {"hand (default)", own<game::Hand>(), "Tutorialhand/finger.json", 0.35, "", "Tutorialhand/",
       false, false},
      {"hand 0.2", own<game::Hand>(0.2), "Tutorialhand/finger.json", 0.2, "", "Tutorialhand/",
       false, false},
      {"cardPack", own<game::CardPack>(), "Packs/Pack.json", 0.3, "", "Packs/", true, false,
       [](game::SkeletalActor& a) {
         // The pack has no named skin until open gives it one, so init alone is not enough for the
         // picture check.
         a.init();
         static_cast<game::CardPack&>(a).open("common");
       }},
      {"ballPack", own<game::BallPack>(), "jsons/PacksScreen.json", 0.5, "", "PacksScreen/", true,
       false},
      {"promotion", own<game::Promotion>(7), "Promotion Wings/PromoWings.json", 0.33, "",
       "Promotion Wings/", true, false},
      {"watchAd", own<game::WatchAd>(0.45), "WatchAdBtn.json", 0.45, "", "Coin/", true, false},
      {"watchAdContinue", own<game::WatchAdContinue>(0.4), "Btns/WatchAdContinue.json", 0.4, "",
       "Btns/", true, false},
  };
}

// How many drawn slots show the picture the folder rule names for their attachment.
int picturesFromFolder(game::SkeletalActor& a, const std::string& folder) {
  int matching = 0;
  auto& slots = a.skeleton().slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Slot and image share the index. The cast gives null for a slot without a picture, and such a
    // slot is passed over.
    auto image = std::dynamic_pointer_cast<eng::Image>(a.skeleton().image(i));
    const eng::RegionAttachment* att = slots[i].attachment();
    // Folder "Coin/" and attachment "Shine" give "Coin/Shine.png"; with an empty folder the
    // attachment name is the path up to its ending. A picture swapped for another, such as a
    // letter on the coin's face, does not count.
    if (image && att && image->path() == folder + att->name + ".png") ++matching;
  }
  return matching;
}

TEST_F(CastTest, EveryModuleIsBuiltFromItsRowOfTheTable) {
  game::CommonData& hub = game::commonData();
  // Set before any row is built, as both hero rows expect this skin on the new actor.
  hub.selectedSkin = "Kolani";
  int hubAdds = 0;
  // The listener is counted and then passed on to the app, so actors that go through the hub are
  // really stepped by the frames below.
  hub.addFrameListener = [&](std::function<void(const eng::FrameEvent&)> fn, const std::string&) {
    ++hubAdds;
    return app->addFrameListener(std::move(fn));
  };
  // Removal has to reach the app with the same token, or a paused actor would stay on its list.
  hub.removeFrameListener = [&](game::FrameListenerToken token, const std::string&) {
    app->removeFrameListener(token);
  };

  const std::vector<ModuleRow> rows = moduleRows();
  // An assertion, so a row dropped from the table stops the test instead of going unnoticed.
  ASSERT_EQ(rows.size(), 28u);  // the 18 modules, with each kind, type, letter rule and scale
  for (const ModuleRow& row : rows) {
    SCOPED_TRACE(row.module);
    // Declared inside the loop, so a row's actor is destroyed before the next one is built.
    Owned owned;
    game::SkeletalActor& a = row.make(app.app(), owned);
    EXPECT_EQ(a.file(), row.file);
    EXPECT_FALSE(a.skeletonData().bones.empty()) << "the file was read";
    EXPECT_DOUBLE_EQ(a.json().scale(), row.scale);
    // skinName gives "" when no skin is set, which matches the rows with an empty skin.
    EXPECT_EQ(skinName(a), row.skin);
    EXPECT_EQ(a.guardSet(), row.guard);

    // The counter runs on over all rows, so only the difference tells what this start added.
    const int addsBefore = hubAdds;
    row.start(a);
    EXPECT_TRUE(a.isRunning());
    // One add at most, also for rows whose start calls a second verb after init, such as the
    // letter coin.
    EXPECT_EQ(hubAdds - addsBefore, row.viaHub ? 1 : 0);

    // A few steps drawn through the actor's own hook.
    frames(3);
    // One match is enough, since a figure may also show pictures from elsewhere, as the kids do
    // with the empty ball.
    EXPECT_GT(picturesFromFolder(a, row.folder), 0) << "pictures from '" << row.folder << "'";
    // The referee and the coach are not destroyed with the row, so without this they would go on
    // stepping during the rows that follow.
    a.pause();
    EXPECT_FALSE(a.isRunning());
  }
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
