// Whether an actor's figure shows a given frame of an animation: the animation at that time has
// been applied to its bones and the figure drawn from them. The check poses a second skeleton of
// the same data from the actor's own current pose by that frame and draws it; a verb that did
// not apply the frame leaves bones the animation keys elsewhere, and one that did not draw
// leaves the images where the last draw put them. Verbs that pose "at once" are checked with it
// on a stopped actor, whose step cannot do the posing for them.
#pragma once

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "actors/skeletal_actor.h"
#include "engine/display/shapes.h"
#include "engine/skeleton/skeleton.h"

namespace pose_check {

inline testing::AssertionResult showsFrame(game::SkeletalActor& actor, const std::string& animation,
                                           double time) {
  eng::Skeleton& shown = actor.skeleton();
  const eng::Animation* anim = actor.skeletonData().findAnimation(animation);
  if (anim == nullptr) return testing::AssertionFailure() << "no animation " << animation;

  eng::Skeleton want(shown.dataPtr());
  if (shown.skin() != nullptr) want.setSkin(shown.skin()->name());
  want.setFlipX(shown.flipX());
  for (std::size_t i = 0; i < want.bones().size(); ++i) {
    want.bones()[i].setSetupRotation(shown.bones()[i].setupRotation());
    want.bones()[i].pose = shown.bones()[i].pose;
  }
  for (std::size_t i = 0; i < want.slots().size(); ++i) {
    want.slots()[i].setAttachmentId(shown.slots()[i].attachmentId());
    want.slots()[i].color = shown.slots()[i].color;
  }
  anim->apply(want, time, true, 1);
  want.setImageHook([](const eng::RegionAttachment&) { return eng::Rect::create(0, 0, 1, 1); });
  want.updateWorldTransform();

  int compared = 0;
  for (std::size_t i = 0; i < want.slots().size(); ++i) {
    eng::DisplayObjectPtr expected = want.image(i);
    if (!expected) continue;
    eng::DisplayObjectPtr image = shown.image(i);
    const std::string& slot = want.slots()[i].name();
    if (!image) continue;  // the actor's hook gives nothing there
    if (image->parent() != &shown.group()) {
      return testing::AssertionFailure() << "slot " << slot << " is not drawn";
    }
    if (std::abs(image->x() - expected->x()) > 1e-6 ||
        std::abs(image->y() - expected->y()) > 1e-6 ||
        std::abs(std::remainder(image->rotation() - expected->rotation(), 360.0)) > 1e-6) {
      return testing::AssertionFailure()
             << "slot " << slot << " stands at (" << image->x() << ", " << image->y() << ") "
             << image->rotation() << " deg, not at (" << expected->x() << ", " << expected->y()
             << ") " << expected->rotation() << " deg of " << animation << " at " << time << " s";
    }
    ++compared;
  }
  if (compared == 0) return testing::AssertionFailure() << "nothing drawn to compare";
  return testing::AssertionSuccess();
}

}  // namespace pose_check
