#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "actors/hero.h"
#include "engine/display/capture.h"
#include "engine/display/group.h"
#include "engine/util/random.h"
#include "hero_test_support.h"

namespace {

using game::Hero;
using game::HeroOptions;
using hero_test::HeroTest;

using HeroLooks = HeroTest;

enum class Screen { Runner, Menu, Shop };

std::unique_ptr<Hero> build(eng::App& app, Screen s) {
  switch (s) {
    case Screen::Runner:
      return Hero::forRunner();
    case Screen::Menu:
      return Hero::forMenu(app);
    case Screen::Shop:
      return Hero::forShop(app);
  }
  return nullptr;
}

struct LookCase {
  Screen screen;
  const char* ball;     // the ball slot's picture
  const char* bodyTop;  // the shirt's picture
  const char* shin;     // the front lower leg's picture
  const char* shoe;     // the front shoe's picture
};

// The equipped pair is Turo with the red ball, the shop previews Yusko with the old ball.
TEST_F(HeroLooks, ImageHookPicksBallShirtShoesAndHeadPerScreen) {
  equip("Turo", "RedBall", "Yusko", "OldBall");
  const LookCase cases[] = {
      {Screen::Runner, "balls/emptyBall.png", "HeroResized/TuroSkin/BodyTop.png",
       "HeroResized/TuroSkin/LegFrontBottom.png", "HeroResized/TuroSkin/LegFrontShoe.png"},
      {Screen::Menu, "balls/RedBall.png", "HeroResized/TuroSkin/BodyTop_Menu.png",
       "HeroResized/TuroSkin/LegFrontBottom_Menu.png", "HeroResized/TuroSkin/LegFrontShoe.png"},
      {Screen::Shop, "balls/OldBall.png", "HeroResized/YuskoSkin/BodyTop_Menu.png",
       "HeroResized/YuskoSkin/LegFrontBottom_Menu.png", "HeroResized/YuskoSkin/LegFrontShoe.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.screen));
    auto h = build(app.app(), c.screen);
    h->init();
    frames(1);
    EXPECT_EQ(imagePath(*h, "Ball"), c.ball);
    EXPECT_EQ(imagePath(*h, "BodyTop"), c.bodyTop);
    EXPECT_EQ(imagePath(*h, "LegFrontBottom"), c.shin);
    EXPECT_EQ(imagePath(*h, "LegFrontShoe"), c.shoe);
    ASSERT_TRUE(h->getHead());
    ASSERT_TRUE(h->getLeftShoe());
    ASSERT_TRUE(h->getRightShoe());
    EXPECT_EQ(h->getHead()->path(), imagePath(*h, "Head"));
    EXPECT_EQ(h->getRightShoe()->path(), c.shoe);
    EXPECT_EQ(h->getLeftShoe()->path(), imagePath(*h, "LegBackShoe"));
    EXPECT_TRUE(h->getHead()->loaded());
    h->pause();
  }
}

// Ball ids that are not catalog balls never reach a path: the absent ball's picture stands in.
TEST_F(HeroLooks, UnknownBallIdsAreNeverJoinedIntoPaths) {
  for (const char* id : {"", "Turo", "../../jsons/Hero", "NoSuchBall"}) {
    SCOPED_TRACE(id);
    game::commonData().selectedBall = id;
    auto h = Hero::forMenu(app.app());
    h->init();
    frames(1);
    EXPECT_EQ(imagePath(*h, "Ball"), "balls/Ball001.png");
    h->pause();
  }
}

struct SkinCase {
  const char* selected;
  const char* shop;
  std::optional<std::string> avatar;
  bool fromShop;
  const char* wears;
};

TEST_F(HeroLooks, SkinComesFromTheCatalogOrFallsBackToDravik) {
  const SkinCase cases[] = {
      {"Marosh", "Turo", std::nullopt, false, "Marosh"},
      {"Marosh", "Turo", std::nullopt, true, "Turo"},
      {"NoSuchSkin", "Turo", std::nullopt, false, "Dravik"},
      {"NormalBall", "Turo", std::nullopt, false, "Dravik"},  // a ball, not a skin
      {"Marosh", "", std::nullopt, true, "Dravik"},
      {"Marosh", "Turo", "Zephro", false, "Zephro"},
      {"Marosh", "Turo", "Castle", false, "Dravik"},  // a field
      {"Marosh", "Turo", "../x", true, "Dravik"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wears);
    equip(c.selected, "NormalBall", c.shop, "NormalBall");
    Hero h(HeroOptions{.scale = 0.6, .isFromShop = c.fromShop, .avatar = c.avatar});
    EXPECT_EQ(h.skinName(), c.wears);
    ASSERT_TRUE(h.skeleton().skin());
    EXPECT_EQ(h.skeleton().skin()->name(), c.wears);
  }
}

// Each screen's rig reads only the animations it plays, at 1.05 times the size it asks for, and
// stands where that screen expects it.
struct RigCase {
  const char* name;
  HeroOptions options;
  std::set<std::string> reads;
};

TEST_F(HeroLooks, EachRigReadsOnlyItsAnimationsAtItsScale) {
  const std::set<std::string> idle = {"MenuIdle", "MenuDribble", "MenuDribble2", "MenuDribble3"};
  const std::set<std::string> game = {
      "MenuIdle",        "Walk",          "Run",         "Jump",     "Jump3",
      "FallRollOver",    "FallRollOver2", "Bummer01",    "Bummer02", "DribbleRunLeft",
      "DribbleRunRight", "DribbleLeft",   "DribbleRight"};
  const RigCase cases[] = {
      {"runner", {.scale = 0.33, .isForGame = true}, game},
      {"menu", {.scale = 0.6, .showBall = true, .isFromMenu = true}, idle},
      {"shop", {.scale = 0.6, .showBall = true, .isFromShop = true, .isFromMenu = true}, idle},
      {"shop only", {.scale = 1, .isFromShop = true}, idle},
      {"avatar", {.scale = 1, .avatar = "Turo"}, {"MenuIdle", "Walk", "Run"}},
      {"bare", {.scale = 1}, {"MenuIdle"}},
      {"everything",
       {.scale = 1, .isFromShop = true, .avatar = "Turo", .isFromMenu = true, .isForGame = true},
       [&] {
         std::set<std::string> all = game;
         all.insert(idle.begin(), idle.end());
         return all;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hero h(c.options);
    std::set<std::string> read;
    for (const auto& a : h.skeletonData().animations) read.insert(a.name);
    EXPECT_EQ(read, c.reads);
    EXPECT_DOUBLE_EQ(h.json().scale(), c.options.scale * 1.05);
  }

  const double margin = (app->actualContentWidth() - 480) / 2;
  struct Place {
    Screen screen;
    double x, xScale;
  };
  for (const Place& p : {Place{Screen::Runner, 117, 1}, Place{Screen::Menu, 390 + margin, -1},
                         Place{Screen::Shop, 440 + margin, -1}}) {
    SCOPED_TRACE(static_cast<int>(p.screen));
    auto h = build(app.app(), p.screen);
    EXPECT_DOUBLE_EQ(h->group().x(), p.x);
    EXPECT_DOUBLE_EQ(h->group().y(), 272);
    EXPECT_EQ(h->group().xScale(), p.xScale);
    EXPECT_FALSE(h->skeleton().flipX());
  }
}

// The image a slot's cache holds, as the accessors hand them out.
std::shared_ptr<eng::Image> slotImage(Hero& h, const char* slot) {
  auto& slots = h.skeleton().slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].name() == slot)
      return std::dynamic_pointer_cast<eng::Image>(h.skeleton().image(i));
  }
  return nullptr;
}

// reload wears the newly equipped items: it drops the cached pictures of exactly the parts that
// follow the skin or the ball, and an avatar rig keeps its skin. The head and the shoes, which
// the runner reads right after a reload, are the new skin's at once.
TEST_F(HeroLooks, ReloadDropsExactlyTheSkinAndBallParts) {
  auto h = Hero::forMenu(app.app());
  h->init();
  frames(1);
  auto head = h->getHead();
  auto shoes = std::make_pair(h->getLeftShoe(), h->getRightShoe());
  equip("Brantu", "YellowBall", "Kolani", "NormalBall");
  h->reload();
  EXPECT_EQ(h->skinName(), "Brantu");
  const std::array<const char*, 9> dropped = {"BodyBottom",     "LegBackBottom", "LegBackTop",
                                              "LegFrontBottom", "LegFrontTop",   "ArmBackSleeve",
                                              "ArmFrontSleeve", "BodyTop",       "Ball"};
  for (const auto& slot : h->skeleton().slots()) {
    bool listed = std::find(dropped.begin(), dropped.end(), slot.name()) != dropped.end();
    EXPECT_EQ(imagePath(*h, slot.name().c_str()).empty(), listed) << slot.name();
  }
  EXPECT_EQ(imagePath(*h, "Head"), "HeroResized/BrantuSkin/Head.png");
  EXPECT_EQ(imagePath(*h, "LegBackShoe"), "HeroResized/BrantuSkin/LegBackShoe.png");
  EXPECT_EQ(imagePath(*h, "LegFrontShoe"), "HeroResized/BrantuSkin/LegFrontShoe.png");
  EXPECT_EQ(h->getHead(), slotImage(*h, "Head"));
  EXPECT_EQ(h->getLeftShoe(), slotImage(*h, "LegBackShoe"));
  EXPECT_EQ(h->getRightShoe(), slotImage(*h, "LegFrontShoe"));
  EXPECT_NE(h->getHead(), head);
  EXPECT_NE(h->getLeftShoe(), shoes.first);
  EXPECT_NE(h->getRightShoe(), shoes.second);
  frames(1);
  EXPECT_EQ(imagePath(*h, "Ball"), "balls/YellowBall.png");
  EXPECT_EQ(imagePath(*h, "BodyTop"), "HeroResized/BrantuSkin/BodyTop_Menu.png");
  // The next draw shows the very images the accessors gave.
  for (const auto& part : {h->getHead(), h->getLeftShoe(), h->getRightShoe()}) {
    ASSERT_TRUE(part);
    EXPECT_EQ(part->parent(), &h->group());
  }
  EXPECT_EQ(h->getHead(), slotImage(*h, "Head"));
  EXPECT_EQ(h->getLeftShoe(), slotImage(*h, "LegBackShoe"));

  // A rig that has not drawn yet has no head or shoes to give, reloaded or not.
  auto fresh = Hero::forMenu(app.app());
  fresh->reload();
  EXPECT_FALSE(fresh->getHead());
  EXPECT_FALSE(fresh->getLeftShoe());
  EXPECT_EQ(fresh->group().numChildren(), 0u);

  Hero avatar(HeroOptions{.scale = 0.6, .showBall = true, .avatar = "Quillan"});
  avatar.reload();
  EXPECT_EQ(avatar.skinName(), "Quillan");
}

// The menu's idle ends a jump and a kick: the rig leaves those poses and their speed.
TEST_F(HeroLooks, MenuIdleEndsAJumpAndAKick) {
  Hero h(HeroOptions{.scale = 0.6, .showBall = true, .isFromMenu = true, .isForGame = true});
  h.init();
  h.jump();
  h.menuIdle();
  EXPECT_FALSE(h.isJumping());
  frames(1);
  EXPECT_DOUBLE_EQ(h.speedFactor(), 6.0 / 5);
  ASSERT_TRUE(h.idleStepPending());
  h.startKick(true);
  h.setKickAngle(-30, true);
  h.menuIdle();  // a step is pending: no new one, but the kick is over all the same
  EXPECT_FALSE(h.isKicking());
}

// The idle sequence plays one step after another, each timed by its animation; a step that
// falls due while the rig is paused arms no further one, and menuIdle after init starts again
// only when nothing is pending.
TEST_F(HeroLooks, IdleSequencePausedMidStep) {
  auto h = Hero::forMenu(app.app());
  h->init();
  h->menuIdle();
  ASSERT_TRUE(h->idleStepPending());
  std::string first = current(*h);
  EXPECT_FALSE(h->state().loop());
  EXPECT_TRUE(h->guardSet());
  double firstMs = h->duration(first) * 1000;

  h->menuIdle();  // a step is pending: nothing new
  EXPECT_EQ(h->state().trackTime(), 0);
  frames(10);
  h->menuIdle();
  EXPECT_GT(h->state().trackTime(), 0);

  h->pause();
  frames(static_cast<int>(firstMs / 1000 * 30) + 2);  // the pending step fires while paused
  EXPECT_FALSE(h->idleStepPending());
  EXPECT_TRUE(h->guardSet());  // the step was taken: a new animation waits for the next step
  std::size_t timers = app->service<eng::Timers>().size();
  frames(90);
  EXPECT_FALSE(h->idleStepPending());
  EXPECT_EQ(app->service<eng::Timers>().size(), timers);

  h->init();
  EXPECT_FALSE(h->isPaused());
  h->menuIdle();
  EXPECT_TRUE(h->idleStepPending());
}

TEST_F(HeroLooks, IdleSequenceCarriesOnAcrossARestartAndStandForgetsTheStep) {
  auto h = Hero::forMenu(app.app());
  h->init();
  h->menuIdle();
  h->restart();  // pause, reload, init in one go: the pending step carries the sequence on
  std::string seen;
  for (int i = 0; i < 30 * 20; ++i) {
    frames(1);
    if (h->state().trackTime() == 0) seen += "|";
  }
  EXPECT_TRUE(h->idleStepPending());
  EXPECT_GE(std::count(seen.begin(), seen.end(), '|'), 8);  // about one step per two seconds

  h->stand();
  EXPECT_FALSE(h->idleStepPending());
  EXPECT_EQ(current(*h), "MenuIdle");
  EXPECT_TRUE(h->state().loop());
  frames(70);  // the forgotten timer still fires and takes its step
  EXPECT_TRUE(h->idleStepPending());
  EXPECT_FALSE(h->state().loop());
}

// The menu's hero stands on the right, facing left, in the equipped skin, and juggles.
TEST_F(HeroLooks, MenuCaptureShowsTheIdlingHeroInTheEquippedSkin) {
  game::commonData().selectedSkin = "Zephro";  // a purple shirt
  auto h = Hero::forMenu(app.app());
  EXPECT_DOUBLE_EQ(h->group().x(), 390 + (app->actualContentWidth() - 480) / 2);
  EXPECT_EQ(h->group().xScale(), -1);
  app->stage().insert(h->groupPtr());
  h->reload();
  h->init();
  h->menuIdle();
  frames(20);

  eng::PixelImage shot = eng::renderContent(app.app());
  ASSERT_FALSE(shot.empty());
  int purple = 0, left = 480, right = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const std::uint8_t* p = shot.at(x, y);
      if (p[3] > 200 && std::abs(p[0] - 150) < 25 && std::abs(p[1] - 60) < 25 &&
          std::abs(p[2] - 200) < 25) {
        ++purple;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(purple, 200);
  EXPECT_GT(left, 300);  // on the right side of the screen
  EXPECT_LT(right, 480);
}

}  // namespace
