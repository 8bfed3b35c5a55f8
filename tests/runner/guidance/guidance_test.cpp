// First-run guidance over a recording view and the fake clock: the tests' windows, the panel's
// timed steps and which opening they belong to, the lessons, the timing tip, the ball freezes,
// the first run's touch rules, free perfects and analytics, the middle ring and the
// collect-cards notice at their run starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runner/guidance.h"
#include "tests/runner/run_state/run_fixture.h"

namespace {

using game::Guidance;
using game::Side;
using nlohmann::json;

// Writes the view calls as text into one list, so their order can be checked as well as their
// presence. Analytics events go to a list of their own.
class RecordingView : public game::GuidanceView {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> events;

  bool saw(const std::string& name) const {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
  }
  int count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }

  void resetPanel() override { calls.push_back("resetPanel"); }
  void showPanel() override { calls.push_back("showPanel"); }
  void closePanel() override { calls.push_back("closePanel"); }
  void hidePanel() override { calls.push_back("hidePanel"); }
  void hideWelcomeGroup() override { calls.push_back("hideWelcomeGroup"); }
  void setBody(const std::string& text) override { calls.push_back("body:" + text); }
  void showBody() override { calls.push_back("showBody"); }
  void showHeader() override { calls.push_back("showHeader"); }
  void showPicture(game::TipPicture p) override {
    // Pictures are logged by enum number; the tests below meet 0 for kick over, 1 for jump over, 2
    // for the cards and 3 for the timing tip.
    calls.push_back("picture" + std::to_string(static_cast<int>(p)));
  }
  void showOk(const std::string& label) override { calls.push_back("ok:" + label); }
  void makeWelcome() override { calls.push_back("makeWelcome"); }
  void showWelcomeGroup() override { calls.push_back("showWelcomeGroup"); }
  void showQuit() override { calls.push_back("showQuit"); }
  void startHand(Side s) override { calls.push_back(s == Side::Left ? "startLeft" : "startRight"); }
  void showHand(Side s) override { calls.push_back(s == Side::Left ? "showLeft" : "showRight"); }
  void hideHands() override { calls.push_back("hideHands"); }
  void playMarker(double scale, double x, double y) override {
    // The scale is cut to three characters and the position to whole units, giving entries such as
    // "marker 0.3 213 185".
    calls.push_back("marker " + std::to_string(scale).substr(0, 3) + " " +
                    std::to_string(static_cast<int>(x)) + " " +
                    std::to_string(static_cast<int>(y)));
  }
  void hideMarker() override { calls.push_back("hideMarker"); }
  void freezeWorld() override { calls.push_back("freezeWorld"); }
  void moveBall(double x, double y) override {
    calls.push_back("ball " + std::to_string(static_cast<int>(x)) + " " +
                    std::to_string(static_cast<int>(y)));
  }
  void showPerfectRings() override { calls.push_back("perfectRings"); }
  void hidePauseControls() override { calls.push_back("hidePauseControls"); }
  void pauseGame() override { calls.push_back("pauseGame"); }
  void resumeGame() override { calls.push_back("resumeGame"); }
  void logEvent(const std::string& name) override { events.push_back(name); }
  // The brackets mark text that went through translation: "ok:<OK>" was translated, "ok:I ACCEPT"
  // was passed as it is.
  std::string translate(const std::string& key) override { return "<" + key + ">"; }
};

// A run in play over the fake clock, its guidance started from a record.
struct Guided {
  run_test::RunFixture f;
  RecordingView view;
  Guidance g{f.state, f.context, view};
  json record = json::object();

  // The argument counts earlier games, so 0 is the first run. No lifecycle runs here, so the
  // constructor sets by hand what a released run would have, and then clears the calls of the
  // start itself.
  explicit Guided(double games = 0) {
    record["gamesCount"] = games;
    g.onRunStart(&record);
    auto& s = f.state.gameStatus;
    s.isGameActive = true;
    s.isStaticBall = false;
    // The freezes depend on this flag, which covers games 0 to 2.
    s.forceSwap = games < 3;
    s.speed = 7;
    f.state.ob.refereeSpeed = 6;
    view.calls.clear();
  }
  game::GameStatus& status() { return f.state.gameStatus; }
};

