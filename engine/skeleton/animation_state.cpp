#include "engine/skeleton/animation_state.h"

#include <algorithm>

namespace eng {

void AnimationStateData::setMix(std::string_view from, std::string_view to, double seconds) {
  mixes_[{std::string(from), std::string(to)}] = std::max(0.0, seconds);
}

double AnimationStateData::mix(std::string_view from, std::string_view to) const {
  auto it = mixes_.find({std::string(from), std::string(to)});
  return it == mixes_.end() ? 0 : it->second;
}

bool AnimationState::setAnimation(std::string_view name, bool loop) {
  const Animation* next = data_.skeletonData().findAnimation(name);
  if (!next) {
    reportSkeletonError("skeleton has no animation '" + std::string(name) +
                        "' (not in the file, or not in the loader's subset)");
    return false;
  }
  double mix = current_.animation ? data_.mix(current_.animation->name, name) : 0;
  if (mix > 0) {
    from_ = current_;
    mixTime_ = 0;
    mixDuration_ = mix;
    mixStartTaken_ = false;
  } else {
    from_ = Entry{};
  }
  current_ = Entry{next, loop, 0, false};
  return true;
}

void AnimationState::clearTrack() {
  current_ = Entry{};
  from_ = Entry{};
}

void AnimationState::update(double seconds) {
  double dt = std::max(0.0, seconds);
  if (!current_.animation) return;
  current_.time += dt;
  if (from_.animation) {
    from_.time += dt;
    mixTime_ += dt;
    if (mixTime_ >= mixDuration_) from_ = Entry{};
  }
}

void AnimationState::apply(Skeleton& skeleton) {
  if (!current_.animation) return;
  if (&skeleton.data() != &data_.skeletonData()) {
    reportSkeletonError("animation state applied to a skeleton of other data");
    return;
  }
  const Animation& to = *current_.animation;

  if (from_.animation) {
    // A crossfade: the old animation poses fully, the new one blends in over it. Values only
    // the new one keys blend from where they stood when the fade began, so that blending onto
    // last frame's result cannot run ahead of the fade.
    if (!mixStartTaken_) {
      mixStart_.bones.clear();
      mixStart_.colors.clear();
      for (const auto& b : skeleton.bones()) mixStart_.bones.push_back(b.pose);
      for (const auto& s : skeleton.slots()) mixStart_.colors.push_back(s.color);
      mixStartTaken_ = true;
    }
    for (const auto& tl : to.bones) skeleton.bones()[tl.bone].pose = mixStart_.bones[tl.bone];
    for (const auto& tl : to.colors) skeleton.slots()[tl.slot].color = mixStart_.colors[tl.slot];
    from_.animation->apply(skeleton, from_.time, from_.loop, 1);
    double alpha = mixDuration_ > 0 ? std::min(1.0, mixTime_ / mixDuration_) : 1;
    to.apply(skeleton, current_.time, current_.loop, alpha);
    return;
  }

  // A once animation past its end poses its last frame one more time, then stops writing, so
  // the figure holds that pose and a setup pose set afterwards is not overwritten.
  if (!current_.loop && current_.time >= to.duration) {
    if (current_.endApplied) return;
    current_.endApplied = true;
  }
  to.apply(skeleton, current_.time, current_.loop, 1);
}

}  // namespace eng
