// The runner's HUD, pause screen, sounds and first-run guidance in the whole game booted
// headless: the HUD of a held run, pause and resume through the pause button and the pause
// screen with the mute switch and the music, the slide-on touch, the exit to the menu, the
// first run's welcome dialog from a fresh data folder, and captures in four languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "engine/audio/audio.h"
#include "engine/platform/system_ui.h"
#include "engine/scene/scene_manager.h"
#include "runner/game.h"
#include "runner/hud.h"
#include "tests/support/run_game.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::prepareVeteran;
using testing_support::RunLaunch;

// The run released by its first kick, as the kick shows it: the pause button comes.
void firstKick(RunLaunch& run) {
  run.kicked();
  run.scene->hud().hideKickToStart();
  run.scene->hud().showPauseButton();
}

// The countdown of a resume has played.
constexpr int kCountdownFrames = 150;

TEST(RunnerHudScenario, AHeldRunShowsItsHudAndTheRecordsCoins) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  eng::ScriptDriver& d = run.launch.driver();
  game::Hud& hud = run.scene->hud();
  EXPECT_EQ(d.textOf("gameCoins"), "250");
  EXPECT_EQ(d.textOf("gamePoints"), "0");
  EXPECT_EQ(d.textOf("gameMultiplier"), "x1");
  EXPECT_EQ(hud.scoreBg->alpha(), 1);
  EXPECT_EQ(hud.kickToStart->alpha(), 1);
  EXPECT_EQ(hud.pauseButton->alpha(), 0);
  EXPECT_EQ(hud.pauseScreen->alpha(), 0);
  EXPECT_EQ(hud.letters[0]->tint(), eng::Color::rgb255(102, 102, 102));
  // The pause button is hidden until the first kick: a tap there pauses nothing.
  EXPECT_FALSE(d.tapName("gamePause"));
  // The music of the run: one of the three tracks, playing.
  auto& audio = run.launch.app().service<eng::Audio>();
  const int active = run.scene->audio().activeMusic();
  ASSERT_NE(active, 0);
  EXPECT_TRUE(audio.isPlaying(active));
  EXPECT_FALSE(audio.isPaused(active));

  // The run's coins join the counter ("250   +12"); once banked, the balance alone.
  run.state().gameStats.coins = 12;
  run.scene->lifecycle().stopGameElements();
  EXPECT_EQ(d.textOf("gameCoins"), "250   +12");
  game::commonData().gameData["coins"] = 262;
  run.scene->outerRefreshCoins();
  EXPECT_EQ(d.textOf("gameCoins"), "262");
  EXPECT_TRUE(audio.isPaused(active));  // the stop of the run paused the music
}

TEST(RunnerHudScenario, PauseMuteAndResumeThroughThePauseScreen) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  eng::ScriptDriver& d = run.launch.driver();
  game::Hud& hud = run.scene->hud();
  auto& audio = run.launch.app().service<eng::Audio>();
  const game::GameStatus& s = run.state().gameStatus;
  firstKick(run);
  const int music = run.scene->audio().activeMusic();
  ASSERT_NE(music, 0);

  ASSERT_TRUE(d.tapName("gamePause"));
  run.launch.frames(3);
  ASSERT_TRUE(s.isGamePaused);
  EXPECT_EQ(hud.pauseScreen->alpha(), 1);
  EXPECT_EQ(hud.muteButton->alpha(), 1);
  EXPECT_EQ(hud.unmuteButton->alpha(), 0);
  EXPECT_TRUE(audio.isPaused(music));

  // Muted on the pause screen: the run goes on without music.
  ASSERT_TRUE(d.tapName("gameMute"));
  run.launch.frames(3);
  EXPECT_TRUE(game::commonData().isMute);
  EXPECT_EQ(hud.unmuteButton->alpha(), 1);
  ASSERT_TRUE(d.tapName("gamePauseResume"));
  run.launch.frames(3);
  EXPECT_EQ(hud.pauseScreen->alpha(), 0);  // hidden for the countdown
  EXPECT_EQ(hud.pauseButton->alpha(), 0);
  EXPECT_TRUE(s.isGamePaused);
  run.launch.frames(kCountdownFrames);
  EXPECT_FALSE(s.isGamePaused);
  EXPECT_EQ(hud.pauseButton->alpha(), 1);
  EXPECT_TRUE(audio.isPaused(music));

  // Unmuted at a later pause, the track comes back after the countdown.
  ASSERT_TRUE(d.tapName("gamePause"));
  run.launch.frames(3);
  ASSERT_TRUE(s.isGamePaused);
  EXPECT_EQ(hud.muteButton->alpha(), 0);
  EXPECT_EQ(hud.unmuteButton->alpha(), 1);
  ASSERT_TRUE(d.tapName("gameUnmute"));
  run.launch.frames(3);
  EXPECT_FALSE(game::commonData().isMute);
  // The pause button resumes too.
  ASSERT_TRUE(d.tapName("gamePause"));
  run.launch.frames(3 + kCountdownFrames);
  EXPECT_FALSE(s.isGamePaused);
  EXPECT_FALSE(audio.isPaused(music));
  EXPECT_EQ(run.scene->audio().activeMusic(), music);
}

