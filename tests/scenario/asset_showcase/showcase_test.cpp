// The placeholder set as a player would first meet it: a few generated pictures, a spinning
// coin rig and a confetti emitter on one screen. Each must actually reach the picture: hiding
// it must change the pixels where it stands.
#include <gtest/gtest.h>

#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/pixels.h"
#include "engine/particles/emitter.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/support/test_app.h"

using testing_support::HeadlessApp;
using testing_support::headlessConfig;
using testing_support::TempDir;

namespace {

// Counts the pixels inside a content box that differ between two pictures of 480x320.
int changedPixels(const eng::PixelImage& a, const eng::PixelImage& b, const eng::Bounds& box) {
  int changed = 0;
  // Box coordinates serve directly as pixel indexes, cut to whole numbers and clamped to picture
  // a, with the far edge left out: yMin 150 and yMax 320 give rows 150 to 319. Picture b must be
  // at least as large as a.
  for (int y = std::max(0, int(box.yMin)); y < std::min(a.height, int(box.yMax)); ++y) {
    for (int x = std::max(0, int(box.xMin)); x < std::min(a.width, int(box.xMax)); ++x) {
      const auto* p = a.at(x, y);
      const auto* q = b.at(x, y);
      // The differences of the first three channels are added up, so a change of 10 in each (30)
      // does not count, while 10, 10 and 11 (31) does.
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) ++changed;
    }
  }
  return changed;
}

TEST(AssetShowcase, GeneratedPicturesRigAndEmitterAreAllDrawn) {
  TempDir dir;
  eng::AppConfig config = headlessConfig(dir.path());
  config.windowWidth = 480;  // one pixel per content unit
  config.windowHeight = 320;
  HeadlessApp h(config);
  auto& stage = h->stage();

  auto bg = eng::Image::create("MainMenu/MainMenu BG.jpg", 480, 320);
  bg->setPosition(240, 160);
  stage.insert(bg);
  auto cone = eng::Image::create("images/Cone.png");
  cone->setPosition(90, 240);
  stage.insert(cone);
  auto barrel = eng::Image::create("images/Barrel.png");
  barrel->setPosition(390, 240);
  stage.insert(barrel);
  ASSERT_TRUE(bg->loaded() && cone->loaded() && barrel->loaded());

  eng::SkeletonJson loader;
  eng::SkeletonLoad coinData = loader.readAsset("Coin.json");
  ASSERT_TRUE(coinData) << coinData.error;
  eng::Skeleton coin(coinData.data);
  coin.setImageHook([](const eng::RegionAttachment& att) -> eng::DisplayObjectPtr {
    return eng::Image::create("Coin/" + att.path + ".png");
  });
  coin.groupPtr()->setPosition(240, 110);
  stage.insert(coin.groupPtr());
  eng::AnimationState spin{eng::AnimationStateData{coinData.data}};
  ASSERT_TRUE(spin.setAnimation("Coin", true));

  auto confetti = eng::Emitter::load("confetti.json");
  ASSERT_TRUE(confetti);
  confetti->setPosition(240, 250);
  stage.insert(confetti);

  // Time moves first, then the pose is written to the bones, then the world transforms are
  // computed from it; in another order the rig would be drawn with a stale pose.
  h->addFrameListener([&](const eng::FrameEvent&) {
    spin.update(1.0 / 30);
    spin.apply(coin);
    coin.updateWorldTransform();
  });
  // Twenty steps of 1/30 s bring the spin to about 0.67 s and give the emitter time to have live
  // particles before the first picture.
  h->stepFrames(20);
  EXPECT_GT(confetti->particleCount(), 0);

  // Every capture overwrites the same file, so each picture is read into memory before the next
  // one is taken.
  auto picture = [&] {
    auto file = dir.path() / "showcase.png";
    EXPECT_TRUE(h->captureScreen(file));
    return eng::readImageFile(file);
  };
  // The test steps no frames from here on, so hiding a piece is the only change it makes between
  // two pictures.
  eng::PixelImage all = picture();
  ASSERT_EQ(all.width, 480);

  struct Piece {
    const char* what;
    eng::DisplayObject* object;
  };
  const Piece pieces[] = {{"cone", cone.get()}, {"barrel", barrel.get()},
                          {"coin rig", coin.groupPtr().get()}, {"confetti", confetti.get()}};
  for (const auto& piece : pieces) {
    SCOPED_TRACE(piece.what);
    // The confetti gets a fixed box around its position (240, 250): 100 units to each side, 100
    // up, and down to the bottom edge at 320. The name is compared as a std::string because == on
    // two char pointers would compare addresses.
    eng::Bounds box = piece.what == std::string("confetti")
                          ? eng::Bounds{140, 150, 340, 320}
                          : piece.object->contentBounds();
    ASSERT_FALSE(box.empty());
    piece.object->setVisible(false);
    eng::PixelImage without = picture();
    // Shown again before the next piece, so each picture lacks exactly one piece compared with the
    // full one.
    piece.object->setVisible(true);
    EXPECT_GT(changedPixels(all, without, box), 20);
  }
}

}  // namespace
