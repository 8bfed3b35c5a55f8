// The menu's rules: the hint order, the back key by scene and the layout on real screens.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/menu_rules.h"

namespace {

using game::BackKeyAction;
using game::MenuHint;

TEST(MenuHint, PlayThenPacksThenNothing) {
  struct Case {
    const char* record;
    MenuHint hint;
  };
  const Case cases[] = {
      {R"({})", MenuHint::Play},
      {R"({"isPlayPressed": false, "isPacksPressed": true})", MenuHint::Play},
      {R"({"isPlayPressed": true})", MenuHint::Packs},
      {R"({"isPlayPressed": true, "isPacksPressed": false})", MenuHint::Packs},
      {R"({"isPlayPressed": true, "isPacksPressed": true})", MenuHint::None},
      // A flag of the wrong type reads as the readers of flags read it: only absent, null and
      // false are unset.
      {R"({"isPlayPressed": null})", MenuHint::Play},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::menuHintTarget(nlohmann::json::parse(c.record)), c.hint) << c.record;
}

TEST(BackKey, ActionByCurrentScene) {
  EXPECT_EQ(game::backKeyAction("menu"), BackKeyAction::ExitApp);
  EXPECT_EQ(game::backKeyAction("game"), BackKeyAction::AskRunner);
  for (const char* scene : {"shop", "album", "stats", "packs", ""})
    EXPECT_EQ(game::backKeyAction(scene), BackKeyAction::GoToMenu) << scene;
}

TEST(MenuLayout, ContentAreaScreen) {
  const game::MenuLayout l = game::menuLayout(480, 320);
  // Play: 45 % of the width against the left edge, centred a quarter down.
  EXPECT_DOUBLE_EQ(l.play.left(), 0);
  EXPECT_DOUBLE_EQ(l.play.width, 216);
  EXPECT_DOUBLE_EQ(l.play.y, 80);
  // Shop and Packs hang 10 units under the button above, narrower each time.
  EXPECT_DOUBLE_EQ(l.shop.width, 0.32 * 480);
  EXPECT_DOUBLE_EQ(l.shop.top(), l.play.bottom() + 10);
  EXPECT_DOUBLE_EQ(l.packs.width, 120);
  EXPECT_DOUBLE_EQ(l.packs.top(), l.shop.bottom() + 10);
  EXPECT_DOUBLE_EQ(l.packs.left(), 0);
  // The level bar sits on Play.
  EXPECT_DOUBLE_EQ(l.levelBar.bottom(), l.play.top());
  EXPECT_DOUBLE_EQ(l.levelBar.width, 168);
  // The bottom row: a tenth of the height tall at y 280; the social button 10 units right of
  // the mute pair and the language button 10 units right of the social one.
  for (const game::MenuBox* b :
       {&l.stats, &l.leaderboard, &l.achievements, &l.mute, &l.social, &l.language}) {
    EXPECT_DOUBLE_EQ(b->y, 280);
    EXPECT_DOUBLE_EQ(b->height, 32);
  }
  EXPECT_DOUBLE_EQ(l.stats.left(), 0);
  EXPECT_DOUBLE_EQ(l.social.left(), l.mute.right() + 10);
  EXPECT_DOUBLE_EQ(l.language.left(), l.social.right() + 10);
  // The logo: a fifth of the height, in the bottom-right corner.
  EXPECT_DOUBLE_EQ(l.logo.height, 64);
  EXPECT_DOUBLE_EQ(l.logo.right(), 480);
  EXPECT_DOUBLE_EQ(l.logo.bottom(), 320);
  EXPECT_DOUBLE_EQ(l.heroX, 390);
  // The language bar: 297 units, centred over the language button, just above it.
  EXPECT_DOUBLE_EQ(l.languageBar.width, 297);
  EXPECT_DOUBLE_EQ(l.languageBar.x, l.language.x);
  EXPECT_DOUBLE_EQ(l.languageBar.bottom(), l.language.top());
  EXPECT_DOUBLE_EQ(game::languageFlagX(l.languageBar, 1), l.languageBar.left() + 25);
  EXPECT_DOUBLE_EQ(game::languageFlagX(l.languageBar, 11), l.languageBar.left() + 275);
}

TEST(MenuLayout, WidePhoneFollowsTheRealEdges) {
  // A 1136x640 window letterboxes the content at scale 2: the real screen is 568 units wide.
  const game::MenuLayout l = game::menuLayout(568, 320);
  EXPECT_DOUBLE_EQ(l.screen.left(), -44);
  EXPECT_DOUBLE_EQ(l.play.left(), -44);
  EXPECT_DOUBLE_EQ(l.play.width, 0.45 * 568);
  EXPECT_DOUBLE_EQ(l.stats.left(), -44);
  EXPECT_DOUBLE_EQ(l.logo.right(), 524);
  EXPECT_DOUBLE_EQ(l.heroX, 434);
  // Every control stays on the real screen.
  for (const game::MenuBox* b :
       {&l.play, &l.shop, &l.packs, &l.levelBar, &l.language, &l.logo, &l.languageBar}) {
    EXPECT_GE(b->left(), -44);
    EXPECT_LE(b->right(), 524);
    EXPECT_GE(b->top(), 0);
    EXPECT_LE(b->bottom(), 320);
  }
}

}  // namespace
