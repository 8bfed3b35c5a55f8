// Playing animations on a skeleton: one track (track 0) holding at most one animation, looped or
// once, with crossfades between pairs of animations.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

// Crossfade durations per pair of animation names. Pairs without one switch at once.
class AnimationStateData {
 public:
  explicit AnimationStateData(SkeletonDataPtr data) : data_(std::move(data)) {}

  const SkeletonData& skeletonData() const { return *data_; }
  const SkeletonDataPtr& skeletonDataPtr() const { return data_; }

  // Seconds to fade from one animation into the next. Names need not be loaded (a loader
  // that read a subset still takes the actor's full list of mixes).
  void setMix(std::string_view from, std::string_view to, double seconds);
  double mix(std::string_view from, std::string_view to) const;

 private:
  SkeletonDataPtr data_;
  std::map<std::pair<std::string, std::string>, double> mixes_;
};

class AnimationState {
 public:
  // Keeps its own copy of the mixes; later ones go through stateData().
  explicit AnimationState(AnimationStateData data) : data_(std::move(data)) {}

  AnimationStateData& stateData() { return data_; }

  // Puts an animation on track 0 in place of the one there, from its first frame. With a mix
  // set for the pair, the old one keeps playing and fades out over the mix time. An unknown
  // name is reported and changes nothing.
  bool setAnimation(std::string_view name, bool loop);
  // Empties the track; the skeleton keeps its pose.
  void clearTrack();

  // The animation on the track, nullptr when empty.
  const Animation* current() const { return current_.animation; }
  bool loop() const { return current_.loop; }
  // Seconds played of the current animation (not wrapped for a loop).
  double trackTime() const { return current_.time; }
  // True while an old animation is still fading out.
  bool isMixing() const { return from_.animation != nullptr; }

  // Advances the track by seconds (negative counts as 0).
  void update(double seconds);
  // Poses the skeleton from the track. A once animation past its end poses its last frame once
  // and then leaves the skeleton alone, so a later setup pose stays.
  void apply(Skeleton& skeleton);

 private:
  struct Entry {
    const Animation* animation = nullptr;
    bool loop = false;
    double time = 0;
    bool endApplied = false;  // a once animation has posed its last frame after its end
  };
  struct SavedPose {
    std::vector<BonePose> bones;
    std::vector<Color> colors;
  };

  AnimationStateData data_;
  Entry current_;
  Entry from_;  // fading out
  double mixTime_ = 0;
  double mixDuration_ = 0;
  SavedPose mixStart_;  // the pose when the fade began, for values only the new one keys
  bool mixStartTaken_ = false;
};

}  // namespace eng