TEST(GuidanceRules, TheBallFreezesInRunsOneToThreeBeforeTheirGuidedKicks) {
  struct Case {
    double games;
    int kicks;
    bool freezes;
  };
  // The first run freezes before kicks up to seven, the next two up to three, and the fourth run
  // not at all. The second number counts the kicks already made.
  const std::vector<Case> cases = {
      {0, 1, true},  {0, 4, true}, {0, 7, true},  {0, 8, false}, {1, 3, true},
      {1, 4, false}, {2, 1, true}, {2, 4, false}, {3, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::ballFreezeDue(c.games, c.kicks, 220, 10), c.freezes)
        << c.games << " " << c.kicks;
  }
  // Only within 10 units of 220, and not while the ball rises.
  EXPECT_FALSE(game::ballFreezeDue(0, 1, 210, 10));
  EXPECT_FALSE(game::ballFreezeDue(0, 1, 230, 10));
  EXPECT_TRUE(game::ballFreezeDue(0, 1, 210.5, 0));
  EXPECT_TRUE(game::ballFreezeDue(0, 1, 229.5, 10));
  EXPECT_FALSE(game::ballFreezeDue(0, 1, 220, -1));
}

TEST(GuidanceRules, LessonWindowsAndTheJumpOverHelp) {
  // Both windows leave out their ends: kick over is open between 260 and 300, jump over between
  // 200 and 220.
  EXPECT_FALSE(game::kickOverDue(260));
  EXPECT_TRUE(game::kickOverDue(261));
  EXPECT_TRUE(game::kickOverDue(299));
  EXPECT_FALSE(game::kickOverDue(300));
  EXPECT_FALSE(game::jumpOverDue(200));
  EXPECT_TRUE(game::jumpOverDue(201));
  EXPECT_TRUE(game::jumpOverDue(219));
  EXPECT_FALSE(game::jumpOverDue(220));
  // Help needs at most 3 jumps and more than 10 games; both limits are tested from either side.
  EXPECT_TRUE(game::jumpOverHelpDue(3, 11));
  EXPECT_FALSE(game::jumpOverHelpDue(4, 11));
  EXPECT_FALSE(game::jumpOverHelpDue(3, 10));
}

TEST(GuidanceRules, TheTimingTipWantsAYoungEarlyKickAfterTheFirstRun) {
  const json fresh = {{"gamesCount", 1}};
  const json shown = {{"gamesCount", 1}, {"tipCircleShown", true}};
  // Each refusal below changes one thing against this accepted call: the first run, a distance of
  // 15, an r of 10, the shown flag, or no record at all.
  EXPECT_TRUE(game::timingTipDue(&fresh, 1, 14, 9.5));
  EXPECT_FALSE(game::timingTipDue(&fresh, 0, 14, 9.5));  // the first run
  EXPECT_FALSE(game::timingTipDue(&fresh, 1, 15, 9.5));
  EXPECT_FALSE(game::timingTipDue(&fresh, 1, 14, 10));  // r = 10 is good
  EXPECT_FALSE(game::timingTipDue(&shown, 1, 14, 9.5));
  EXPECT_FALSE(game::timingTipDue(nullptr, 1, 14, 9.5));
}

