#include "actors/skeletal_actor.h"

#include <utility>

#include "engine/display/image.h"

namespace game {

SkeletalActor::SkeletalActor(const SkeletalActorDef& def)
    : file_(def.file),
      imageFolder_(def.imageFolder),
      speed_(def.speed),
      guard_(def.guard),
      viaHub_(def.viaHub),
      label_(def.label) {
  // The build runs in the same order for every figure: loader, scale, data, skeleton, skin,
  // image hook, flip, setup pose, crossfades, state.
  if (def.animations) json_.setAnimationSubset(*def.animations);
  json_.setScale(def.scale);
  eng::SkeletonLoad load = json_.readAsset(def.file);
  if (load) {
    data_ = std::move(load.data);
  } else {
    // A missing rig is an asset fault; the figure stays empty rather than taking the game down.
    eng::reportSkeletonError(load.error.empty() ? "cannot read skeleton " + def.file : load.error);
    data_ = std::make_shared<const eng::SkeletonData>();
  }
  skeleton_ = std::make_unique<eng::Skeleton>(data_);
  if (!def.skin.empty()) skeleton_->setSkin(def.skin);
  // The hook reaches the derived actor's naming rules only when drawing, after it is built.
  skeleton_->setImageHook(
      [this](const eng::RegionAttachment& attachment) { return createImage(attachment); });
  skeleton_->setFlipX(def.flipX);
  skeleton_->setToSetupPose();
  eng::AnimationStateData mixes(data_);
  for (const auto& c : def.crossfades) mixes.setMix(c.from, c.to, c.seconds);
  state_ = std::make_unique<eng::AnimationState>(std::move(mixes));
}

SkeletalActor::~SkeletalActor() {
  pause();
}

double SkeletalActor::clockSeconds() {
  eng::App* app = eng::App::get();
  return app == nullptr ? 0 : app->now() / 1000.0;
}

void SkeletalActor::registerStep() {
  if (listener_) return;
  // The step holds the actor weakly: an actor gone before the app removes its step does nothing.
  std::weak_ptr<int> alive = alive_;
  auto step = [this, alive](const eng::FrameEvent& e) {
    if (alive.lock()) handleFrame(e);
  };
  if (viaHub_) {
    listener_ = addActorFrameListener(std::move(step), label_);
  } else if (eng::App* app = eng::App::get()) {
    listener_ = {app->addFrameListener(std::move(step)), false};
  }
}

void SkeletalActor::init() {
  registerStep();
}

void SkeletalActor::pause() {
  // Either way of registering is undone by the handle, which knows the way it was made.
  removeActorFrameListener(listener_, label_);
}

void SkeletalActor::resumeStep() {
  lastTime_ = clockSeconds();
  registerStep();
}

void SkeletalActor::handleFrame(const eng::FrameEvent& event) {
  double now = event.time / 1000.0;
  double step = now - lastTime_;
  lastTime_ = now;
  if (guard_) {
    step = 0;
    guard_ = false;
  }
  animate(step);
}

void SkeletalActor::animate(double step) {
  state_->update(step * speed_);
  state_->apply(*skeleton_);
  skeleton_->updateWorldTransform();
}

eng::DisplayObjectPtr SkeletalActor::createImage(const eng::RegionAttachment& attachment) {
  return eng::Image::create(imageFolder_ + attachment.name + ".png");
}

bool SkeletalActor::setAnimation(std::string_view name, bool loop) {
  return state_->setAnimation(name, loop);
}

void SkeletalActor::showNow() {
  state_->apply(*skeleton_);
  skeleton_->updateWorldTransform();
}

double SkeletalActor::duration(std::string_view animation) const {
  const eng::Animation* a = data_->findAnimation(animation);
  return a == nullptr ? 0 : a->duration;
}

eng::TimerId SkeletalActor::after(double ms, std::function<void()> fn) {
  eng::App* app = eng::App::get();
  if (app == nullptr) return 0;
  std::weak_ptr<int> alive = alive_;
  return app->service<eng::Timers>().performWithDelay(
      ms, [alive, fn = std::move(fn)](const eng::TimerEvent&) {
        if (alive.lock()) fn();
      });
}

}  // namespace game
