#include "engine/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/display/image.h"
#include "skeleton_fixture.h"

using skeleton_test::childNames;
using skeleton_test::load;
using skeleton_test::RectHook;

namespace {

constexpr double kEps = 1e-9;

// Both bones are posed in the file's y-up axes; the images must come out y-down with clockwise
// rotations. Worked by hand: "upper" sits at (10, 20) turned 90 degrees counter-clockwise, so
// its attachment 15 along it is at (10, 35) y-up, (10, -35) on screen, turned -90. "lower"
// hangs 30 along "upper" at (10, 50), turned 90 + 45 = 135; its attachment 5 along it is at
// (10 - 5 cos 45, 50 + 5 sin 45) y-up, turned -135 on screen. Scale 2 doubles every distance.
TEST(SkeletonPose, TwoBonesLandWhereWorkedOutByHand) {
  const double h = 5 * std::sqrt(0.5);
  struct Case {
    double scale;
    double ux, uy, lx, ly;
  };
  for (Case c :
       {Case{1, 10, -35, 10 - h, -(50 + h)}, Case{2, 20, -70, 20 - 2 * h, -(100 + 2 * h)}}) {
    eng::Skeleton sk(load("two_bones.json", c.scale));
    RectHook hook;
    sk.setImageHook(hook.hook());
    sk.updateWorldTransform();
    ASSERT_EQ(childNames(sk.group()), (std::vector<std::string>{"u", "l"}));
    auto u = sk.group().child(0);
    auto l = sk.group().child(1);
    EXPECT_NEAR(u->x(), c.ux, kEps) << c.scale;
    EXPECT_NEAR(u->y(), c.uy, kEps) << c.scale;
    EXPECT_NEAR(u->rotation(), -90, kEps);
    EXPECT_NEAR(l->x(), c.lx, kEps) << c.scale;
    EXPECT_NEAR(l->y(), c.ly, kEps) << c.scale;
    EXPECT_NEAR(l->rotation(), -135, kEps);
    EXPECT_NEAR(u->xScale(), 1, kEps);
    EXPECT_NEAR(u->yScale(), 1, kEps);
    // Images take the attachment's (scaled) size.
    EXPECT_DOUBLE_EQ(u->width(), 30 * c.scale);
    EXPECT_DOUBLE_EQ(l->height(), 4 * c.scale);
    eng::Point lower = sk.findBone("lower")->displayPosition();
    EXPECT_NEAR(lower.x, 10 * c.scale, kEps);
    EXPECT_NEAR(lower.y, -50 * c.scale, kEps);
    EXPECT_NEAR(sk.findBone("lower")->displayRotation(), -135, kEps);
  }
}

TEST(SkeletonPose, FlipMirrorsEveryImageAcrossTheRoot) {
  eng::Skeleton plain(load("two_bones.json"));
  eng::Skeleton flipped(plain.dataPtr());
  RectHook h1, h2;
  plain.setImageHook(h1.hook());
  flipped.setImageHook(h2.hook());
  flipped.setFlipX(true);
  for (auto* sk : {&plain, &flipped}) {
    sk->findBone("lower")->pose.scaleX = 2;  // a non-uniform scale must mirror too
    sk->updateWorldTransform();
  }
  for (std::size_t i = 0; i < 2; ++i) {
    eng::Affine p = plain.group().child(i)->localTransform();
    eng::Affine f = flipped.group().child(i)->localTransform();
    EXPECT_NEAR(f.tx, -p.tx, kEps);
    EXPECT_NEAR(f.ty, p.ty, kEps);
    EXPECT_NEAR(f.a, -p.a, kEps);
    EXPECT_NEAR(f.c, -p.c, kEps);
    EXPECT_NEAR(f.b, p.b, kEps);
    EXPECT_NEAR(f.d, p.d, kEps);
  }
}

TEST(SkeletonPose, NonUniformParentScaleKeepsChildrenUnsheared) {
  eng::Skeleton sk(load("two_bones.json"));
  RectHook hook;
  sk.setImageHook(hook.hook());
  sk.findBone("upper")->pose.scaleX = 2;  // "lower" is turned 45 degrees under it
  sk.updateWorldTransform();
  // The image is a rotation and a scale (no shear) covering the parent's doubled area, and
  // "lower" still hangs at the end of the stretched bone.
  auto l = sk.group().child(1);
  EXPECT_NEAR(l->xScale() * l->yScale(), 2, kEps);
  EXPECT_NEAR(sk.findBone("lower")->displayPosition().y, -(20 + 60), kEps);
}

TEST(SkeletonPose, SetupRotationCanChangeAndTheFileValueStays) {
  eng::Skeleton sk(load("rig.json"));
  eng::Bone* spin = sk.findBone("spin");
  EXPECT_DOUBLE_EQ(spin->setupRotation(), 20);
  spin->setSetupRotation(-82);
  EXPECT_DOUBLE_EQ(spin->pose.rotation, 20);  // the pose changes only with the setup pose
  sk.setToSetupPose();
  EXPECT_DOUBLE_EQ(spin->pose.rotation, -82);
  EXPECT_DOUBLE_EQ(spin->fileRotation(), 20);
  spin->setSetupRotation(spin->fileRotation());
  sk.setBonesToSetupPose();
  EXPECT_DOUBLE_EQ(spin->pose.rotation, 20);
}

TEST(SkeletonPose, TintIsSlotColourTimesAttachmentColour) {
  eng::Skeleton sk(load("two_bones.json"));
  std::shared_ptr<eng::Image> lowerImage;
  sk.setImageHook([&](const eng::RegionAttachment& a) -> eng::DisplayObjectPtr {
    auto img = eng::Image::create("images/skeleton-test-absent.png");
    if (a.name == "l") lowerImage = img;
    return img;
  });
  sk.updateWorldTransform();
  ASSERT_TRUE(lowerImage);
  // Slot ff000080 times attachment 80ffffff.
  EXPECT_NEAR(lowerImage->tint().r, 128 / 255.0, 1e-6);
  EXPECT_NEAR(lowerImage->tint().g, 0, 1e-6);
  EXPECT_NEAR(lowerImage->alpha(), 128 / 255.0, 1e-6);
  sk.findSlot("lowerImg")->color.a = 0.25f;
  sk.updateWorldTransform();
  EXPECT_NEAR(lowerImage->alpha(), 0.25, 1e-6);
}

TEST(SkeletonImages, SkinSwapRemakesOnlyTheImagesItChanges) {
  eng::Skeleton sk(load("rig.json"));
  RectHook hook;
  sk.setImageHook(hook.hook());
  sk.updateWorldTransform();
  EXPECT_EQ(hook.asked, (std::vector<std::string>{"body", "hats/plain", "badge"}));
  auto body = sk.group().child(0);

  ASSERT_TRUE(sk.setSkin("red"));
  sk.updateWorldTransform();
  sk.updateWorldTransform();
  EXPECT_EQ(hook.asked.back(), "hats/red");
  EXPECT_EQ(hook.asked.size(), 4u);  // body and badge fall back to the default skin, unchanged
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "hats/red", "badge"}));
  EXPECT_EQ(sk.group().child(0), body);

  ASSERT_TRUE(sk.setSkin("blue"));  // a later skin replaces the earlier one's attachments
  sk.updateWorldTransform();
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "hats/blue", "badge"}));
  EXPECT_FALSE(sk.setSkin("green"));
  EXPECT_EQ(sk.skin()->name(), "blue");
  ASSERT_TRUE(sk.setSkin(""));
  sk.updateWorldTransform();
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "hats/plain", "badge"}));
}