TEST(GuidancePanel, AnOpeningShowsThePanelThenItsContentThenOk) {
  Guided run(5);
  run.g.showCollectCardsNotice(run.record);
  EXPECT_TRUE(run.record["collectCardsShowed"].get<bool>());
  // Opening resets the panel right away and schedules the rest: the panel at 100 ms, its content
  // at 1500 and the OK button at 2500. The steps below stop one millisecond short of each.
  EXPECT_EQ(run.view.calls, std::vector<std::string>{"resetPanel"});
  run.f.advance(99);
  EXPECT_FALSE(run.view.saw("showPanel"));
  run.f.advance(1);
  EXPECT_TRUE(run.view.saw("showPanel"));
  run.f.advance(1399);
  EXPECT_FALSE(run.view.saw("picture2"));
  run.f.advance(1);
  EXPECT_TRUE(run.view.saw("picture2"));
  run.f.advance(999);
  EXPECT_FALSE(run.view.saw("ok:<OK>"));
  run.f.advance(1);
  EXPECT_TRUE(run.view.saw("ok:<OK>"));
}

TEST(GuidancePanel, ALeftOpeningsStepsDoNothingOnTheNextOne) {
  Guided run(0);
  run.g.showWelcomeDialog();
  // Stops before the panel step at 100 ms, so that all of the welcome's timed steps are still
  // pending when the run starts again.
  run.f.advance(50);
  // A run start before the welcome's panel showed: its steps belong to the run before.
  run.g.onRunStart(&run.record);
  run.f.advance(3000);
  EXPECT_FALSE(run.view.saw("showPanel"));
  EXPECT_FALSE(run.view.saw("ok:I ACCEPT"));

  // A lesson opening over a welcome that has not shown its content yet.
  run.view.calls.clear();
  run.g.showWelcomeDialog();
  // At 1000 ms the welcome's panel is up but its content, due at 1500, is not. The lesson then
  // takes the panel over, and just its own picture and OK may follow.
  run.f.advance(1000);
  ASSERT_TRUE(run.g.onKid(run.record, 280));
  run.f.advance(3000);
  EXPECT_FALSE(run.view.saw("showWelcomeGroup"));
  EXPECT_FALSE(run.view.saw("ok:I ACCEPT"));
  EXPECT_TRUE(run.view.saw("picture0"));
  EXPECT_TRUE(run.view.saw("ok:<OK>"));
}

TEST(GuidancePanel, TheWelcomeDialogIsMadeOnceAndAcceptsWithIAccept) {
  Guided run(0);
  run.g.showWelcomeDialog();
  EXPECT_TRUE(run.view.saw(std::string("body:") + game::kWelcomeBody));
  EXPECT_TRUE(run.view.saw("hidePauseControls"));
  run.f.advance(2500);
  EXPECT_TRUE(run.view.saw("showBody"));
  EXPECT_TRUE(run.view.saw("showWelcomeGroup"));
  EXPECT_TRUE(run.view.saw("ok:I ACCEPT"));
  EXPECT_TRUE(run.view.saw("showQuit"));
  // A second run start must reuse the group already built: makeWelcome stays at one while the
  // dialog opens again.
  run.g.onRunStart(&run.record);
  run.g.showWelcomeDialog();
  EXPECT_EQ(run.view.count("makeWelcome"), 1);
  // Accepting stores nothing.
  run.g.pressOk();
  EXPECT_EQ(run.record, json({{"gamesCount", 0}}));
  // The welcome did not pause the game, so pressing OK has nothing to resume. Compare the timing
  // tip, where isGamePaused is set.
  EXPECT_FALSE(run.view.saw("resumeGame"));
}

