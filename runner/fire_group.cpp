/*
 * Holds the booster effects that travel with the ball: a set of emitters and the ball's special
 * picture in one group. setUp builds them for a booster and keeps them until another is selected;
 * the other methods place, start, stop and turn what it built. emitters_ and perKick_ run in step,
 * index by index.
 */
#include "runner/fire_group.h"

#include "runner/game_config.h"

namespace game {
namespace {

constexpr double kUltraBallScale = 0.5;

}  // namespace

FireGroup::FireGroup() : group_(eng::Group::create()) {
  group_->setName("fire");
  group_->setVisible(false);
}

// selectedBooster is also an output: it is replaced by the resolved id before the comparison. An
// empty result means nothing was rebuilt.
std::optional<std::string> FireGroup::setUp(BoostersConfig& table, std::string& selectedBooster,
                                            const std::shared_ptr<eng::Group>& scene) {
  selectedBooster = table.resolve(selectedBooster);
  if (selectedBooster == builtFor_) return std::nullopt;

  const BoosterEffects fx = table.setUp(selectedBooster, ULTRA_MODE_DURATION);
  group_->removeAll();
  emitters_.clear();
  perKick_.clear();
  for (const BoosterEmitter& entry : fx.emitters) {
    auto emitter = eng::Emitter::create(entry.params);
    emitter->stop();
    // These particles belong to the scene's group, so moving group_ does not carry them along.
    if (entry.absolutePosition) emitter->setParticleGroup(scene);
    group_->insert(emitter);
    emitters_.push_back(emitter);
    perKick_.push_back(entry.onKick);
  }
  // Drawn over the emitters.
  ultraBall_ = eng::Image::create(fx.ballImage);
  ultraBall_->setScale(kUltraBallScale, kUltraBallScale);
  group_->insert(ultraBall_);
  builtFor_ = fx.boosterId;
  return fx.kickSound;
}

void FireGroup::showAt(double x, double y) {
  group_->setPosition(x, y);
  group_->setVisible(true);
}

void FireGroup::hide() {
  group_->setVisible(false);
  stopEmitters();
}

// Starts only the emitters whose flag matches and leaves the others as they are.
void FireGroup::startEmitters(bool perKick) {
  for (std::size_t i = 0; i < emitters_.size(); ++i) {
    if (perKick_[i] == perKick) emitters_[i]->start();
  }
}

void FireGroup::stopEmitters() {
  for (auto& emitter : emitters_) emitter->stop();
}

void FireGroup::follow(double x, double y, double rotation) {
  group_->setPosition(x, y);
  // Only the picture turns, not the group with its emitters. Before the first setUp there is no
  // picture.
  if (ultraBall_) ultraBall_->setRotation(rotation);
}

// The filter sits on the current picture; a rebuild makes a new one, which needs it set again.
void FireGroup::setBallFilter(const eng::ImageFilter& filter) {
  if (ultraBall_) ultraBall_->setFilter(filter);
}

}  // namespace game
