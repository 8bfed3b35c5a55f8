// The runner's HUD: pinned controls on a wide screen, the spree units' placement, the coin
// counter's text, the pause button's top-band rule and the mute switch.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/look.h"
#include "runner/hud.h"
#include "tests/support/test_app.h"

namespace {

using game::Hud;
using game::HudScreen;

eng::Color kGoldColor() {
  return game::kGold;
}

// Each left is the previous left plus the previous width, less an overlap of 3, 2, 1, 0, 1, 2, 3
// units in turn. With widths of 20 that gives 166, then 166 + 20 - 3 = 183, then 183 + 20 - 2 =
// 201. The uneven widths of the second case show that the previous unit's width counts, not the
// unit's own: 173 + 12 - 2 = 183. The last width affects no left.
TEST(HudLayout, SpreeUnitsStandEachOnThePreviousLessItsOverlap) {
  struct Case {
    std::array<double, 8> widths;
    std::array<double, 8> lefts;
  };
  const std::vector<Case> cases = {
      {{20, 20, 20, 20, 20, 20, 20, 20}, {166, 183, 201, 220, 240, 259, 277, 294}},
      {{10, 12, 14, 16, 18, 20, 22, 24}, {166, 173, 183, 196, 212, 229, 247, 266}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::spreeUnitLefts(c.widths), c.lefts);
}

TEST(HudLayout, CoinCounterTextShowsTheRunsPartOnlyWhenItWonCoins) {
  EXPECT_EQ(game::coinsText(250, 0), "250");
  EXPECT_EQ(game::coinsText(250, 12), "250   +12");
  EXPECT_EQ(game::coinsText(1234567, 1500), "1234567   +1500");  // no commas
  EXPECT_EQ(game::coinsText(0, 0), "0");
}

// The HUD on the default 1136 x 640 window: 568 units wide, a margin of 44.
struct WideHud {
  // Declared before the HUD because the HUD's initialiser reads the screen width and top from it.
  testing_support::HeadlessApp app;
  std::vector<std::string> calls;
  std::vector<double> pauseStarts;
  std::vector<bool> mutes;
  // The callbacks capture this fixture's address, so it has to stay where it was built. The margin
  // is what the screen has beyond the 480 units of content, halved: (568 - 480) / 2 = 44 on each
  // side.
  Hud hud{HudScreen{.width = app->actualContentWidth(),
                    .margin = (app->actualContentWidth() - 480) / 2,
                    .top = app->screenOriginY()},
          game::HudActions{.click = [this] { calls.push_back("click"); },
                           .pauseGame =
                               [this](const eng::TouchEvent& e) {
                                 calls.push_back("pauseGame");
                                 pauseStarts.push_back(e.yStart);
                               },
                           .endSwing = [this] { calls.push_back("endSwing"); },
                           .goBack = [this] { calls.push_back("goBack"); },
                           .setMute = [this](bool mute) { mutes.push_back(mute); },
                           .repeat =
                               [this](double ms, int times, std::function<void()> fn) {
                                 // Checked on every float the HUD starts: 15 ticks of 30 ms, so
                                 // 450 ms in all.
                                 EXPECT_EQ(ms, 30);
                                 EXPECT_EQ(times, 15);
                                 // Nothing runs by itself. The callback is kept for good, even
                                 // after its float was replaced or stopped, which lets a test tick
                                 // a stale timer and see that it changes nothing.
                                 floats.push_back(std::move(fn));
                                 return eng::TimerId{};
                               }}};
  // The floats' timers, each stepped by the test.
  std::vector<std::function<void()>> floats;
  // Timers are numbered in the order the HUD asked for them. The index must belong to a timer
  // already started, and the 15-tick limit is left to the caller.
  void step(std::size_t timer, int times) {
    for (int i = 0; i < times; ++i) floats[timer]();
  }
};

// The content is 480 units wide, so with a margin of 44 the real edges lie at -44 and 524. The
// coin icon at -24 is thus 20 units in from the left edge, and the pads at 16 and 464 both stand
// 224 from the centre at 240.
TEST(HudLayout, PinnedControlsMoveOutToTheRealScreenEdges) {
  WideHud w;
  ASSERT_EQ(w.app->actualContentWidth(), 568);
  const Hud& hud = w.hud;
  EXPECT_EQ(hud.coinIcon->x(), -24);
  EXPECT_EQ(hud.coins->x(), 56);
  EXPECT_EQ(hud.letters[0]->x(), -24);  // Z under the coin icon
  EXPECT_EQ(hud.pauseButton->x(), 501);
  EXPECT_EQ(hud.muteButton->x(), 464);
  EXPECT_EQ(hud.unmuteButton->x(), 464);
  EXPECT_EQ(hud.leftPad->x(), 16);
  EXPECT_EQ(hud.rightPad->x(), 464);
  EXPECT_EQ(hud.leftIcon->x(), 16);
  EXPECT_EQ(hud.padRings[1]->x(), 464);
  // The buttons are 7 % of the real screen's width; the centre stays where it was.
  EXPECT_NEAR(hud.pauseButton->width(), 568 * 0.07, 1e-9);
  EXPECT_EQ(hud.scoreBg->x(), 255);
  EXPECT_EQ(hud.points->x(), 240);
  EXPECT_EQ(hud.kickToStart->x(), 180);
}

TEST(HudLayout, LettersAndSpreeUnitsFollowTheirNeighbours) {
  WideHud w;
  const Hud& hud = w.hud;
  // The object's width leaves out its scale, so the size on screen is the product of the two.
  const auto drawn = [](const eng::DisplayObject& o) { return o.width() * o.xScale(); };
  for (int i = 1; i < 4; ++i) {
    const auto& prev = *hud.letters[i - 1];
    const auto& cur = *hud.letters[i];
    // Positions are centres, so half a drawn width is taken off or added to reach an edge. The gap
    // between neighbouring letters has to be 2 units. The loop starts at 1 because the first
    // letter has no neighbour to follow.
    EXPECT_NEAR(cur.x() - drawn(cur) / 2, prev.x() + drawn(prev) / 2 + 2, 1e-9) << i;
    EXPECT_EQ(cur.y(), 50);
  }
  std::array<double, 8> widths{};
  for (int i = 0; i < 8; ++i) widths[i] = drawn(*hud.spreeUnits[i]);
  // The expected places come from the units' real drawn widths, which ties the HUD to the same
  // rule that the fixed cases above pin with numbers.
  const auto lefts = game::spreeUnitLefts(widths);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(hud.spreeUnits[i]->x() - widths[i] / 2, lefts[i], 1e-9) << i;
    EXPECT_EQ(hud.spreeUnits[i]->y(), hud.scoreBg->y() + 18);
    // The units are placed from the start but stay invisible in a new HUD.
    EXPECT_EQ(hud.spreeUnits[i]->alpha(), 0);
  }
  // The board hangs 3 units over the screen's top edge.
  EXPECT_NEAR(hud.scoreBg->y() - hud.scoreBg->height() * 0.5 / 2, w.app->screenOriginY() - 3, 1e-9);
}

TEST(HudPauseButton, OnlyATouchThatBeganInTheTopBandPauses) {
  struct Case {
    double yStart;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {20, {"click", "pauseGame"}},
      {39.5, {"click", "pauseGame"}},
      {40, {"endSwing"}},
      {200, {"endSwing"}},  // a kick touch that slid onto the button
  };
  for (const Case& c : cases) {
    // A new HUD for each case, so that the recorded calls start empty.
    WideHud w;
    w.hud.pressPause(eng::TouchEvent{.phase = eng::TouchPhase::Ended, .yStart = c.yStart});
    EXPECT_EQ(w.calls, c.calls) << c.yStart;
  }
}

TEST(HudPauseButton, PauseShowsTheSwitchOfTheSoundStateAndMuteFlipsIt) {
  WideHud w;
  Hud& hud = w.hud;
  // The argument is the muted state. With sound on, the mute button shows and the unmute button
  // stays hidden; the two are never visible together while paused.
  hud.showPause(false);
  EXPECT_EQ(hud.pauseScreen->alpha(), 1);
  EXPECT_EQ(hud.pauseButton->alpha(), 1);
  EXPECT_EQ(hud.muteButton->alpha(), 1);
  EXPECT_EQ(hud.unmuteButton->alpha(), 0);
  hud.pressMute(true);
  EXPECT_EQ(w.mutes, std::vector<bool>{true});
  EXPECT_EQ(hud.muteButton->alpha(), 0);
  EXPECT_EQ(hud.unmuteButton->alpha(), 1);
  hud.pressMute(false);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(w.mutes, (std::vector<bool>{true, false}));
  EXPECT_EQ(hud.muteButton->alpha(), 1);
  EXPECT_EQ(hud.unmuteButton->alpha(), 0);

  hud.hidePauseControls();
  // The casts give the four pointers one common base type, which the braced list needs to be
  // looped over.
  for (const auto* o : {static_cast<eng::DisplayObject*>(hud.pauseScreen.get()),
                        static_cast<eng::DisplayObject*>(hud.pauseButton.get()),
                        static_cast<eng::DisplayObject*>(hud.muteButton.get()),
                        static_cast<eng::DisplayObject*>(hud.unmuteButton.get())}) {
    EXPECT_EQ(o->alpha(), 0);
  }
  // The last press left the sound on, yet the unmute button appears: the switch follows the
  // argument and not the button shown before.
  hud.showPause(true);
  EXPECT_EQ(hud.muteButton->alpha(), 0);
  EXPECT_EQ(hud.unmuteButton->alpha(), 1);
}

TEST(HudStates, ARunStartShowsTheHeldRunAndHidesWhatBelongsToTheLastOne) {
  WideHud w;
  Hud& hud = w.hud;
  // Dirties the HUD with leftovers of an earlier run, so that the checks below can't pass merely
  // because a new HUD starts out hidden.
  hud.spreeUnits[3]->setAlpha(1);
  hud.multiplier->setText("x7");
  hud.firePad->setAlpha(1);
  hud.obstacleArrow->setAlpha(1);
  hud.padRings[0]->setAlpha(1);
  hud.floatingPoints[1]->setAlpha(1);
  hud.pauseButton->setAlpha(1);
  hud.kickToStart->setAlpha(0);
  hud.hideFirePad();
  hud.hideFloatingScores();
  hud.hideRunStartHud();
  hud.showHeldRun();
  hud.showPoints(1234.5);
  EXPECT_EQ(hud.spreeUnits[3]->alpha(), 0);
  EXPECT_EQ(hud.multiplier->text(), "x1");
  EXPECT_EQ(hud.nextMultiplier->text(), "x1");
  EXPECT_EQ(hud.nextMultiplier->alpha(), 0);
  EXPECT_EQ(hud.firePad->alpha(), 0);
  EXPECT_EQ(hud.fireIcon->alpha(), 0);
  EXPECT_EQ(hud.obstacleArrow->alpha(), 0);
  EXPECT_EQ(hud.padRings[0]->alpha(), 0);
  EXPECT_EQ(hud.floatingPoints[1]->alpha(), 0);
  EXPECT_EQ(hud.pauseButton->alpha(), 0);
  EXPECT_EQ(hud.kickToStart->alpha(), 1);
  EXPECT_EQ(hud.points->text(), "1234");  // halfway goes to the even one, no commas
}

}  // namespace

