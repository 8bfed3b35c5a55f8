#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "actors/hero.h"
#include "engine/app/assets.h"
#include "hero_test_support.h"
#include "tests/actors/pose_check.h"

namespace {

using game::Hero;
using hero_test::HeroTest;
using hero_test::kFrame;

using HeroMotion = HeroTest;

TEST_F(HeroMotion, BuiltWhereTheRunnerExpectsIt) {
  auto h = Hero::forRunner();
  EXPECT_DOUBLE_EQ(h->group().x(), 117);
  EXPECT_DOUBLE_EQ(h->group().y(), 272);
  EXPECT_EQ(h->walkSpeed(), 6);
  EXPECT_EQ(h->legAngle(), -82);
  EXPECT_FALSE(h->isRunning());
  EXPECT_FALSE(h->getHead());  // nothing drawn yet
  EXPECT_FALSE(h->getLeftShoe());
  EXPECT_FALSE(h->getRightShoe());
}

// The hero has no guard of its own: its first init after a long stop plays the whole time since
// the app started, while a verb that sets the guard starts its animation at the first frame.
TEST_F(HeroMotion, FirstStepAfterALongStopIsGuardedOnlyAfterGuardingVerbs) {
  auto h = Hero::forRunner();
  h->init();
  h->walk();
  frames(150);
  h->pause();
  frames(150);
  h->init();  // walkTime back to 0, but the track keeps its place
  double before = h->state().trackTime();
  frames(1);
  EXPECT_NEAR(h->state().trackTime() - before, 151 * kFrame * 1.2, 1e-9);

  h->pause();
  frames(150);
  h->stand();
  h->init();
  frames(1);
  EXPECT_EQ(current(*h), "MenuIdle");
  EXPECT_EQ(h->state().trackTime(), 0);
  frames(1);
  EXPECT_NEAR(h->state().trackTime(), kFrame * 1.2, 1e-9);
}

TEST_F(HeroMotion, ResumeContinuesWhereItStopped) {
  auto h = Hero::forRunner();
  h->init();
  h->walk();
  frames(10);
  h->pause();
  EXPECT_TRUE(h->isPaused());
  double track = h->state().trackTime();
  double walked = h->walkTime();
  frames(90);
  h->resume();
  EXPECT_FALSE(h->isPaused());
  frames(1);
  EXPECT_NEAR(h->state().trackTime(), track + kFrame * 1.2, 1e-9);
  EXPECT_NEAR(h->walkTime(), walked + kFrame * 1.2, 1e-9);
}

// One stride clock through walking and dribbling: walk and startKick carry on from the whole
// walkTime, setWalkSpeed starts its animation afresh, init and gameOver wind the clock back.
TEST_F(HeroMotion, WalkTimeCarriesAcrossStrideSwitches) {
  auto h = Hero::forRunner();
  h->init();
  h->walk();
  EXPECT_EQ(current(*h), "Walk");
  EXPECT_EQ(h->state().trackTime(), 0);
  frames(1);  // the first step also plays the time since the app started
  double start = h->walkTime();
  frames(6);
  EXPECT_NEAR(h->walkTime() - start, 6 * kFrame * 1.2, 1e-9);

  h->startKick(true);
  EXPECT_EQ(current(*h), "DribbleLeft");
  EXPECT_NEAR(h->state().trackTime(), h->walkTime(), 1e-12);
  frames(3);  // kicking keeps the clock going
  EXPECT_NEAR(h->state().trackTime(), h->walkTime(), 1e-9);

  h->setWalkSpeed(8);
  EXPECT_EQ(current(*h), "Run");
  EXPECT_EQ(h->state().trackTime(), 0);
  h->cancelKick();
  frames(2);
  double walked = h->walkTime();
  EXPECT_NEAR(h->state().trackTime(), 2 * kFrame * 1.6, 1e-9);

  h->walk();
  EXPECT_EQ(current(*h), "Run");
  EXPECT_NEAR(h->state().trackTime(), walked, 1e-12);
  h->startKick(false);
  EXPECT_EQ(current(*h), "DribbleRunRight");
  EXPECT_NEAR(h->state().trackTime(), walked, 1e-12);

  h->gameOver();
  EXPECT_EQ(h->walkTime(), 0);
  h->init();
  EXPECT_EQ(h->walkTime(), 0);
  h->walk();
  EXPECT_EQ(h->state().trackTime(), 0);
}

struct SpeedCase {
  double from, to;
  bool jumping;
  const char* plays;      // the animation on the track afterwards
  bool restarted;         // set again, from its first frame
  const char* walkPlays;  // what a later walk picks
};

TEST_F(HeroMotion, SetWalkSpeedSwitchesOnlyAcrossSix) {
  const SpeedCase cases[] = {
      {5, 6, false, "Walk", false, "Walk"}, {5, 7, false, "Run", true, "Run"},
      {7, 6, false, "Run", false, "Walk"},  {7, 5, false, "Walk", true, "Walk"},
      {6, 7, false, "Run", true, "Run"},    {6, 5, false, "Walk", true, "Walk"},
      {7, 7.5, false, "Run", false, "Run"}, {5, 7, true, "Jump", false, "Run"},
      {7, 5, true, "Jump", false, "Walk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.jumping ? " jumping" : ""));
    auto h = Hero::forRunner();
    h->init();
    h->setWalkSpeed(c.from);
    h->walk();
    if (c.jumping) h->jump();
    frames(2);
    h->setWalkSpeed(c.to);
    EXPECT_EQ(current(*h), c.plays);
    EXPECT_EQ(h->state().trackTime() == 0, c.restarted);
    EXPECT_EQ(h->walkSpeed(), c.to);
    h->walk();
    EXPECT_EQ(current(*h), c.walkPlays);
    frames(1);
    EXPECT_DOUBLE_EQ(h->speedFactor(), c.to / 5);
    h->pause();
  }
}

TEST_F(HeroMotion, JumpsReturnTheirRealLengthAndPlayFaster) {
  auto h = Hero::forRunner();
  h->init();
  h->walk();
  frames(1);
  h->startKick(true);
  ASSERT_DOUBLE_EQ(h->duration("Jump"), 1.3);
  EXPECT_DOUBLE_EQ(h->jump(), 1000);
  EXPECT_EQ(current(*h), "Jump");
  EXPECT_TRUE(h->isJumping());
  EXPECT_FALSE(h->isKicking());
  EXPECT_EQ(h->legAngle(), -82);
  frames(3);
  EXPECT_NEAR(h->state().trackTime(), 3 * kFrame * 1.3, 1e-9);
  EXPECT_DOUBLE_EQ(h->saltaJump(), h->duration("Jump3") * 1000 / 1.3);
  EXPECT_EQ(current(*h), "Jump3");
  h->walk();
  EXPECT_FALSE(h->isJumping());
}

TEST_F(HeroMotion, FallsShowAtOnceAndWalkThenOnlyRestoresTheSetupPose) {
  auto h = Hero::forRunner();
  h->init();
  h->walk();
  frames(5);
  h->pause();
  h->caught();
  EXPECT_EQ(current(*h), "FallRollOver");
  EXPECT_TRUE(h->isFalling());
  EXPECT_TRUE(h->guardSet());
  EXPECT_GT(h->group().numChildren(), 0u);

  h->group().setX(50);
  h->walk();
  EXPECT_EQ(current(*h), "FallRollOver");  // no stride while down
  EXPECT_EQ(h->group().x(), 50);

  h->init();
  EXPECT_FALSE(h->isFalling());
  h->walk();
  EXPECT_EQ(current(*h), "Walk");
  EXPECT_EQ(h->group().x(), 117);

  // Each fall and each end picks one of two animations at even odds.
  std::set<std::string> falls, ends;
  for (int i = 0; i < 40; ++i) {
    h->fallObstecale();
    falls.insert(current(*h));
    h->gameOver();
    ends.insert(current(*h));
    EXPECT_EQ(h->state().loop(), current(*h) == "Bummer01");
  }
  EXPECT_EQ(falls, (std::set<std::string>{"FallRollOver", "FallRollOver2"}));
  EXPECT_EQ(ends, (std::set<std::string>{"Bummer01", "Bummer02"}));
}

// The runner stops a run with the hero paused and still expects each verb's pose on screen:
// the strides, the end of a kick and the falls are applied and drawn in the call itself.
TEST_F(HeroMotion, VerbsThatPoseAtOnceShowOnAStoppedRig) {
  using pose_check::showsFrame;
  auto h = Hero::forRunner();
  h->init();
  h->walk();
  frames(5);
  h->pause();
  h->startKick(true);
  EXPECT_TRUE(showsFrame(*h, "DribbleLeft", h->walkTime()));
  h->walk();
  EXPECT_TRUE(showsFrame(*h, "Walk", h->walkTime()));
  h->setWalkSpeed(8);
  h->walk();
  EXPECT_TRUE(showsFrame(*h, "Run", h->walkTime()));
  h->startKick(false);
  EXPECT_TRUE(showsFrame(*h, "DribbleRunRight", h->walkTime()));

  // A kick posed by the steps, then stopped: the legs come back in the same call.
  h->resume();
  h->setKickAngle(-40, false);
  frames(3);
  h->pause();
  h->cancelKick();
  EXPECT_TRUE(showsFrame(*h, "DribbleRunRight", h->state().trackTime()));

  h->caught();
  EXPECT_TRUE(showsFrame(*h, "FallRollOver", 0));
  h->fallObstecale();
  EXPECT_TRUE(showsFrame(*h, current(*h), 0));
  h->gameOver();
  EXPECT_TRUE(showsFrame(*h, current(*h), 0));
}

// A rig whose leg and hip bones have setup rotations of their own, so that a pose left at 0 is
// told apart from one given back its file value.
class HeroKickPose : public HeroTest {
 protected:
  testing_support::TempDir root;
  std::vector<std::filesystem::path> savedRoots = eng::assetRoots();

  void SetUp() override {
    auto file = eng::resolveAsset("jsons/Hero.json");
    ASSERT_TRUE(file);
    nlohmann::json rig = nlohmann::json::parse(std::ifstream(*file));
    for (auto& bone : rig["bones"]) {
      std::string name = bone["name"];
      if (name == "Hip") bone["rotation"] = 5;
      if (name == "LegBackBottom") bone["rotation"] = 15;
      if (name == "LegFrontBottom") bone["rotation"] = 10;
    }
    std::filesystem::create_directories(root.path() / "jsons");
    std::ofstream(root.path() / "jsons/Hero.json") << rig.dump();
    std::vector<std::filesystem::path> roots{root.path()};
    roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
    eng::setAssetRoots(roots);
  }
  void TearDown() override { eng::setAssetRoots(savedRoots); }

  static double setup(Hero& h, const char* bone) {
    return h.skeleton().findBone(bone)->setupRotation();
  }
};

TEST_F(HeroKickPose, LeftThenRightKickLeavesTheLeftLowerLegAtZero) {
  auto h = Hero::forRunner();
  h->init();
  h->walk();
  frames(1);
  EXPECT_EQ(setup(*h, "Hip"), 5);

  h->startKick(true);
  h->setKickAngle(-40, true);
  frames(1);
  EXPECT_EQ(setup(*h, "Hip"), 0);
  EXPECT_EQ(setup(*h, "LegBackTop"), -40);
  EXPECT_EQ(setup(*h, "LegBackBottom"), 0);
  EXPECT_EQ(setup(*h, "LegFrontTop"), -90);
  EXPECT_EQ(setup(*h, "LegFrontBottom"), 10);

  h->startKick(false);
  h->setKickAngle(-60, false);
  frames(1);
  EXPECT_EQ(setup(*h, "LegFrontTop"), -60);
  EXPECT_EQ(setup(*h, "LegFrontBottom"), 0);
  EXPECT_EQ(setup(*h, "LegBackTop"), -90);
  EXPECT_EQ(setup(*h, "LegBackBottom"), 0);  // left over from the left kick

  h->cancelKick();
  EXPECT_EQ(setup(*h, "LegFrontTop"), -90);  // at once
  EXPECT_EQ(setup(*h, "LegFrontBottom"), 0);
  frames(1);
  EXPECT_EQ(setup(*h, "LegBackBottom"), 15);
  EXPECT_EQ(setup(*h, "LegFrontBottom"), 10);
  EXPECT_EQ(setup(*h, "Hip"), 0);  // once kicked, the hip stays straight
}

TEST_F(HeroKickPose, KickStartsAtTheRestAngleOnTheLastSideSet) {
  auto h = Hero::forRunner();
  h->init();
  h->walk();
  h->startKick(true);  // no angle yet: the right leg by default, at -82
  frames(1);
  EXPECT_EQ(setup(*h, "LegFrontTop"), -82);
  EXPECT_EQ(setup(*h, "LegFrontBottom"), 0);
  EXPECT_EQ(setup(*h, "LegBackTop"), -90);
}

}  // namespace

namespace {

// Once the menu module has put its frame functions on the hub, the hero's step goes through
// them, and its removal too, even when the hub's functions change in between.
TEST_F(HeroMotion, StepRegistersThroughTheHubWhenItOffersFrameFunctions) {
  auto before = Hero::forRunner();
  before->init();  // made before the hub had its functions: the app's own listener

  std::vector<std::string> calls;
  game::CommonData& hub = game::commonData();
  hub.addFrameListener = [&](std::function<void(const eng::FrameEvent&)> fn,
                             const std::string& label) {
    calls.push_back("add " + label);
    return app->addFrameListener(std::move(fn));
  };
  hub.removeFrameListener = [&](game::FrameListenerToken token, const std::string& label) {
    calls.push_back("remove " + label);
    app->removeFrameListener(token);
  };
  auto h = Hero::forRunner();
  h->init();
  h->init();
  h->walk();
  frames(2);
  EXPECT_GT(h->walkTime(), 0);
  h->pause();
  h->resume();
  h->pause();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"add hero", "remove hero", "add hero", "remove hero"}));
  double walked = h->walkTime();
  frames(2);
  EXPECT_EQ(h->walkTime(), walked);

  before->pause();  // back through the app, not the hub
  EXPECT_EQ(calls.size(), 4u);
  EXPECT_FALSE(before->isRunning());
}

}  // namespace
