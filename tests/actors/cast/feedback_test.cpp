// The praise words, the resume countdown, the reward bursts, the continue countdown, the card
// pack and the screen actors.
#include <optional>

#include "actors/ballPack.h"
#include "actors/boosterMsg.h"
#include "actors/cardPack.h"
#include "actors/comments.h"
#include "actors/continueGame.h"
#include "actors/hand.h"
#include "actors/promotion.h"
#include "actors/reward.h"
#include "actors/watchAd.h"
#include "tests/actors/cast/cast_support.h"

namespace {

using cast_test::CastTest;

// A draw that equals the last pick moves on to the next entry and wraps after 6. Draw 4 after 4
// gives 5, draw 6 after 6 gives 1, while 3 after 4 stays 3. With no last pick the draw is taken as
// it is.
TEST(PraisePick, NoEntryTwiceInARow) {
  struct Row {
    int draw;
    std::optional<int> last;
    int pick;
  };
  const Row rows[] = {
      {1, std::nullopt, 1}, {6, std::nullopt, 6}, {3, 4, 3}, {4, 4, 5}, {6, 6, 1}, {1, 1, 2}};
  for (const Row& r : rows) {
    EXPECT_EQ(game::praisePick(r.draw, r.last), r.pick) << "draw " << r.draw;
  }
}

TEST_F(CastTest, PraiseSequenceFromRepeatedDraws) {
  // The same draw again and again walks through the entries instead of repeating one.
  game::Comments comments([](std::int64_t n) {
    // The draw is asked for one of six entries, the same range praisePick wraps in.
    EXPECT_EQ(n, 6);
    return 5;
  });
  // The draw of 5 is compared with the last pick, not with the last draw. The first call gives 5,
  // the second finds 5 taken and gives 6, and the third finds 6 as the last pick, so 5 is free
  // again.
  const int expected[] = {5, 6, 5, 6};
  for (int pick : expected) {
    comments.showReward(true);
    EXPECT_EQ(comments.lastPick(), pick);
  }
}

// The track loops, so it never ends by itself: the word goes away through a timer set to one
// length of its animation. The swoosh sounds within the call, the voice 500 ms later.
TEST_F(CastTest, WordShowsWithSwooshAndVoiceAndHidesAfterOneRun) {
  game::Comments comments([](std::int64_t) { return 2; });  // "Superb"
  frames(1);
  double start = app->now();
  comments.showReward();
  EXPECT_EQ(current(comments), "Superb");
  EXPECT_TRUE(comments.state().loop());
  EXPECT_EQ(comments.group().alpha(), 1);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0], "Comments/WordSwoosh.mp3");
  until(start + 500);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1], "sounds/OutterSpace.mp3");
  // until() stops at the first frame at or past its target, so an equal clock shows the voice was
  // played in that very frame.
  EXPECT_EQ(playedAt[1], app->now());
  double length = comments.duration("Superb") * 1000;
  before(start + length);
  EXPECT_TRUE(comments.isRunning());
  until(start + length);
  EXPECT_FALSE(comments.isRunning());
  EXPECT_EQ(comments.group().alpha(), 0);
}

// With true only the voice is left: no swoosh, no animation, no pose. The group is made
// transparent beforehand, so a call that showed the word would be seen in its alpha. The entry
// still counts as the last pick.
TEST_F(CastTest, SoundOnlyPraiseChangesNothingOnScreen) {
  game::Comments comments([](std::int64_t) { return 4; });
  comments.group().setAlpha(0);
  frames(1);
  double start = app->now();
  comments.showReward(true);
  until(start + 2000);
  EXPECT_EQ(comments.group().alpha(), 0);
  EXPECT_FALSE(comments.isRunning());
  EXPECT_EQ(current(comments), "");
  EXPECT_EQ(comments.group().numChildren(), 0u);
  ASSERT_EQ(played, std::vector<std::string>{"sounds/OhMy.mp3"});
  EXPECT_GE(playedAt[0], start + 500);
  EXPECT_LT(playedAt[0], start + 500 + eng::App::kFrameMs);
  EXPECT_EQ(comments.lastPick(), 4);
}

