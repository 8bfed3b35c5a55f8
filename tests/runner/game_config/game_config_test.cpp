/*
 * Pins the speeds a run starts with, the kick windows and two file names. MAX_SPEED and
 * START_SPEED are globals that setRunStartSpeeds changes from the skin's speed, so the fixture
 * resets them around each speed test to keep one from leaking into another. The top speed follows
 * every call, while a raised start speed stays until the reset.
 */
#include "runner/game_config.h"

#include <gtest/gtest.h>

#include <string>

#include "core/catalog.h"

namespace game {
namespace {

class RunSpeeds : public ::testing::Test {
 protected:
  void SetUp() override { resetLaunchSpeeds(); }
  void TearDown() override { resetLaunchSpeeds(); }
};

TEST_F(RunSpeeds, LaunchValues) {
  EXPECT_EQ(MAX_SPEED, 10);
  EXPECT_EQ(START_SPEED, 7);
}

TEST_F(RunSpeeds, TopSpeedFollowsTheSkin) {
  struct Case {
    int skinSpeed;
    double maxSpeed;
    double startSpeed;
  };
  // Each case is the first run of a fresh launch.
  const Case cases[] = {{6, 10, 7}, {7, 11, 7}, {8, 12, 8}, {9, 13, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skinSpeed);
    resetLaunchSpeeds();
    setRunStartSpeeds(c.skinSpeed);
    EXPECT_EQ(MAX_SPEED, c.maxSpeed);
    EXPECT_EQ(START_SPEED, c.startSpeed);
  }
}

TEST_F(RunSpeeds, FastStartStaysForTheLaunch) {
  setRunStartSpeeds(loadCatalog().skillsOf("Zephro")->speed);
  EXPECT_EQ(MAX_SPEED, 13);
  EXPECT_EQ(START_SPEED, 8);
  setRunStartSpeeds(loadCatalog().skillsOf("Dravik")->speed);
  EXPECT_EQ(MAX_SPEED, 10);
  EXPECT_EQ(START_SPEED, 8) << "a slower skin later in the launch keeps the quicker start";
}

// The kick windows the rating reads, and the file names saved records already carry.
TEST(GameConfig, WindowsAndRecordFiles) {
  // The perfect window is 30 to 70, and the good one reaches 20 further on both sides.
  EXPECT_EQ(PERFECT_POSITION - PERFECT_MARGIN, 30);
  EXPECT_EQ(PERFECT_POSITION + PERFECT_MARGIN, 70);
  EXPECT_EQ(PERFECT_POSITION - PERFECT_MARGIN - GOOD_RANGE, 10);
  EXPECT_EQ(PERFECT_POSITION + PERFECT_MARGIN + GOOD_RANGE, 90);
  EXPECT_EQ(std::string(GAME_DATA_FILE), "zunoPro.dat");
  EXPECT_EQ(std::string(SHOP_FILE), "shopPro.dat");
}

}  // namespace
}  // namespace game