TEST(RunnerHudScenario, AKickTouchSlidOntoThePauseButtonPausesNothing) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  firstKick(run);
  eng::ScriptDriver& d = run.launch.driver();
  const auto button = run.scene->hud().pauseButton;
  const double x = button->x(), y = button->y();
  d.down(1, x, 200);
  run.launch.frames(1);
  run.state().ob.touchIDs = {1};  // as the kick touch handler keeps it
  d.move(1, x, y);
  run.launch.frames(1);
  d.up(1, x, y);
  run.launch.frames(2);
  EXPECT_FALSE(run.state().gameStatus.isGamePaused);
  EXPECT_TRUE(run.state().ob.touchIDs.empty());
  EXPECT_TRUE(run.scene->isUpdateRegistered());
}

TEST(RunnerHudScenario, ThePauseScreensExitGoesToTheMenuWithTheCoinsBanked) {
  testing_support::TempDir dir;
  prepareVeteran(dir.path());
  {
    RunLaunch run(dir.path());
    ASSERT_EQ(run.current(), "game");
    firstKick(run);
    run.state().gameStats.coins = 7;
    ASSERT_TRUE(run.launch.driver().tapName("gamePause"));
    run.launch.frames(3);
    ASSERT_TRUE(run.launch.driver().tapName("gamePauseExit"));
    run.launch.frames(5);
    EXPECT_EQ(run.current(), "menu");
  }
  EXPECT_EQ(testing_support::savedRecord(dir.path()).value("coins", 0.0), 257);
}

using testing_support::FirstRun;

TEST(RunnerHudScenario, TheFirstRunOpensWithTheWelcomeAndIAcceptLetsItStart) {
  testing_support::TempDir dir;
  FirstRun run(dir.path());
  ASSERT_EQ(run.current(), "game");
  ASSERT_NE(run.scene, nullptr);
  eng::ScriptDriver& d = run.launch.driver();
  const game::GameStatus& s = run.scene->runState().gameStatus;
  EXPECT_TRUE(s.forceSwap);
  EXPECT_TRUE(run.scene->guidance().isFirstRun());
  run.launch.frames(80);  // 2666 ms: the OK has come
  auto panel = d.find("gameTipPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->alpha(), 1);
  EXPECT_EQ(d.textOf("gameTipBody"), game::kWelcomeBody);
  ASSERT_NE(d.find("gameTermsLink"), nullptr);
  ASSERT_NE(d.find("gameWelcomeQuit"), nullptr);
  ASSERT_NE(d.find("boosterButton"), nullptr);
  // The dim swallows the touches beneath.
  d.tap(100, 250);
  run.launch.frames(2);
  EXPECT_TRUE(s.isStaticBall);

  // The terms link opens the page in the browser.
  ASSERT_TRUE(d.tapName("gameTermsLink"));
  run.launch.frames(2);
  const auto& links = run.launch.app().service<eng::SystemUi>().openedLinks();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].rfind("https://", 0), 0u);

  // The quit alert's NO keeps the game.
  ASSERT_TRUE(d.tapName("gameWelcomeQuit"));
  run.launch.frames(2);
  ASSERT_TRUE(d.tapName("nativeAlertButton2"));
  run.launch.frames(3);
  EXPECT_FALSE(run.launch.app().isExiting());

  ASSERT_TRUE(d.tapName("boosterButton"));
  run.launch.frames(2);
  EXPECT_EQ(panel->alpha(), 0);
  EXPECT_FALSE(s.isConfirmationRequired);
  EXPECT_TRUE(run.scene->guidance().handShown(game::Side::Left));
  EXPECT_FALSE(run.scene->guidance().handShown(game::Side::Right));
}

TEST(RunnerHudScenario, ASuspendUnderTheWelcomeResumesAtOkAndYesLeavesTheApp) {
  testing_support::TempDir dir;
  FirstRun run(dir.path());
  ASSERT_EQ(run.current(), "game");
  eng::ScriptDriver& d = run.launch.driver();
  const game::GameStatus& s = run.scene->runState().gameStatus;
  d.suspend();
  run.launch.frames(80);
  ASSERT_TRUE(s.isGamePaused);
  ASSERT_TRUE(d.tapName("boosterButton"));
  run.launch.frames(2);
  // No countdown: the run goes on at once, the pause screen gone with the panel.
  EXPECT_FALSE(s.isGamePaused);
  EXPECT_EQ(run.scene->hud().pauseScreen->alpha(), 0);
  EXPECT_TRUE(run.scene->isUpdateRegistered());

  // The next run's welcome: its quit alert's YES leaves the app.
  run.scene->outerRestartGame();
  run.launch.frames(80);
  ASSERT_TRUE(d.tapName("gameWelcomeQuit"));
  run.launch.frames(2);
  ASSERT_TRUE(d.tapName("nativeAlertButton1"));
  run.launch.frames(3);
  EXPECT_TRUE(run.launch.app().isExiting());
}