TEST(GuidanceLessons, KickOverFreezesTheWorldAndWaitsForOk) {
  Guided run(4);
  // Fingers already down when the lesson opens; they must be dropped, or the touch that was held
  // could answer it.
  run.f.state.ob.touchIDs = {1, 2};
  EXPECT_FALSE(run.g.onKid(run.record, 260));
  // The refused call at 260 must leave the record unmarked, or this one would be refused as
  // already shown.
  ASSERT_TRUE(run.g.onKid(run.record, 261));
  const auto& s = run.status();
  EXPECT_EQ(s.speed, 0);
  EXPECT_EQ(run.f.state.ob.refereeSpeed, 0);
  EXPECT_TRUE(s.isStaticBall);
  EXPECT_TRUE(s.isConfirmationRequired);
  EXPECT_TRUE(s.preventJump);
  EXPECT_TRUE(run.f.state.ob.touchIDs.empty());
  EXPECT_TRUE(run.record["kickOverShowed"].get<bool>());
  EXPECT_TRUE(run.view.saw("freezeWorld"));
  EXPECT_TRUE(run.view.saw("ball 180 240"));
  EXPECT_TRUE(run.view.saw("showLeft"));
  EXPECT_TRUE(run.g.handShown(Side::Left));
  // Touches are off while the panel waits for confirmation and count again after OK.
  EXPECT_FALSE(run.g.touchesCount());
  // The event belongs to the content step at 1500 ms, not to the opening, so a lesson that is left
  // earlier logs nothing.
  run.f.advance(1499);
  EXPECT_TRUE(run.view.events.empty());
  run.f.advance(1);
  EXPECT_EQ(run.view.events, std::vector<std::string>{"Kick Over Showed"});
  // Once shown, never again.
  EXPECT_FALSE(run.g.onKid(run.record, 280));

  run.g.pressOk();
  EXPECT_FALSE(s.isConfirmationRequired);
  EXPECT_TRUE(run.view.saw("closePanel"));
  // The lesson froze the world through speeds and flags without pausing the game, so OK closes the
  // panel and calls no resume.
  EXPECT_FALSE(run.view.saw("resumeGame"));
  EXPECT_TRUE(run.g.touchesCount());
  // The referee's speed stays at 0.
  EXPECT_EQ(run.f.state.ob.refereeSpeed, 0);
}

TEST(GuidanceLessons, JumpOverHoldsTheBallOverTheHeadAndBlocksOneFingerKicks) {
  Guided run(4);
  EXPECT_FALSE(run.g.onHardObstacle(run.record, 220));
  ASSERT_TRUE(run.g.onHardObstacle(run.record, 219));
  // This lesson blocks kicks, where the kick-over lesson blocks jumps, so the player can answer
  // just with the move being taught.
  EXPECT_TRUE(run.status().preventKick);
  EXPECT_TRUE(run.view.saw("ball 180 120"));
  EXPECT_TRUE(run.view.saw("startLeft"));
  EXPECT_TRUE(run.view.saw("startRight"));
  // Both hands are started at once but appear with the content at 1500 ms. In the kick-over lesson
  // the left hand shows right away.
  EXPECT_FALSE(run.view.saw("showLeft"));
  run.f.advance(1500);
  EXPECT_TRUE(run.view.saw("showLeft"));
  EXPECT_TRUE(run.view.saw("showRight"));
  EXPECT_TRUE(run.view.saw("picture1"));
  EXPECT_EQ(run.view.events, std::vector<std::string>{"Jump Over Showed"});
  EXPECT_TRUE(run.record["jumpOverShowed"].get<bool>());

  // A run ended on the cone by a player who barely jumps re-arms it.
  Guided late(11);
  late.record["jumpOverShowed"] = true;
  // With 3 passed in, one jump in this run is enough to refuse the help and none grants it, in
  // line with the limit between 3 and 4 in jumpOverHelpDue.
  late.f.state.gameStats.jumps = 1;
  late.g.onHardHit(late.record, 3);
  EXPECT_EQ(late.view.events, std::vector<std::string>{});
  late.f.state.gameStats.jumps = 0;
  late.g.onHardHit(late.record, 3);
  EXPECT_FALSE(late.record["jumpOverShowed"].get<bool>());
  EXPECT_EQ(late.view.events, std::vector<std::string>{"Jump Over help"});
}

