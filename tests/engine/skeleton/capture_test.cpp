// A headless app plays a looping animation of a fixture rig; two captures a few frames apart
// must differ around the animated bone and nowhere else.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/app.h"
#include "engine/display/pixels.h"
#include "engine/display/shapes.h"
#include "engine/skeleton/animation_state.h"
#include "skeleton_fixture.h"

using skeleton_test::load;

namespace {

eng::PixelImage capture(eng::App& app, const std::filesystem::path& file) {
  EXPECT_TRUE(app.captureScreen(file));
  return eng::readImageFile(file);
}

TEST(SkeletonCapture, LoopingAnimationMovesOnlyTheAnimatedBone) {
  testing_support::HeadlessApp h;
  eng::App& app = h.app();
  eng::Skeleton skeleton(load("rig.json"));
  eng::AnimationState state{eng::AnimationStateData(skeleton.dataPtr())};
  skeleton.setImageHook([](const eng::RegionAttachment& a) -> eng::DisplayObjectPtr {
    auto rect = eng::Rect::create(0, 0, 1, 1);
    rect->setFillColor(a.name == "body" ? eng::Color{1, 0.5f, 0, 1} : eng::Color{0, 0.5f, 1, 1});
    return rect;
  });
  skeleton.setToSetupPose();
  skeleton.group().setPosition(240, 160);
  // Only "spin" (the body) turns in "turn"; the hat and the badge stand still on "slide",
  // which sits to the right, clear of the turning body.
  skeleton.findBone("slide")->pose.x = 60;
  app.stage().insert(skeleton.groupPtr());
  ASSERT_TRUE(state.setAnimation("turn", true));

  double last = 0;
  app.addFrameListener([&](const eng::FrameEvent& e) {
    double now = e.time / 1000;
    state.update(now - last);
    last = now;
    state.apply(skeleton);
    skeleton.updateWorldTransform();
  });

  app.stepFrames(2);
  eng::PixelImage first = capture(app, h.dataDir() / "first.png");
  app.stepFrames(5);
  eng::PixelImage second = capture(app, h.dataDir() / "second.png");
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first.width, second.width);
  ASSERT_EQ(first.height, second.height);

  // Where the content point (240, 160) lands in the window, and how many pixels per unit.
  eng::Affine toWindow = app.contentToWindow();
  eng::Point centre = toWindow.apply(eng::Point{240, 160});
  double unit = app.contentScale();
  int changed = 0, changedFarAway = 0;
  for (int y = 0; y < first.height; ++y) {
    for (int x = 0; x < first.width; ++x) {
      const std::uint8_t* a = first.at(x, y);
      const std::uint8_t* b = second.at(x, y);
      if (std::equal(a, a + 4, b)) continue;
      ++changed;
      // The 20 by 10 body turning about the root stays within 12 units of it.
      if (std::hypot(x - centre.x, y - centre.y) > 12 * unit + 2) ++changedFarAway;
    }
  }
  EXPECT_GT(changed, 20);
  EXPECT_EQ(changedFarAway, 0);
}

}  // namespace
