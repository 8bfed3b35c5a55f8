// Leaving a run with the back key a few seconds in, before any kick: back on the menu, the run
// has left nothing stepping on the per-frame event, also when a guidance panel was open.
#include <gtest/gtest.h>

#include <cstddef>

#include "core/commonData.h"
#include "tests/support/runner_launch.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::RunLaunch;

// 2.4 s of a held run, then the back key, then the menu settles.
void leaveAfterTwoSeconds(RunLaunch& run) {
  run.launch.frames(72);
  ASSERT_EQ(run.current(), "game");
  run.back();
  ASSERT_EQ(run.current(), "menu");
  run.launch.frames(30);
}

TEST(LeaveEarlyScenario, TheBackKeyUnderAnOpenPanelLeavesNoFrameListenerBehind) {
  testing_support::TempDir dir;
  testing_support::prepareVeteran(dir.path());
  RunLaunch run(dir.path());
  ASSERT_EQ(run.current(), "game");
  leaveAfterTwoSeconds(run);
  const std::size_t onMenu = run.launch.app().frameListenerCount();

  // This time the collect-cards notice opens at the run start; its panel and pop-up show when
  // the key comes.
  game::commonData().gameData["collectCardsShowed"] = false;
  ASSERT_TRUE(run.launch.driver().tapName("menuPlay"));
  run.launch.frames(3);
  ASSERT_EQ(run.current(), "game");
  EXPECT_EQ(game::commonData().gameData["collectCardsShowed"], true);
  leaveAfterTwoSeconds(run);
  EXPECT_EQ(run.launch.app().frameListenerCount(), onMenu);

  // And a third run, left the same way, finds the menu as the first did.
  ASSERT_TRUE(run.launch.driver().tapName("menuPlay"));
  run.launch.frames(3);
  leaveAfterTwoSeconds(run);
  EXPECT_EQ(run.launch.app().frameListenerCount(), onMenu);
}

}  // namespace