TEST(GuidanceTip, AnEarlyYoungKickPausesTheRunUnderTheTipAndOkResumesAtOnce) {
  Guided run(1);
  run.f.state.ob.score = 14;
  EXPECT_FALSE(run.g.onEarlyKick(&run.record, 10));
  // An r of 9 falls short of the good range that starts at 10. The refused call before it must not
  // have marked the tip as shown.
  ASSERT_TRUE(run.g.onEarlyKick(&run.record, 9));
  EXPECT_TRUE(run.record["tipCircleShown"].get<bool>());
  EXPECT_TRUE(run.view.saw("body:<TimingTip>"));
  const auto pause = std::find(run.view.calls.begin(), run.view.calls.end(), "pauseGame");
  ASSERT_NE(pause, run.view.calls.end());
  // The search begins at the pause, so the controls have to be hidden after pauseGame; hiding them
  // earlier would not satisfy it.
  EXPECT_NE(std::find(pause, run.view.calls.end(), "hidePauseControls"), run.view.calls.end());
  run.f.advance(1500);
  EXPECT_TRUE(run.view.saw("picture3"));
  EXPECT_TRUE(run.view.saw("showHeader"));
  EXPECT_TRUE(run.view.saw("showBody"));
  EXPECT_FALSE(run.g.onEarlyKick(&run.record, 0));  // once per arming

  // The recording view only logs pauseGame, so the flag is set by hand. It is what makes pressOk
  // resume the game.
  run.status().isGamePaused = true;  // what pauseGame did
  run.g.pressOk();
  EXPECT_TRUE(run.view.saw("resumeGame"));
}

TEST(GuidanceFreeze, TheHeroStepFreezesTheBallAndPointsTheMarkerByTheLastLeg) {
  Guided run(0);
  run.f.state.gameStats.bounces = 1;
  run.status().isPrevLeft = true;
  EXPECT_FALSE(run.g.onHeroStep(220, -5));  // rising
  ASSERT_TRUE(run.g.onHeroStep(220, 5));
  EXPECT_TRUE(run.status().isStaticBall);
  EXPECT_TRUE(run.status().preventJump);
  EXPECT_EQ(run.status().speed, 0);
  // A freeze waits for a kick and not for OK, so no confirmation is asked, unlike the lessons.
  EXPECT_FALSE(run.status().isConfirmationRequired);
  EXPECT_TRUE(run.view.saw("marker 0.3 213 185"));
  EXPECT_TRUE(run.view.saw("perfectRings"));
  // Frozen, the step does not freeze again.
  EXPECT_FALSE(run.g.onHeroStep(220, 5));

  Guided right(1);
  right.f.state.gameStats.bounces = 2;
  right.status().isPrevLeft = false;
  ASSERT_TRUE(right.g.onHeroStep(215, 5));
  // The marker's side follows the last leg, and its height follows the ball: 215 gives 135 here,
  // and 220 would give 140, the value that the later check looks for.
  EXPECT_TRUE(right.view.saw("marker 0.7 257 135"));

  // The first run freezes on to its eighth kick, without the marker after the fourth.
  Guided later(0);
  // Six kicks are within the seven that freeze but past the four that get a marker, so the freeze
  // comes without either marker.
  later.f.state.gameStats.bounces = 6;
  ASSERT_TRUE(later.g.onHeroStep(220, 5));
  EXPECT_FALSE(later.view.saw("marker 0.7 257 140"));
  EXPECT_FALSE(later.view.saw("marker 0.3 213 185"));

  // No forceSwap (no record), no freeze.
  Guided none(0);
  none.status().forceSwap = false;
  EXPECT_FALSE(none.g.onHeroStep(220, 5));
}

