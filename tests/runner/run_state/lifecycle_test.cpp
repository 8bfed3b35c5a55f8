// The run's lifecycle without a scene: run starts and what they read of the record, pause and
// the resume countdown, suspend, the back key's answer, the coins a pause-screen exit banks, the
// stop, and the run segments that keep an earlier run's timers off the next one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "runner/game_config.h"
#include "tests/runner/run_state/run_fixture.h"

namespace {

using nlohmann::json;
using run_test::RunFixture;

// The top speed is the skin's speed plus 4: 6 gives 10 and 9 gives 13. A top speed above 11 raises
// the start speed from 7 to 8, and it then stays at 8 for later runs of the launch.
TEST(RunStart, SpeedsFollowTheSkinAndTheQuickStartLastsTheLaunch) {
  RunFixture f;
  struct Case {
    int skinSpeed;
    double max, start;
  };
  // One launch: a slow skin, a fast one, the slow one again.
  for (const Case& c : {Case{6, 10, 7}, Case{9, 13, 8}, Case{6, 10, 8}}) {
    json record = {{"gamesCount", 5}};
    f.start(&record, c.skinSpeed);
    EXPECT_EQ(game::MAX_SPEED, c.max) << c.skinSpeed;
    EXPECT_EQ(game::START_SPEED, c.start) << c.skinSpeed;
    EXPECT_EQ(f.state.gameStatus.speed, c.start) << c.skinSpeed;
  }
  // A new launch with a skin of speed 7: top speed 11 is not above 11.
  RunFixture next;
  json record = {{"gamesCount", 5}};
  next.start(&record, 7);
  EXPECT_EQ(game::MAX_SPEED, 11);
  // The start speed was left at 8 by the first fixture, so 7 here also relies on a new fixture
  // putting it back. Without that, the result would depend on which runs came before.
  EXPECT_EQ(next.state.gameStatus.speed, 7);
}

TEST(RunStart, GoalsAllowedBySkinShoot) {
  EXPECT_EQ(game::goalsAllowed(9), 3);
  EXPECT_EQ(game::goalsAllowed(8), 2);
  EXPECT_EQ(game::goalsAllowed(7), 2);
  EXPECT_EQ(game::goalsAllowed(6), 1);
  RunFixture f;
  json record = json::object();
  // The third argument is the skin's shoot value, so 9 allows three goals. Despite its name,
  // isGoalExists holds that number and not a yes or no.
  f.start(&record, 9, 9);
  EXPECT_EQ(f.state.ob.isGoalExists, 3);
}

TEST(RunStart, GamesCountAndHighScoreSetTheGuidanceFlags) {
  struct Case {
    int games;
    double high;
    bool cardsShowed;
    bool forceSwap, newbieHelp, canContinue, tipReset, notice, welcome;
  };
  // The rows sit on both sides of each limit. Forced swaps hold at 0 and 2 games and are gone at
  // 3. At 20 games a high score of 2999 resets the tip and 3000 does not, and the same pair of
  // scores decides newbieHelp at 2 games.
  const Case cases[] = {
      {0, 0, true, true, false, false, true, false, true},
      {2, 2999, true, true, true, false, false, false, false},
      {2, 3000, true, true, false, false, false, false, false},
      {3, 0, false, false, false, false, false, true, false},
      {9, 2999, true, false, true, false, false, false, false},
      {11, 0, true, false, false, true, false, false, false},
      {20, 2999, true, false, false, true, true, false, false},
      {20, 3000, true, false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    RunFixture f;
    // The tip starts as shown, so a reset can be seen as true turning to false in the caller's
    // record, which the start changes in place.
    json record = {{"gamesCount", c.games}, {"highScore", c.high}, {"tipCircleShown", true}};
    // When the cards have not been shown the key is absent, not false, so a start has to cope with
    // a record that lacks it.
    if (c.cardsShowed) record["collectCardsShowed"] = true;
    f.start(&record);
    const game::GameStatus& s = f.state.gameStatus;
    const std::string at = "G " + std::to_string(c.games) + " H " + std::to_string(c.high);
    EXPECT_EQ(s.forceSwap, c.forceSwap) << at;
    // The marker over the ball goes with forceSwap: each row expects both or neither.
    EXPECT_EQ(f.hooks.saw("showBallOverMarker"), c.forceSwap) << at;
    EXPECT_EQ(s.newbieHelp, c.newbieHelp) << at;
    EXPECT_EQ(s.canContinue, c.canContinue) << at;
    EXPECT_EQ(record["tipCircleShown"] == false, c.tipReset) << at;
    EXPECT_EQ(f.hooks.saw("showCollectCardsNotice"), c.notice) << at;
    EXPECT_EQ(f.hooks.saw("showWelcomeDialog"), c.welcome) << at;
    EXPECT_EQ(f.hooks.saw("spawnMarksFirstRun"), c.games == 0) << at;
    // The only event these tests know from a start is the one for a missing record, so with a
    // record the list stays empty.
    EXPECT_TRUE(f.hooks.events.empty()) << at;
  }
}

TEST(RunStart, ACanContinueOfAnEarlierRunIsNotCleared) {
  RunFixture f;
  json veteran = {{"gamesCount", 11}};
  f.start(&veteran);
  ASSERT_TRUE(f.state.gameStatus.canContinue);
  json record = {{"gamesCount", 4}};
  f.start(&record);
  // Four games would not set the flag on their own, since nine do not in the table above. It is
  // true only because a start sets it and does not clear it, unlike the flags in the next test.
  EXPECT_TRUE(f.state.gameStatus.canContinue);
}

// The run's own flags do not carry into the next run of one launch: a newcomer's forced leg
// swaps and help, or an ultra kick made late in the run, would meet a veteran's next run.
TEST(RunStart, ASecondStartClearsTheFirstRunsFlags) {
  RunFixture f;
  json newcomer = {{"gamesCount", 2}, {"highScore", 0}};
  f.start(&newcomer);
  // A reference into the state, so the checks after the second start read what that start left,
  // not a copy from the first.
  game::GameStatus& s = f.state.gameStatus;
  ASSERT_TRUE(s.forceSwap);
  ASSERT_TRUE(s.newbieHelp);
  // Set by hand, as a kick would do it during play. The two flags above come from the start
  // itself.
  s.isUltraKick = true;
  json veteran = {{"gamesCount", 5}, {"highScore", 0}};
  f.start(&veteran);
  EXPECT_FALSE(s.forceSwap);
  EXPECT_FALSE(s.newbieHelp);
  EXPECT_FALSE(s.isUltraKick);
}

TEST(RunStart, WithoutARecordOnlyTheEventIsSent) {
  RunFixture f;
  // A null record is a permitted start: the steps that depend on the record are skipped, but the
  // run still becomes active.
  f.start(nullptr);
  EXPECT_EQ(f.hooks.events, std::vector<std::string>{"restartGame without gameData"});
  for (const char* step : {"showWelcomeDialog", "showBallOverMarker", "showCollectCardsNotice"}) {
    EXPECT_FALSE(f.hooks.saw(step)) << step;
  }
  EXPECT_FALSE(f.state.gameStatus.forceSwap);
  EXPECT_TRUE(f.state.gameStatus.isGameActive);
}

TEST(RunStart, ResetsTheRunAndEndsActiveWithTheLoop) {
  RunFixture f;
  // Every field set from here to the draws is given a value that a fresh run does not have, so a
  // reset that is left out shows up as the old number.
  game::RunState& st = f.state;
  st.gameStatus.newScore = 55;
  st.gameStatus.kicksMulti = 3;
  st.gameStatus.sreeCount = 5;
  st.gameStatus.chaserLocation = 30;
  st.gameStatus.isGamePaused = true;
  st.gameStatus.sombreroCount = 4;
  st.gameStatus.goalInARow = 2;
  st.ob.score = 77;
  st.gameStats.coins = 12;
  st.ob.refereeSpeed = 7;
  st.ob.touchIDs = {1, 2};
  // Fixing the draws makes the stages exact, 120 and 200 below; otherwise they would change with
  // the random source.
  f.draws = {40, 10};  // the two stage draws
  json record = {{"gamesCount", 5}};
  f.start(&record, 9, 5, "Desert");
  EXPECT_EQ(st.gameStatus.newScore, 0);
  EXPECT_EQ(st.gameStatus.kicksMulti, 0);
  EXPECT_EQ(st.gameStatus.sreeCount, 0);
  EXPECT_EQ(st.gameStatus.chaserLocation, -50);
  EXPECT_FALSE(st.gameStatus.isGamePaused);
  // A run starts held: the ball stands still and jumps are barred until the release.
  EXPECT_TRUE(st.gameStatus.isStaticBall);
  EXPECT_TRUE(st.gameStatus.preventJump);
  EXPECT_EQ(st.gameStatus.level, 4);
  EXPECT_EQ(st.gameStatus.firstStage, 120);
  EXPECT_EQ(st.gameStatus.secondStage, 200);
  EXPECT_EQ(st.ob.score, 0);
  EXPECT_EQ(st.gameStats.coins, 0);
  EXPECT_EQ(st.ob.refereeSpeed, game::REFEREE_START_SPEED);
  EXPECT_TRUE(st.ob.touchIDs.empty());
  // What lives across runs.
  EXPECT_EQ(st.gameStatus.sombreroCount, 4);
  EXPECT_EQ(st.gameStatus.goalInARow, 2);
  // The ultra reset runs while no run is in play; the run is active only with the loop.
  const auto& h = f.hooks;
  // The checks compare first positions in the call list, so they pin the order of these steps and
  // still allow others between them.
  EXPECT_LT(h.indexOf("startGameTracking"), h.indexOf("startActors"));
  EXPECT_LT(h.indexOf("startActors"), h.indexOf("exitUltraMode"));
  EXPECT_LT(h.indexOf("exitUltraMode"), h.indexOf("setCoinsCount"));
  // Joining the loop has to be the last step. Registered earlier, an update could run on a state
  // that is only partly reset.
  EXPECT_EQ(h.calls.back(), "registerUpdate");
  EXPECT_TRUE(st.gameStatus.isGameActive);
}

TEST(RunStart, AShowPlaysTheStarterVoiceAReplayDoesNot) {
  RunFixture f;
  json record = {{"gamesCount", 5}};
  // show goes through a whole run start as well, adding the voices around it. That is why
  // registerUpdate reaches two below while the voice calls stay at one.
  f.show(&record);
  EXPECT_EQ(f.hooks.count("loadSkinVoices"), 1);
  EXPECT_EQ(f.hooks.count("playStarterVoice"), 1);
  EXPECT_LT(f.hooks.indexOf("playStarterVoice"), f.hooks.indexOf("registerUpdate"));
  f.start(&record);  // the game-over overlay's Play
  EXPECT_EQ(f.hooks.count("playStarterVoice"), 1);
  EXPECT_EQ(f.hooks.count("registerUpdate"), 2);
}

// The index becomes the run's level: Desert gives the 4 seen in the reset test. Four field names
// take 2 to 5, and Stadium takes 1.
TEST(RunStart, FieldLevels) {
  EXPECT_EQ(game::getSelectedFieldIndex("Glacier"), 2);
  EXPECT_EQ(game::getSelectedFieldIndex("Castle"), 3);
  EXPECT_EQ(game::getSelectedFieldIndex("Desert"), 4);
  EXPECT_EQ(game::getSelectedFieldIndex("EagleField"), 5);
  EXPECT_EQ(game::getSelectedFieldIndex("Stadium"), 1);
  EXPECT_EQ(game::getSelectedFieldIndex(""), 1);
}

TEST(Pause, PausesInOrderAndTheCountdownResumes) {
  RunFixture f;
  json record = {{"gamesCount", 5}};
  f.show(&record);
  f.release();
  // Drops the calls of the start, so the list below holds the pause alone and can be compared
  // whole.
  f.hooks.calls.clear();
  // A null event stands for a pause that no touch asked for. On a running game it pauses at once.
  EXPECT_FALSE(f.life.pauseGame(nullptr));
  EXPECT_TRUE(f.state.gameStatus.isGamePaused);
  const std::vector<std::string> pause = {"showPauseScreen", "unregisterUpdate", "pauseWorld",
                                          "pauseMusic",      "endSwing",         "pauseUltraTimer",
                                          "pauseUltraSounds"};
  EXPECT_EQ(f.hooks.calls, pause);

  // A touch that has not ended does nothing; an ended one starts the countdown.
  f.hooks.calls.clear();
  // The game is already paused here, so a touch now means resume. Only its end counts; otherwise
  // one press would be answered at both its start and its end.
  eng::TouchEvent began{.phase = eng::TouchPhase::Began};
  f.life.pauseGame(&began);
  EXPECT_TRUE(f.hooks.calls.empty());
  eng::TouchEvent ended{.phase = eng::TouchPhase::Ended};
  f.life.pauseGame(&ended);
  EXPECT_EQ(f.hooks.calls, (std::vector<std::string>{"playResumeCountdown", "hidePauseControls"}));
  // The run stays paused through the whole countdown of 3000 ms: at 2999 nothing has resumed, and
  // one more millisecond resumes it.
  f.advance(2999);
  EXPECT_TRUE(f.state.gameStatus.isGamePaused);
  f.advance(1);
  EXPECT_FALSE(f.state.gameStatus.isGamePaused);
  // The calls were cleared after the pause, so this counts the resume's registration and not the
  // one from the start.
  EXPECT_EQ(f.hooks.count("registerUpdate"), 1);
  EXPECT_EQ(f.hooks.count("resumeMusic"), 1);
  EXPECT_EQ(f.hooks.count("showPauseButton"), 1);
}

TEST(Pause, MutedShowsTheUnmuteButtonAndResumesWithoutMusic) {
  RunFixture f;
  json record = json::object();
  f.show(&record);
  f.hooks.mute = true;
  f.life.pauseGame(nullptr);
  EXPECT_TRUE(f.hooks.saw("showPauseScreenMuted"));
  // Called directly, so the resume happens without the countdown and no time has to pass.
  f.life.resumeGame();
  EXPECT_FALSE(f.hooks.saw("resumeMusic"));
}

TEST(Pause, AFrozenBallOrAnEndedRunIsNotPaused) {
  RunFixture f;
  json record = json::object();
  f.show(&record);
  f.state.gameStatus.speed = 0;
  f.life.pauseGame(nullptr);
  EXPECT_FALSE(f.state.gameStatus.isGamePaused);
  // The speed is put back so that the second refusal can come only from the ended run, not from
  // the frozen ball.
  f.state.gameStatus.speed = 7;
  f.life.stopGameElements();
  f.life.pauseGame(nullptr);
  EXPECT_FALSE(f.state.gameStatus.isGamePaused);
}

TEST(Pause, SuspendPausesAHeldRunButNeverStartsTheCountdown) {
  RunFixture f;
  json record = json::object();
  f.show(&record);
  // The ball has not been released: a suspend pauses a run that is still held at its start.
  f.life.onSuspend();
  EXPECT_TRUE(f.state.gameStatus.isGamePaused);
  // A second pauseGame with a null event would start the countdown, so a suspend cannot simply
  // pass through to it on a paused run. If it did, the game would resume on its own while
  // suspended.
  f.life.onSuspend();
  EXPECT_FALSE(f.hooks.saw("playResumeCountdown"));
}

TEST(BackKey, AnswersByTheRunsState) {
  struct Case {
    const char* state;
    std::function<void(RunFixture&)> setUp;
    bool answer;
    bool pausedAfter;
  };
  // The answer and the pause are separate results. Running answers true and pauses; frozen also
  // answers true but stays unpaused, as speed 0 bars a pause. Held, paused, countdown and ending
  // all answer false and leave the pause flag as it was.
  const Case cases[] = {
      {"held", [](RunFixture&) {}, false, false},
      {"running",
       [](RunFixture& f) {
         f.release();
         f.state.gameStats.bounces = 1;
       },
       true, true},
      {"frozen",
       [](RunFixture& f) {
         f.state.gameStats.bounces = 3;
         f.state.gameStatus.speed = 0;
       },
       true, false},
      {"paused",
       [](RunFixture& f) {
         f.state.gameStats.bounces = 3;
         f.life.pauseGame(nullptr);
       },
       false, true},
      {"countdown",
       [](RunFixture& f) {
         f.state.gameStats.bounces = 3;
         f.life.pauseGame(nullptr);
         // The second call on a paused run starts the countdown. The flag stays set until it ends,
         // so the back key finds the run still paused.
         f.life.pauseGame(nullptr);
       },
       false, true},
      {"ending",
       [](RunFixture& f) {
         f.state.gameStats.bounces = 3;
         f.state.gameStatus.isGameActive = false;
       },
       false, false},
  };
  for (const Case& c : cases) {
    RunFixture f;
    json record = {{"coins", 250}};
    f.show(&record);
    f.state.gameStats.coins = 12;
    // Has to come after show, whose run start would wipe the bounces, speed and flags that the
    // case sets.
    c.setUp(f);
    EXPECT_EQ(f.life.outerPauseGame(), c.answer) << c.state;
    EXPECT_EQ(f.state.gameStatus.isGamePaused, c.pausedAfter) << c.state;
    // The back key never banks.
    EXPECT_EQ(record["coins"], 250) << c.state;
  }
}

TEST(GoBack, BanksTheRunsCoinsOncePerRun) {
  RunFixture f;
  json record = {{"coins", 250}, {"gamesCount", 4}};
  f.show(&record);
  f.state.gameStats.coins = 12;
  // The first call adds the run's 12 coins to 250 and answers true. The second answers false and
  // adds nothing, so the record holds 262 and not 274.
  EXPECT_TRUE(f.life.bankRunCoins(&record));
  EXPECT_FALSE(f.life.bankRunCoins(&record));
  EXPECT_EQ(record["coins"], 262);
  // Banking touches the coins alone; leaving a run this way does not count it as a game.
  EXPECT_EQ(record["gamesCount"], 4);
  // The next run banks its own coins.
  f.life.hideWill();
  // The new run start makes banking possible again: its 5 coins go on top of 262 and give 267.
  f.show(&record);
  f.state.gameStats.coins = 5;
  EXPECT_TRUE(f.life.bankRunCoins(&record));
  EXPECT_EQ(record["coins"], 267);
  EXPECT_FALSE(f.life.bankRunCoins(nullptr));
}

TEST(Stop, WritesPointsAndMetresWholeAndLeavesTheLoop) {
  RunFixture f;
  json record = json::object();
  f.show(&record);
  f.state.gameStatus.newScore = 37.5;
  f.state.ob.score = 41;
  f.hooks.calls.clear();
  f.life.stopGameElements();
  EXPECT_FALSE(f.state.gameStatus.isGameActive);
  // The score can hold halves, and the record takes it rounded: 37.5 becomes 38. Cutting it off
  // would give 37.
  EXPECT_EQ(f.state.gameStats.gameScore, 38);
  EXPECT_EQ(f.state.gameStats.meters, 41);
  EXPECT_EQ(f.hooks.calls,
            (std::vector<std::string>{"setCoinsCount", "unregisterUpdate", "stopElements"}));
}

TEST(Hide, StopsOnlyARunInPlay) {
  RunFixture f;
  json record = json::object();
  f.show(&record);
  const auto segment = f.state.segment.number();
  f.life.hideWill();
  EXPECT_TRUE(f.hooks.saw("stopElements"));
  // Hiding also moves on to a new segment, and that is what cuts off timers the run has left
  // behind.
  EXPECT_NE(f.state.segment.number(), segment);
  f.hooks.calls.clear();
  const auto after = f.state.segment.number();
  // The run is already stopped, so a second hide does nothing, not even move the segment.
  f.life.hideWill();
  EXPECT_FALSE(f.hooks.saw("stopElements"));
  EXPECT_EQ(f.state.segment.number(), after);
}

TEST(Segments, ACountdownLeftBehindNeverResumes) {
  RunFixture f;
  json record = json::object();
  f.show(&record);
  f.life.pauseGame(nullptr);
  f.life.pauseGame(nullptr);  // the countdown starts
  f.life.hideWill();          // the back key went to the menu meanwhile
  f.hooks.calls.clear();
  // Well beyond the 3000 ms countdown, so its callback has come due and been dropped because the
  // segment has changed.
  f.advance(5000);
  EXPECT_FALSE(f.hooks.saw("registerUpdate"));
  EXPECT_FALSE(f.hooks.saw("resumeWorld"));
}

TEST(Segments, ACountdownOfAnEarlierRunLeavesTheNewRunAlone) {
  RunFixture f;
  json record = json::object();
  f.show(&record);
  f.life.pauseGame(nullptr);
  f.life.pauseGame(nullptr);
  f.start(&record);  // a new run before the countdown ends
  // One call only, so this pause has no countdown of its own. If the run resumes during the 5000
  // ms below, the earlier run's countdown did it.
  f.life.pauseGame(nullptr);
  // Checked first because the start cleared the earlier pause. Without a pause in the new run the
  // last check would tell nothing about the timer.
  ASSERT_TRUE(f.state.gameStatus.isGamePaused);
  f.advance(5000);
  EXPECT_TRUE(f.state.gameStatus.isGamePaused);
}

// The three callbacks add 1, 10 and 100, so a wrong total shows which one ran: 11 would mean the
// stale one and 101 the orphan.
TEST(RunSegment, GuardRunsOnlyWithinItsSegment) {
  game::RunSegment segment;
  int ran = 0;
  auto kept = segment.guard([&] { ++ran; });
  kept();
  auto stale = segment.guard([&] { ran += 10; });
  segment.next();
  stale();
  EXPECT_EQ(ran, 1);
  std::function<void()> orphan;
  {
    game::RunSegment gone;
    // This callback outlives the segment that made it. It must find out that the segment is gone
    // without reading the destroyed object, and then do nothing.
    orphan = gone.guard([&] { ran += 100; });
  }
  orphan();
  EXPECT_EQ(ran, 1);
}

// A field without a value is left out of the record altogether, not written as null or false, so a
// reader can tell "not set" from a real value. Coins are no such field: they are written even at
// 0.
TEST(GameStats, RecordLeavesAbsentFieldsOut) {
  game::GameStats stats;
  json j = stats.toJson();
  EXPECT_FALSE(j.contains("finishReason"));
  EXPECT_FALSE(j.contains("letterZ"));
  EXPECT_EQ(j["coins"], 0);
  stats.finishReason = "catchedBYVelka";
  stats.letterN = true;
  // The record is built anew because toJson gives a snapshot; the earlier j does not follow
  // changes to stats.
  j = stats.toJson();
  EXPECT_EQ(j["finishReason"], "catchedBYVelka");
  EXPECT_EQ(j["letterN"], true);
  EXPECT_FALSE(j.contains("letterO"));
}

}  // namespace