TEST_F(CastTest, MutedPraiseStaysSilent) {
  game::commonData().playSound = nullptr;
  game::Comments comments([](std::int64_t) { return 1; });
  comments.showReward();
  // Thirty frames are about one second, which takes the run past the 500 ms at which the voice is
  // due.
  frames(30);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(current(comments), "Amazing");
}

// showReward does not cancel the timer of the word before it. The second word starts ten frames
// later but is hidden when the first one's length is over, counted from the first call.
TEST_F(CastTest, OlderWordsTimerHidesANewerWord) {
  game::Comments comments([](std::int64_t) { return 1; });
  frames(1);
  double start = app->now();
  double first = comments.duration("Amazing") * 1000;
  comments.showReward();
  frames(10);
  comments.showReward();  // entry 2, "Superb"
  EXPECT_EQ(current(comments), "Superb");
  until(start + first);
  EXPECT_FALSE(comments.isRunning());
  EXPECT_EQ(comments.group().alpha(), 0);
}

// The animation of 3 s runs at speed 1.5 and so takes 3 / 1.5 = 2 s. That is the value resume
// returns, in seconds, and the moment the figure hides.
TEST_F(CastTest, ResumeCountdownOfThreeSecondsLastsTwo) {
  game::Comments comments;
  ASSERT_DOUBLE_EQ(comments.duration("Resume"), 3);
  frames(1);
  double start = app->now();
  EXPECT_DOUBLE_EQ(comments.resume(), 2);
  EXPECT_EQ(current(comments), "Resume");
  EXPECT_EQ(comments.group().alpha(), 1);
  EXPECT_DOUBLE_EQ(comments.speedFactor(), 1.5);
  frames(1);
  EXPECT_EQ(comments.state().trackTime(), 0);  // guarded first step
  frames(1);
  // The second frame is the first to advance the track: one frame of 1/30 s times 1.5 gives 0.05
  // s.
  EXPECT_NEAR(comments.state().trackTime(), 1.5 / 30, 1e-9);
  ASSERT_EQ(played, std::vector<std::string>{"Comments/ResumeSound.mp3"});
  before(start + 2000);
  EXPECT_TRUE(comments.isRunning());
  until(start + 2000);
  EXPECT_FALSE(comments.isRunning());
  EXPECT_EQ(comments.group().alpha(), 0);
  // A word after the countdown plays at normal speed.
  comments.showReward(false);
  EXPECT_DOUBLE_EQ(comments.speedFactor(), 1);
}

TEST_F(CastTest, RewardBurstShowsOnceAndHides) {
  for (int type = 1; type <= 3; ++type) {
    SCOPED_TRACE(type);
    game::Reward burst(type);
    frames(1);
    double start = app->now();
    burst.init();
    EXPECT_EQ(burst.group().alpha(), 1);
    EXPECT_EQ(current(burst), "animation");
    EXPECT_FALSE(burst.state().loop());
    EXPECT_GT(burst.group().numChildren(), 0u);  // posed at once
    double length = burst.duration("animation") * 1000;
    // With a length of 0 the burst would be due at its start and the checks on both sides of its
    // end would have nothing to separate.
    ASSERT_GT(length, 0);
    before(start + length);
    EXPECT_TRUE(burst.isRunning());
    until(start + length);
    EXPECT_FALSE(burst.isRunning());
    EXPECT_EQ(burst.group().alpha(), 0);
  }
}

// The 90 frames spent paused must not reach the track: after the second init the first step is
// guarded and leaves it at 0. count() is in milliseconds, unlike the seconds that duration()
// gives.
TEST_F(CastTest, CountdownStartsAtItsFirstFrameAndGivesMilliseconds) {
  game::ContinueGame countdown(0.3);
  countdown.init();
  frames(5);
  countdown.pause();
  frames(90);
  countdown.init();
  EXPECT_DOUBLE_EQ(countdown.count(), countdown.duration("CountDown") * 1000);
  EXPECT_GT(countdown.count(), 0);
  frames(1);
  EXPECT_EQ(current(countdown), "CountDown");
  EXPECT_EQ(countdown.state().trackTime(), 0);
}