TEST(GuidanceFirstRun, TouchesCountOnlyAtFreezesAndOnTheHandsSide) {
  Guided run(0);
  // Puts up the left hand, as before the opening kick of the first run.
  run.g.resetHands(true);
  EXPECT_TRUE(run.g.handShown(Side::Left));
  // Held at the start: the left hand's side alone kicks.
  run.status().isStaticBall = true;
  EXPECT_TRUE(run.g.touchesCount());
  EXPECT_TRUE(run.g.swingAllowed(Side::Left));
  EXPECT_FALSE(run.g.swingAllowed(Side::Right));
  // Kick 1, left: the ball flies and every touch is ignored; the right hand comes 500 ms on.
  run.g.onSwingOrJump();
  run.status().isStaticBall = false;
  run.f.state.gameStats.bounces = 1;
  run.g.afterKick(true, true);
  EXPECT_FALSE(run.g.touchesCount());
  EXPECT_TRUE(run.view.saw("startRight"));
  // The next hand is started at the kick but does not count as shown until its 500 ms are over.
  EXPECT_FALSE(run.g.handShown(Side::Right));
  run.f.advance(500);
  EXPECT_TRUE(run.g.handShown(Side::Right));
  run.status().isStaticBall = true;  // the freeze
  EXPECT_TRUE(run.g.touchesCount());
  EXPECT_TRUE(run.g.swingAllowed(Side::Right));
  EXPECT_FALSE(run.g.swingAllowed(Side::Left));
  // With both hands shown (a lesson after a left kick) either side kicks.
  run.g.onKid(run.record, 280);
  EXPECT_TRUE(run.g.swingAllowed(Side::Left));
  EXPECT_TRUE(run.g.swingAllowed(Side::Right));
  // From the third ground kick any side; from the fourth the ball may fly free.
  run.f.state.gameStats.bounces = 3;
  run.g.onSwingOrJump();
  EXPECT_TRUE(run.g.swingAllowed(Side::Left));
  // Undoes the lesson's panel and freeze by hand, so the two checks below depend on the kick count
  // alone: at 3 a flying ball still ignores touches, at 4 it takes them.
  run.status().isConfirmationRequired = false;
  run.status().isStaticBall = false;
  EXPECT_FALSE(run.g.touchesCount());
  run.f.state.gameStats.bounces = 4;
  EXPECT_TRUE(run.g.touchesCount());

  // A later run has no touch rules.
  Guided second(1);
  second.g.resetHands(true);
  EXPECT_TRUE(second.g.touchesCount());
  EXPECT_TRUE(second.g.swingAllowed(Side::Right));
}

TEST(GuidanceFirstRun, EightFreePerfectsTheirLogAndThePointsResetAtNine) {
  Guided run(0);
  for (int kick = 1; kick <= 10; ++kick) {
    run.f.state.gameStats.bounces = kick;
    EXPECT_EQ(run.g.kickCountsPerfect(), kick <= 8) << kick;
    // Gives every kick 50 points, so that a reset is visible in the total.
    run.status().newScore += 50;
    run.g.afterKick(true, kick % 2 == 1);
    // At nine the points start again, also at a header after the ninth ground kick.
    if (kick == 9) {
      EXPECT_EQ(run.status().newScore, 0);
      // A single point makes the second reset, by the header, distinguishable from the first.
      run.status().newScore = 1;
      run.g.afterKick(false, true);
      EXPECT_EQ(run.status().newScore, 0);
    }
  }
  // Kick 9 cleared everything before it, so just the 50 points of kick 10 are left.
  EXPECT_EQ(run.status().newScore, 50);
  std::vector<std::string> expected;
  for (int i = 1; i <= 8; ++i) expected.push_back("tutorial kick " + std::to_string(i));
  EXPECT_EQ(run.view.events, expected);
  // Hands after the first three kicks only.
  EXPECT_EQ(run.view.count("startRight") + run.view.count("startLeft"), 3);

  Guided second(1);
  second.f.state.gameStats.bounces = 1;
  EXPECT_FALSE(second.g.kickCountsPerfect());
  second.g.afterKick(true, true);
  EXPECT_TRUE(second.view.events.empty());
}

TEST(GuidanceFirstRun, ItsFirstUltraModeEndsTheRunInPlay) {
  Guided run(0);
  EXPECT_TRUE(run.g.ultraEndEndsRun());
  // An ended run must not be ended again when its ultra mode runs out, so the rule also asks for
  // an active run.
  run.status().isGameActive = false;
  EXPECT_FALSE(run.g.ultraEndEndsRun());
  Guided second(1);
  EXPECT_FALSE(second.g.ultraEndEndsRun());
}