TEST(SkeletonImages, HookGivingNothingLeavesTheSlotUndrawnAndIsNotAskedEveryFrame) {
  eng::Skeleton sk(load("rig.json"));
  RectHook hook;
  hook.refuse = {"hats/plain"};
  sk.setImageHook(hook.hook());
  for (int i = 0; i < 3; ++i) sk.updateWorldTransform();
  EXPECT_EQ(std::count(hook.asked.begin(), hook.asked.end(), "hats/plain"), 1);
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "badge"}));
  EXPECT_EQ(sk.image(1), nullptr);

  // Asked again once the attachment changes, or once the entry is cleared.
  eng::Slot* hat = sk.findSlot("hat");
  hat->setAttachment("");
  sk.updateWorldTransform();
  hat->setAttachment("hat");
  sk.updateWorldTransform();
  EXPECT_EQ(std::count(hook.asked.begin(), hook.asked.end(), "hats/plain"), 2);
  hook.refuse.clear();
  sk.clearImage(1);
  sk.updateWorldTransform();
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "hats/plain", "badge"}));
}

TEST(SkeletonImages, ClearedImagesComeBackInTheirSlotsPlaces) {
  eng::Skeleton sk(load("rig.json"));
  RectHook hook;
  sk.setImageHook(hook.hook());
  sk.updateWorldTransform();
  auto oldHat = sk.image(1);
  sk.clearImage(1);
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "badge"}));
  sk.updateWorldTransform();
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "hats/plain", "badge"}));
  EXPECT_NE(sk.image(1), oldHat);
  EXPECT_EQ(oldHat->parent(), nullptr);

  sk.clearImages();
  EXPECT_EQ(sk.group().numChildren(), 0u);
  sk.updateWorldTransform();
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "hats/plain", "badge"}));
  EXPECT_EQ(hook.asked.size(), 7u);
}