TEST_F(CastTest, CardPackSkinByPackType) {
  EXPECT_EQ(game::cardPackSkin("rare"), "Rare");
  EXPECT_EQ(game::cardPackSkin("epic"), "Epic");
  EXPECT_EQ(game::cardPackSkin("common"), "Common");
  // A type without a skin of its own falls back to "Common".
  EXPECT_EQ(game::cardPackSkin("tutorial"), "Common");
  game::CardPack pack;
  pack.init();
  pack.open("epic");
  frames(1);
  EXPECT_EQ(imagePath(pack, "Pack"), "Packs/PackEpic.png");
  pack.open("tutorial");
  frames(1);
  EXPECT_EQ(skinName(pack), "Common");
  EXPECT_EQ(imagePath(pack, "Pack"), "Packs/PackCommon.png");
  EXPECT_EQ(current(pack), "Open");
  // Still 0 although a frame has passed since this open, and another since the one before: the
  // guard holds back the first step of a repeated open too.
  EXPECT_EQ(pack.state().trackTime(), 0);
}

TEST_F(CastTest, BallPackRunsAtHalfSpeedExceptWhenOpening) {
  game::BallPack pack;
  pack.init();
  EXPECT_EQ(current(pack), "Empty");
  pack.drop();
  frames(3);  // the first is guarded
  // Two of the three frames count, each at half speed: 2 * 0.5 / 30 = 0.033 s. After openSpecial
  // the same three frames give 2 / 30 = 0.067 s.
  EXPECT_NEAR(pack.state().trackTime(), 2 * 0.5 / 30, 1e-9);
  pack.openSpecial();
  frames(3);
  EXPECT_EQ(current(pack), "Open");
  EXPECT_NEAR(pack.state().trackTime(), 2.0 / 30, 1e-9);
  pack.drop();
  EXPECT_DOUBLE_EQ(pack.speedFactor(), 0.5);
}

TEST_F(CastTest, WatchAdSpinsWhenItsDropIsOver) {
  game::WatchAd button(0.5);
  button.init();
  frames(1);
  double start = app->now();
  button.drop();
  EXPECT_EQ(current(button), "Drop");
  until(start + button.duration("Drop") * 1000);
  EXPECT_EQ(current(button), "Idel");
  EXPECT_TRUE(button.state().loop());
  // The change to "Idel" is blended, so in the frame that makes it the old animation is still
  // mixing out.
  EXPECT_TRUE(button.state().isMixing());
}

// The tip panel opens its message pop-up many times a run: each init plays "animation" from
// its first frame, however long the figure was stopped.
TEST_F(CastTest, MessagePopUpStartsAtItsFirstFrameAtEveryInit) {
  game::BoosterMsg msg;
  // The second round is the one that matters: it follows 45 stopped frames, which would show up as
  // 1.5 s on the track if they were counted.
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open);
    msg.init();
    frames(1);
    EXPECT_EQ(msg.state().trackTime(), 0);
    frames(10);
    EXPECT_NEAR(msg.state().trackTime(), 10.0 / 30, 1e-9);
    msg.pause();
    frames(45);
  }
}

TEST_F(CastTest, ScreenActorsStartAndStopAsTheirCallersAsk) {
  game::Hand hand;
  hand.init();
  hand.tapLeft();
  EXPECT_EQ(current(hand), "Tap");
  EXPECT_TRUE(hand.state().loop());
  hand.pause();
  EXPECT_FALSE(hand.isRunning());

  game::BoosterMsg msg;
  msg.init();
  EXPECT_EQ(current(msg), "animation");
  // No frame has run since init, so the guard has not been used up yet.
  EXPECT_TRUE(msg.guardSet());

  game::Promotion wings(7);
  wings.init();
  EXPECT_EQ(wings.group().alpha(), 1);
  // No frame has run here either: init itself draws the first pose.
  EXPECT_GT(wings.group().numChildren(), 0u);
  frames(90);
  EXPECT_EQ(wings.group().alpha(), 1);  // it does not hide itself
  wings.pause();
  // For the wings pause hides the figure as well as stopping it.
  EXPECT_EQ(wings.group().alpha(), 0);
  EXPECT_TRUE(errors.empty());
}

}  // namespace