TEST(RunnerHudScenario, AFirstRunLeftThroughThePauseScreenWelcomesAgainWithItsFlagsSaved) {
  testing_support::TempDir dir;
  {
    FirstRun run(dir.path());
    ASSERT_EQ(run.current(), "game");
    run.launch.frames(80);
    ASSERT_TRUE(run.launch.driver().tapName("boosterButton"));
    run.launch.frames(2);
    // A kick-over lesson in that run sets its flag.
    game::GameStatus& s = run.scene->runState().gameStatus;
    s.isStaticBall = false;
    ASSERT_TRUE(run.scene->guidance().onKid(game::commonData().gameData, 280));
    run.launch.frames(80);
    ASSERT_TRUE(run.launch.driver().tapName("boosterButton"));
    run.launch.frames(2);
    s.speed = 6;  // the kick that starts the world again
    run.launch.driver().suspend();
    run.launch.frames(2);
    ASSERT_TRUE(s.isGamePaused);
    ASSERT_TRUE(run.launch.driver().tapName("gamePauseExit"));
    run.launch.frames(5);
    ASSERT_EQ(run.current(), "menu");
    // The next Play shows the welcome again.
    ASSERT_TRUE(run.launch.driver().tapName("menuPlay"));
    run.launch.frames(90);
    ASSERT_EQ(run.current(), "game");
    EXPECT_EQ(run.launch.driver().find("gameTipPanel")->alpha(), 1);
    EXPECT_EQ(run.launch.driver().textOf("gameTipBody"), game::kWelcomeBody);
  }
  const json saved = testing_support::savedRecord(dir.path());
  EXPECT_EQ(saved.value("gamesCount", -1.0), 0);
  EXPECT_TRUE(saved.value("kickOverShowed", false));
}

TEST(RunnerHudScenario, CapturesOfTheHudThePauseScreenAndATipInFourLanguages) {
  const fs::path out = fs::current_path() / "captures";
  fs::create_directories(out);
  for (const char* language : {"en", "de", "ru", "ar"}) {
    testing_support::TempDir dir;
    prepareVeteran(dir.path(), {{"language", language}});
    const std::string tag = std::string("_") + language + ".png";
    const fs::path hud = out / ("runner_hud" + tag), paused = out / ("runner_pause" + tag),
                   tip = out / ("runner_tip" + tag);
    for (const auto& f : {hud, paused, tip}) fs::remove(f);
    RunLaunch run(dir.path(), "2800 capture " + hud.string() + "\n2900 tapname gamePause\n" +
                                  "3100 capture " + paused.string() + "\n");
    ASSERT_EQ(run.current(), "game") << language;
    firstKick(run);
    run.state().gameStats.coins = 12;
    run.state().gameStatus.newScore = 1250;
    run.scene->hud().showPoints(1250);
    run.scene->hud().spreeUnits[0]->setAlpha(1);
    run.scene->hud().spreeUnits[1]->setAlpha(1);
    run.scene->hud().setCoins(game::coinsText(250, 12));
    run.launch.frames(20);
    EXPECT_TRUE(run.state().gameStatus.isGamePaused) << language;
    // The timing tip over a fresh pause.
    run.launch.driver().tapName("gamePause");
    run.launch.frames(3 + kCountdownFrames);
    game::commonData().gameData["tipCircleShown"] = false;
    game::commonData().gameData["gamesCount"] = 1;
    run.scene->guidance().onRunStart(&game::commonData().gameData);
    ASSERT_TRUE(run.scene->guidance().onEarlyKick(&game::commonData().gameData, 0));
    run.launch.frames(80);
    run.launch.app().captureScreen(tip.string());
    for (const auto& f : {hud, paused, tip}) EXPECT_TRUE(fs::exists(f)) << f;
  }
}

TEST(RunnerHudScenario, CaptureOfTheWelcomeDialog) {
  const fs::path out = fs::current_path() / "captures";
  fs::create_directories(out);
  testing_support::TempDir dir;
  const fs::path file = out / "runner_welcome_en.png";
  fs::remove(file);
  FirstRun run(dir.path());
  ASSERT_EQ(run.current(), "game");
  run.launch.frames(95);
  run.launch.app().captureScreen(file.string());
  EXPECT_TRUE(fs::exists(file));
}

}  // namespace