// A caller that needs a slot's picture before the next draw (the hero's head and shoes after a
// reload) gets it made now; the draw then shows that very image, where it was placed.
TEST(SkeletonImages, RefreshMakesOneSlotsImageNowAndTheNextDrawShowsIt) {
  eng::Skeleton sk(load("rig.json"));
  RectHook hook;
  sk.setImageHook(hook.hook());
  sk.findBone("slide")->pose.x = 30;
  sk.updateWorldTransform();
  auto plainHat = sk.image(1);

  ASSERT_TRUE(sk.setSkin("red"));
  auto hat = sk.refreshImage(1);
  ASSERT_TRUE(hat);
  EXPECT_EQ(hat->name(), "hats/red");
  EXPECT_EQ(sk.image(1), hat);
  EXPECT_EQ(plainHat->parent(), nullptr);
  EXPECT_EQ(hat->parent(), nullptr) << "shown from the next draw";
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "badge"}));
  const double x = hat->x(), y = hat->y();
  EXPECT_NEAR(x, plainHat->x(), kEps) << "placed in the last drawn pose";
  EXPECT_NEAR(y, plainHat->y(), kEps);

  sk.updateWorldTransform();
  EXPECT_EQ(childNames(sk.group()), (std::vector<std::string>{"body", "hats/red", "badge"}));
  EXPECT_EQ(sk.image(1), hat);
  EXPECT_EQ(std::count(hook.asked.begin(), hook.asked.end(), "hats/red"), 1);
  EXPECT_NEAR(hat->x(), x, kEps);

  // An image that is current stays as it is; a slot showing nothing has none.
  EXPECT_EQ(sk.refreshImage(1), hat);
  EXPECT_EQ(hook.asked.size(), 4u);
  sk.findSlot("hat")->setAttachment("");
  EXPECT_EQ(sk.refreshImage(1), nullptr);
  EXPECT_EQ(hat->parent(), nullptr);
  EXPECT_EQ(sk.refreshImage(99), nullptr);
}

TEST(SkeletonImages, HiddenOrRemovedGroupIsNotRedrawnButAlphaZeroIs) {
  eng::Skeleton sk(load("rig.json"));
  RectHook hook;
  sk.setImageHook(hook.hook());
  eng::Bone* spin = sk.findBone("spin");

  sk.group().setVisible(false);
  sk.updateWorldTransform();
  EXPECT_TRUE(hook.asked.empty());
  EXPECT_EQ(sk.group().numChildren(), 0u);

  sk.group().setVisible(true);
  sk.group().setAlpha(0);
  sk.updateWorldTransform();
  ASSERT_EQ(sk.group().numChildren(), 3u);
  spin->pose.rotation = 60;
  sk.updateWorldTransform();
  EXPECT_NEAR(sk.image(0)->rotation(), -60, kEps);

  auto scene = eng::Group::create();
  scene->insert(sk.groupPtr());
  sk.updateWorldTransform();
  sk.group().removeSelf();
  spin->pose.rotation = 10;
  sk.updateWorldTransform();  // no error, nothing moves
  EXPECT_NEAR(sk.image(0)->rotation(), -60, kEps);
  scene->insert(sk.groupPtr());
  sk.updateWorldTransform();
  EXPECT_NEAR(sk.image(0)->rotation(), -10, kEps);
}

}  // namespace
