// SkeletalActor: the template every animated figure follows. It wraps one skeleton file, plays
// named animations of it on track 0 and steps them on the per-frame event while it is started.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "actors/actor_frames.h"
#include "engine/anim/timers.h"
#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"

namespace game {

// A crossfade between two animations, in seconds.
struct Crossfade {
  std::string from;
  std::string to;
  double seconds = 0;
};

// How an actor is built; the fields follow the order of the build.
struct SkeletalActorDef {
  std::string file;  // skeleton asset path ("jsons/Hero.json")
  // Only these animations are read; absent reads them all.
  std::optional<std::set<std::string, std::less<>>> animations;
  double scale = 1;
  std::string skin;         // empty: the file's default skin only
  std::string imageFolder;  // prefix of the default image naming; empty for whole-path names
  bool flipX = false;
  std::vector<Crossfade> crossfades;
  bool guard = false;   // the first-step guard is set when built
  double speed = 1;     // the speed factor k
  bool viaHub = false;  // registers its step through the hub's frame functions
  std::string label;    // names the step for the hub
};

class SkeletalActor {
 public:
  explicit SkeletalActor(const SkeletalActorDef& def);
  virtual ~SkeletalActor();
  SkeletalActor(const SkeletalActor&) = delete;
  SkeletalActor& operator=(const SkeletalActor&) = delete;

  // The instance and the group its images are drawn in; callers insert, place, mirror and fade
  // the group. It outlives the actor safely when a caller still holds it.
  eng::Skeleton& skeleton() { return *skeleton_; }
  eng::Group& group() { return skeleton_->group(); }
  const std::shared_ptr<eng::Group>& groupPtr() const { return skeleton_->groupPtr(); }
  const eng::SkeletonData& skeletonData() const { return *data_; }
  eng::AnimationState& state() { return *state_; }
  const eng::SkeletonJson& json() const { return json_; }
  // The skeleton asset the actor was built from.
  const std::string& file() const { return file_; }

  // Time stamp of the previous step in seconds (0 when built).
  double lastTime() const { return lastTime_; }
  double speedFactor() const { return speed_; }
  bool guardSet() const { return guard_; }
  // True while the step is registered.
  bool isRunning() const { return static_cast<bool>(listener_); }

  // Registers the step on the per-frame event; a running actor stays registered once. Actors
  // that start an animation at init do it in their own init.
  virtual void init();
  // Removes the step: the figure freezes in its pose and stays visible.
  virtual void pause();

  // One frame's step, as the per-frame event runs it (tests call it with their own stamps).
  void handleFrame(const eng::FrameEvent& event);

  // An animation's length in seconds at normal speed; 0 when the loader did not read it.
  double duration(std::string_view animation) const;

 protected:
  // The step resumed without playing the stopped time: the clock is set to now first.
  void resumeStep();
  // Advances the figure by a step (already guarded) and draws it. The default advances the
  // state by step * k, applies it and updates the world transforms.
  virtual void animate(double step);
  // The image hook: by default the image folder + attachment name + ".png".
  virtual eng::DisplayObjectPtr createImage(const eng::RegionAttachment& attachment);

  void setSpeedFactor(double k) { speed_ = k; }
  void setGuard() { guard_ = true; }
  // Sets an animation on track 0 in place of the current one.
  bool setAnimation(std::string_view name, bool loop);
  // Applies the state and redraws now, so the pose shows even while the step is stopped.
  void showNow();
  // A one-shot, untagged timer that runs to its end through pauses; it does nothing once the
  // actor is gone.
  eng::TimerId after(double ms, std::function<void()> fn);
  // The app's clock in seconds (0 without an app).
  static double clockSeconds();

 private:
  void registerStep();

  std::string file_;
  eng::SkeletonJson json_;
  eng::SkeletonDataPtr data_;
  std::unique_ptr<eng::Skeleton> skeleton_;
  std::unique_ptr<eng::AnimationState> state_;
  std::string imageFolder_;
  double lastTime_ = 0;
  double speed_ = 1;
  bool guard_ = false;
  bool viaHub_ = false;
  std::string label_;
  ActorFrameHandle listener_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // timers and steps hold it weakly
};

}  // namespace game