// The lifecycle's run start with guidance plugged into its hooks.
class GuidedHooks : public run_test::RecordingHooks {
 public:
  Guidance* guidance = nullptr;
  json* record = nullptr;
  void hideWelcomeGroup() override { guidance->onRunStart(record); }
  void showCollectCardsNotice() override { guidance->showCollectCardsNotice(*record); }
  void showWelcomeDialog() override { guidance->showWelcomeDialog(); }
};

// A full run start with guidance attached. The hooks keep pointers to g and record inside this
// same object, so it must not be copied or moved after construction.
struct GuidedLifecycle {
  run_test::RunFixture f;
  RecordingView view;
  Guidance g{f.state, f.context, view};
  GuidedHooks hooks;
  game::World world{f.state, f.context, hooks};
  game::RunLifecycle life{f.state, world, f.context, hooks};
  json record;
  explicit GuidedLifecycle(double games, json more = json::object())
      : record({{"gamesCount", games}}) {
    // Entries in more are added to the record and replace any with the same key, gamesCount
    // included.
    record.update(more);
    hooks.guidance = &g;
    hooks.record = &record;
  }
  void start() { life.restartGame(run_test::RunFixture::inputs(&record, 9, 5, "Castle")); }
};

TEST(GuidanceRunStart, TheMiddleRingIsArmedEverySeventhGameFromTwoBelow3000) {
  // Armed when the count leaves 2 after division by 7: 2, 9 and 16 do, while 3 and 10 leave 3 and
  // 7 leaves 0.
  for (int games : {2, 9, 16, 3, 7, 10}) {
    // Marking the cards notice as shown keeps it from opening at these starts, and 2999 is the
    // highest score that still arms the ring.
    GuidedLifecycle run(games, {{"highScore", 2999}, {"collectCardsShowed", true}});
    run.start();
    const bool armed = games % 7 == 2;
    EXPECT_EQ(run.g.middleRingDue(5), armed) << games;
    run.f.state.gameStatus.newScore = 2999;
    EXPECT_EQ(run.g.middleRingDue(5), armed);
    EXPECT_FALSE(run.g.middleRingDue(-5));  // rising
    // Reaching 3000 during the run switches the ring off, even if it was armed at the start.
    run.f.state.gameStatus.newScore = 3000;
    EXPECT_FALSE(run.g.middleRingDue(5));
  }
  GuidedLifecycle high(9, {{"highScore", 3000}, {"collectCardsShowed", true}});
  high.start();
  EXPECT_FALSE(high.g.middleRingDue(5));
}

TEST(GuidanceRunStart, CollectCardsOpensFromTheFourthRunOnce) {
  GuidedLifecycle run(3);
  run.start();
  EXPECT_TRUE(run.record["collectCardsShowed"].get<bool>());
  EXPECT_EQ(run.view.count("resetPanel"), 1);
  // The record already carries the flag from the first start, so the second opens nothing and the
  // count stays at 1.
  run.start();
  EXPECT_EQ(run.view.count("resetPanel"), 1);

  GuidedLifecycle young(2);
  young.start();
  EXPECT_FALSE(young.record.contains("collectCardsShowed"));
  // With 2 games played it is too early for the cards and too late for the welcome, so no panel is
  // reset at all.
  EXPECT_EQ(young.view.count("resetPanel"), 0);
}

TEST(GuidanceRunStart, EveryFirstRunStartOpensTheWelcomeAndItsPanelSurvivesStep11) {
  GuidedLifecycle run(0);
  run.start();
  run.start();
  // Both starts open the welcome, although its group is built once. The second start cancels the
  // first opening's pending steps, so after 2500 ms one panel and one button have appeared.
  EXPECT_EQ(run.view.count("resetPanel"), 2);
  EXPECT_EQ(run.view.count("makeWelcome"), 1);
  run.f.advance(2500);
  EXPECT_EQ(run.view.count("showPanel"), 1);  // only the newest opening's
  EXPECT_EQ(run.view.count("ok:I ACCEPT"), 1);
}

}  // namespace