namespace {

TEST(HudRings, AFrozenBallShowsTheChosenRingsGreenAtTheirBest) {
  WideHud w;
  // The arguments choose the left and the right side. Index 0 of the rings and circles is the left
  // one and index 1 the right one, so only index 1 may light up here.
  w.hud.showPerfectRings(false, true);
  EXPECT_EQ(w.hud.padRings[0]->alpha(), 0);
  EXPECT_EQ(w.hud.padCircles[0]->alpha(), 0);
  EXPECT_EQ(w.hud.padRings[1]->alpha(), 1);
  EXPECT_EQ(w.hud.padCircles[1]->alpha(), 1);
  EXPECT_EQ(w.hud.padRings[1]->tint(), eng::Color::rgb255(0, 255, 0));
  EXPECT_NEAR(w.hud.padRings[1]->xScale(), 0.17333333333333334, 1e-12);
  EXPECT_NEAR(w.hud.padCircles[1]->xScale(), 0.83, 1e-12);
}

}  // namespace

namespace {

TEST(HudFloats, KickPointsRiseAndFadeTheCopyGrowsAndANewerKickTakesOver) {
  WideHud w;
  Hud& hud = w.hud;
  const auto& plain = hud.floatingPoints[0];
  const auto& copy = hud.floatingPoints[1];
  // The last argument marks a perfect kick, which gets a second timer for the next multiplier.
  // Timer 0 then drives the pair and timer 1 the multiplier.
  hud.floatKickPoints("+50", eng::Color::rgb255(0, 255, 0), 230, 215, "x3", true);
  ASSERT_EQ(w.floats.size(), 2u);  // the pair and the next multiplier
  EXPECT_EQ(plain->text(), "+50");
  EXPECT_EQ(copy->color(), eng::Color::rgb255(0, 255, 0));
  EXPECT_EQ(plain->alpha(), 1);  // 1.5, drawn at most opaque
  EXPECT_EQ(hud.nextMultiplier->text(), "x3");
  // Per tick the plain text rises 2 units and loses 0.1 of its opacity, from 215 to 205 and from
  // 1.5 to 1. The copy stays at 215, fades from 1 to 0.5 and grows from 1 to 1.5.
  w.step(0, 5);
  EXPECT_EQ(plain->y(), 205);
  EXPECT_EQ(copy->y(), 215);
  EXPECT_NEAR(plain->alpha(), 1, 1e-9);
  EXPECT_NEAR(copy->alpha(), 0.5, 1e-9);
  EXPECT_NEAR(copy->xScale(), 1.5, 1e-9);
  w.step(1, 5);
  EXPECT_NEAR(hud.nextMultiplier->alpha(), 0.5, 1e-9);
  EXPECT_NEAR(hud.nextMultiplier->xScale(), 1.5, 1e-9);

  // A good kick: the copy turns gold, the next multiplier plays on from the perfect one.
  hud.floatKickPoints("+40", kGoldColor(), 230, 200, "x4", false);
  // Only one timer is added, because this kick isn't perfect. The multiplier's text changes at
  // once while timer 1 goes on with the fade it had begun.
  ASSERT_EQ(w.floats.size(), 3u);
  EXPECT_EQ(copy->color(), kGoldColor());
  EXPECT_EQ(hud.nextMultiplier->text(), "x4");
  w.step(0, 3);  // the older pair's timer changes nothing
  EXPECT_EQ(plain->y(), 200);
  // With the 5 ticks before, this makes the full 15, which ends the fade at 0.
  w.step(1, 10);
  EXPECT_EQ(hud.nextMultiplier->alpha(), 0);
  // A whole float: 200 - 15 * 2 = 170 for the height and 1.5 - 15 * 0.1 = 0 for the opacity.
  w.step(2, 15);
  EXPECT_EQ(plain->alpha(), 0);
  EXPECT_EQ(copy->alpha(), 0);
  EXPECT_EQ(plain->y(), 170);

  // An air kick keeps the copy's colour; a run start stops every float.
  hud.floatKickPoints("+4", std::nullopt, 230, 200, "x5", false);
  EXPECT_EQ(copy->color(), kGoldColor());
  hud.hideFloatingScores();
  // A float still running would show here, since 1.5 - 0.2 = 1.3 is drawn as 1. Staying at 0
  // proves that a late tick can't bring the text back.
  w.step(3, 2);
  EXPECT_EQ(plain->alpha(), 0);
}

// Kicks use texts 0 and 1, passes use 2 and 3, so both can float at once. The kick isn't perfect
// and takes only timer 0, which makes the pass timer 1.
TEST(HudFloats, PassPointsFloatOnTheirOwnPair) {
  WideHud w;
  w.hud.floatKickPoints("+50", std::nullopt, 230, 215, "x2", false);
  w.hud.floatPassPoints("+40", 80, 180);
  EXPECT_EQ(w.hud.floatingPoints[2]->text(), "+40");
  EXPECT_EQ(w.hud.floatingPoints[3]->text(), "+40");
  EXPECT_EQ(w.hud.floatingPoints[0]->text(), "+50");
  w.step(1, 15);
  EXPECT_EQ(w.hud.floatingPoints[2]->alpha(), 0);
  EXPECT_EQ(w.hud.floatingPoints[2]->y(), 150);
  EXPECT_NEAR(w.hud.floatingPoints[3]->xScale(), 2.5, 1e-9);
  EXPECT_EQ(w.hud.floatingPoints[0]->alpha(), 1);  // the kick's pair untouched
}

TEST(HudPickups, TheFirePadLettersArrowAndBanner) {
  WideHud w;
  Hud& hud = w.hud;
  EXPECT_FALSE(hud.isFirePadShown());
  hud.showFirePad();
  EXPECT_TRUE(hud.isFirePadShown());
  EXPECT_EQ(hud.fireIcon->alpha(), 1);
  const double x = hud.firePad->x(), y = hud.firePad->y();
  // Half the drawn width, since the pad's position is its centre. A point exactly on the edge
  // counts as outside.
  const double halfW = hud.firePad->width() * hud.firePad->xScale() / 2;
  EXPECT_TRUE(hud.isInsideFirePad(x + halfW - 0.5, y));
  EXPECT_FALSE(hud.isInsideFirePad(x + halfW, y));  // strictly inside
  EXPECT_FALSE(hud.isInsideFirePad(hud.rightPad->x() + 30, y));

  hud.greyLetters();
  // Colouring resets the tint of that one letter to the default colour; its neighbour has to keep
  // the grey.
  hud.colourLetter('N');
  EXPECT_EQ(hud.letters[2]->tint(), eng::Color{});
  EXPECT_EQ(hud.letters[1]->tint(), eng::Color::rgb255(102, 102, 102));

  hud.showArrow(300);
  EXPECT_EQ(hud.obstacleArrow->x(), 300);
  EXPECT_EQ(hud.obstacleArrow->alpha(), 1);
  hud.hideArrow();
  EXPECT_EQ(hud.obstacleArrow->alpha(), 0);
  hud.showChallenge("Collect a coin");
  EXPECT_EQ(hud.challengeText->text(), "Collect a coin");
  EXPECT_EQ(hud.challengeBanner->alpha(), 1);
  hud.hideChallenge();
  EXPECT_EQ(hud.challengeBanner->alpha(), 0);
}

TEST(HudRings, FallingBallRingsOnTheChosenSidesAndTheMiddleRing) {
  WideHud w;
  Hud& hud = w.hud;
  const eng::Color yellow{1, 1, 0, 1};
  // The third number is the opacity shared by ring and circle, the fourth the circle's scale. The
  // two flags pick left and right, and the side not chosen stays invisible.
  hud.sideRings(yellow, 0.2, 0.9, 0.7, true, false);
  EXPECT_NEAR(hud.padRings[0]->alpha(), 0.9, 1e-9);
  EXPECT_NEAR(hud.padCircles[0]->alpha(), 0.9, 1e-9);
  EXPECT_NEAR(hud.padCircles[0]->xScale(), 0.7, 1e-9);
  EXPECT_EQ(hud.padRings[0]->tint(), yellow);
  EXPECT_EQ(hud.padRings[1]->alpha(), 0);
  EXPECT_EQ(hud.padCircles[1]->alpha(), 0);
  // Only the height is passed in; the ring's x stays at 180.
  hud.middleRingAt(190, yellow, 0.125, 0.7);
  EXPECT_EQ(hud.middleRing->y(), 190);
  EXPECT_EQ(hud.middleRing->x(), 180);
  EXPECT_NEAR(hud.middleRing->alpha(), 0.7, 1e-9);
  hud.hideMiddleRing();
  EXPECT_EQ(hud.middleRing->alpha(), 0);
}

}  // namespace
