// Ultra mode without a scene: the timeline of its timers from the entry, the pause of its exit
// timer, what leaving it does to the pools and the spree, the first run's end, the hue turn and
// the ultra sounds' channels over many paused ultra modes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runner/game_config.h"
#include "runner/obstacle_pool.h"
#include "runner/run_audio.h"
#include "tests/runner/ultra/ultra_fixture.h"

namespace {

using ultra_test::Fixture;

// The times at which the ultra ball's invert filter switched, and its last state.
struct Flicker {
  std::vector<double> toggles;
  bool last = false;
};
Flicker flickerOf(const ultra_test::View& view) {
  Flicker out;
  for (std::size_t i = 0; i < view.looks.size(); ++i) {
    if (view.looks[i].invert != out.last) out.toggles.push_back(view.lookTimes[i]);
    out.last = view.looks[i].invert;
  }
  return out;
}

TEST(UltraTimeline, EveryTimerRunsFromTheEntry) {
  Fixture f;
  f.startRun();
  f.state.gameStatus.level = 5;
  f.view.looks.clear();
  f.view.lookTimes.clear();
  f.ultra.enterUltraMode();
  const game::GameStatus& s = f.state.gameStatus;
  ASSERT_TRUE(s.isUltraMode);
  EXPECT_TRUE(f.ultra.look().darkShown);
  EXPECT_DOUBLE_EQ(f.ultra.look().darkAlpha, 1);
  EXPECT_TRUE(f.ultra.look().fullSpree);

  f.timers.advanceTo(49);
  EXPECT_EQ(s.level, 5);
  f.timers.advanceTo(50);
  EXPECT_EQ(s.level, 1);  // the fifth field goes back to the first

  f.timers.advanceTo(479);
  EXPECT_NEAR(f.ultra.look().glowAlpha, 0.75, 1e-9);
  f.timers.advanceTo(480);
  EXPECT_NEAR(f.ultra.look().glowAlpha, 0.8, 1e-9);

  f.timers.advanceTo(1999);
  EXPECT_NEAR(f.ultra.look().darkAlpha, 0.715, 1e-9);
  f.timers.advanceTo(2000);
  EXPECT_NEAR(f.ultra.look().darkAlpha, 0.7, 1e-9);

  f.timers.advanceTo(5999);
  EXPECT_TRUE(s.isUltraMode);
  EXPECT_NEAR(f.ultra.look().glowAlpha, 0.8, 1e-9);
  EXPECT_NEAR(f.ultra.look().darkAlpha, 0.7, 1e-9);
  f.timers.advanceTo(6000);
  EXPECT_FALSE(s.isUltraMode);
  EXPECT_FALSE(f.ultra.look().darkShown);
  EXPECT_FALSE(f.ultra.look().glowShown);
  EXPECT_FALSE(f.ultra.look().fullSpree);

  f.timers.advanceTo(9000);
  const Flicker flicker = flickerOf(f.view);
  ASSERT_EQ(flicker.toggles.size(), 20u);
  EXPECT_DOUBLE_EQ(flicker.toggles.front(), 5050);
  EXPECT_DOUBLE_EQ(flicker.toggles.back(), 6000);
  EXPECT_FALSE(flicker.last);  // the ball ends without a filter
  EXPECT_EQ(s.level, 1);       // one level per ultra mode
}

TEST(UltraTimeline, APauseHoldsTheExitAloneAndTheFlickerRunsOn) {
  Fixture f;
  f.startRun();
  f.view.looks.clear();
  f.view.lookTimes.clear();
  f.ultra.enterUltraMode();
  f.timers.advanceTo(2000);
  f.life.pauseGame(nullptr);
  ASSERT_TRUE(f.state.gameStatus.isGamePaused);
  f.timers.advanceTo(5000);
  f.life.resumeGame();
  f.timers.advanceTo(8999);
  EXPECT_TRUE(f.state.gameStatus.isUltraMode);
  f.timers.advanceTo(9000);
  EXPECT_FALSE(f.state.gameStatus.isUltraMode);
  const Flicker flicker = flickerOf(f.view);
  ASSERT_EQ(flicker.toggles.size(), 20u);
  EXPECT_DOUBLE_EQ(flicker.toggles.back(), 6000);
}

// A second entry while on leaves no exit timer of its own behind: a later ultra mode lasts
// its full six seconds.
TEST(UltraTimeline, AnEntryWhileOnDoesNothing) {
  Fixture f;
  f.startRun();
  f.ultra.enterUltraMode();
  f.timers.advanceTo(3000);
  f.ultra.enterUltraMode();
  f.timers.advanceTo(6000);
  EXPECT_FALSE(f.state.gameStatus.isUltraMode);
  f.timers.advanceTo(6500);
  f.ultra.enterUltraMode();
  f.timers.advanceTo(12499);
  EXPECT_TRUE(f.state.gameStatus.isUltraMode);
  f.timers.advanceTo(12500);
  EXPECT_FALSE(f.state.gameStatus.isUltraMode);
}

// The stop cancels the exit timer and leaves the look; the next run start takes it away.
TEST(UltraTimeline, AStopKeepsTheLookUntilTheNextRunStart) {
  Fixture f;
  f.hooks.record["gamesCount"] = 5;  // no continue to offer
  f.startRun();
  f.ultra.enterUltraMode();
  f.timers.advanceTo(1000);
  f.endRun();
  ASSERT_FALSE(f.state.gameStatus.isGameActive);
  EXPECT_EQ(f.view.handedOff.size(), 1u);
  f.timers.advanceTo(7000);
  EXPECT_TRUE(f.state.gameStatus.isUltraMode);
  EXPECT_TRUE(f.ultra.look().darkShown);
  EXPECT_EQ(f.ultra.exitTimer(), 0u);
  f.startRun();
  EXPECT_FALSE(f.state.gameStatus.isUltraMode);
  EXPECT_FALSE(f.ultra.look().darkShown);
  EXPECT_TRUE(f.state.gameStatus.isGameActive);
}

TEST(UltraEntry, ObstaclesTurnSensorsAndCoinsComeEveryMeter) {
  Fixture f;
  f.startRun();
  f.state.ob.score = 40;
  game::ObstacleSlot& goal = f.spawner.obstacles().slot(game::GOAL_INDEX);
  goal.alive = true;
  goal.sensor = false;
  f.ultra.enterUltraMode();
  EXPECT_TRUE(goal.sensor);
  EXPECT_DOUBLE_EQ(f.state.ob.nextCoinPos, 41);
  // Steps of the entry, in order.
  const std::vector<std::string> expected = {"startEmitters", "praiseVoice", "startUltraSounds",
                                             "showEffects"};
  std::vector<std::string> seen;
  for (const auto& v : f.view.verbs) {
    if (std::find(expected.begin(), expected.end(), v) != expected.end()) seen.push_back(v);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(f.hooks.saw("pauseMusic"));
}

TEST(UltraExit, PoolsSpreeAndCoinMark) {
  Fixture f;
  f.startRun();
  f.ultra.enterUltraMode();
  game::GameStatus& s = f.state.gameStatus;
  game::RunValues& ob = f.state.ob;
  ob.score = 40;
  s.kicksMulti = 9;
  ob.consecutivePerfects = 9;
  s.sreeCount = 12;
  ob.ultraCoinsCollected = 4;
  s.inEvent = game::EVENT_COIN;

  game::PickupSlot& ultraCoin = f.spawner.pickups().slot(6);
  ultraCoin = {.x = 300, .alive = true, .ultra = true};
  game::PickupSlot& plainCoin = f.spawner.pickups().slot(7);
  plainCoin = {.x = 320, .alive = true};
  game::ObstacleSlot& behind = f.spawner.obstacles().slot(game::DOG_INDEX);
  behind = {.x = game::BALL_X + 29, .alive = true, .sensor = true};
  game::ObstacleSlot& ahead = f.spawner.obstacles().slot(game::TALL_INDEX);
  ahead = {.x = game::BALL_X + 31, .alive = true, .sensor = true};

  f.view.verbs.clear();
  f.timers.advanceTo(6000);
  EXPECT_FALSE(s.isUltraMode);
  EXPECT_DOUBLE_EQ(ultraCoin.x, -100);
  EXPECT_FALSE(ultraCoin.ultra);
  EXPECT_DOUBLE_EQ(plainCoin.x, 320);
  EXPECT_FALSE(behind.sensor);
  EXPECT_TRUE(ahead.sensor);
  EXPECT_FALSE(f.spawner.obstacles().slot(game::GOAL_INDEX).sensor);
  EXPECT_EQ(s.inEvent, game::EVENT_NONE);
  // A normal gap, not the next meter of ultra mode.
  EXPECT_GE(ob.nextCoinPos, 45);
  EXPECT_EQ(s.kicksMulti, 9);
  EXPECT_EQ(ob.consecutivePerfects, 9);
  EXPECT_EQ(s.sreeCount, 0);
  EXPECT_EQ(ob.ultraCoinsCollected, 0);
  EXPECT_EQ(f.view.count("clearSpree"), 1);
  EXPECT_EQ(f.view.count("hideEffects"), 1);
  EXPECT_EQ(f.view.count("forgetUltraSounds"), 1);
  EXPECT_TRUE(f.hooks.saw("resumeMusic"));
}

// The very first run ends when its first ultra mode does, without a finish reason; the run
// start's own reset of ultra mode never ends it, and a veteran's run goes on.
TEST(UltraExit, OnlyTheFirstRunEndsWithItsUltraMode) {
  for (const int games : {0, 12}) {
    Fixture f;
    f.hooks.record["gamesCount"] = games;
    f.startRun();
    ASSERT_TRUE(f.state.gameStatus.isGameActive) << games;
    f.ultra.enterUltraMode();
    f.timers.advanceTo(6000);
    EXPECT_EQ(f.state.gameStatus.isGameActive, games != 0) << games;
    EXPECT_FALSE(f.state.gameStats.finishReason.has_value()) << games;
    EXPECT_EQ(f.view.handedOff.size(), games == 0 ? 1u : 0u) << games;
  }
}

TEST(UltraHue, TurnsTenDegreesAFrameForRgbGlowOnly) {
  Fixture f;
  f.startRun();
  EXPECT_FALSE(f.ultra.hueTurn("rgbGlow"));  // outside ultra mode
  f.ultra.enterUltraMode();
  EXPECT_FALSE(f.ultra.hueTurn("fireBall"));
  std::optional<double> hue;
  for (int i = 0; i < 37; ++i) hue = f.ultra.hueTurn("rgbGlow");
  ASSERT_TRUE(hue);
  EXPECT_DOUBLE_EQ(*hue, 10);  // 370 wraps
  f.timers.advanceTo(6000);
  f.ultra.enterUltraMode();
  EXPECT_DOUBLE_EQ(*f.ultra.hueTurn("rgbGlow"), 20);  // never reset
}

// A mixer of 32 channels: a looping or held play keeps its channel until stopped; a plain
// effect is over at once here.
class ChannelOut : public game::SoundOut {
 public:
  std::set<int> busy;
  eng::Sound loadSound(const std::string&) override { return {}; }
  eng::Sound loadStream(const std::string&) override { return {}; }
  int play(const eng::Sound&, const eng::PlayOptions& options) override {
    for (int c = 1; c <= 32; ++c) {
      if (busy.count(c)) continue;
      if (options.loops != 0 || options.onComplete) busy.insert(c);
      return c;
    }
    return 0;
  }
  void pause(int) override {}
  void resume(int) override {}
  void rewind(int) override {}
  void stop(int c) override { busy.erase(c); }
  bool isMute() override { return false; }
};

TEST(UltraSounds, TenPausedUltraModesLeakNoChannel) {
  struct AudioHooks : ultra_test::Hooks {
    using ultra_test::Hooks::Hooks;
    game::RunAudio* audio = nullptr;
    void pauseUltraSounds() override { audio->silenceUltraSounds(); }
  };
  struct AudioView : ultra_test::View {
    using ultra_test::View::View;
    game::RunAudio* audio = nullptr;
    void startUltraSounds() override { audio->startUltraSounds(); }
    void forgetUltraSounds() override { audio->forgetUltraSounds(); }
  };
  Fixture f;
  ChannelOut out;
  game::RunAudio audio(out, {});
  audio.create();
  const std::size_t music = out.busy.size();
  AudioHooks hooks(f);
  hooks.audio = &audio;
  AudioView view(f);
  view.audio = &audio;
  game::RunLifecycle life(f.state, f.world, f.context, hooks);
  game::UltraMode ultra(f.state, f.context, hooks, f.world, f.spawner, view);
  life.restartGame(run_test::RunFixture::inputs(&hooks.record, 9, 5, "Castle"));
  f.state.gameStatus.isStaticBall = false;
  for (int i = 0; i < 10; ++i) {
    ultra.enterUltraMode();
    EXPECT_EQ(out.busy.size(), music + 2);
    f.timers.advance(1000);
    life.pauseGame(nullptr);
    life.resumeGame();
    f.timers.advance(6000);
    ASSERT_FALSE(f.state.gameStatus.isUltraMode);
  }
  EXPECT_EQ(out.busy.size(), music);
}

}  // namespace
