#include "engine/particles/particle_system.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/particles/emitter.h"

namespace eng {

ParticleSystem::ParticleSystem(App& app) : app_(app) {
  // Seeded from the run's seed (so a headless run draws the same particles every time), turned
  // so that it never walks in step with the game's own stream.
  std::uint64_t seed = app.config().seed ? *app.config().seed : std::random_device{}();
  std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                    0x9a77u};
  random_.seed(seq);
  hook_ = app_.addStepHook(FrameStep::Animations, [this] {
    // Emitters made while these advance start in the next frame.
    auto live = emitters_;
    for (auto& w : live) {
      if (auto e = w.lock()) e->advance(1.0 / App::kFps, random_);
    }
    std::erase_if(emitters_, [](const auto& w) { return w.expired(); });
  });
}

ParticleSystem::~ParticleSystem() {
  app_.removeStepHook(hook_);
}

void ParticleSystem::add(const std::shared_ptr<Emitter>& emitter) {
  if (emitter) emitters_.push_back(emitter);
}

std::size_t ParticleSystem::emitterCount() const {
  return static_cast<std::size_t>(std::count_if(emitters_.begin(), emitters_.end(),
                                                [](const auto& w) { return !w.expired(); }));
}

}  // namespace eng
