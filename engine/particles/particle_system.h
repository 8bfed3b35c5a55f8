// ParticleSystem: the per-app service (app.service<eng::ParticleSystem>()) that advances every
// live emitter in the frame's animations step, paused game or not, with a random stream of its
// own so that particles never change the game's draws.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace eng {

class App;
class Emitter;
using ListenerId = std::uint64_t;

class ParticleSystem {
 public:
  explicit ParticleSystem(App& app);
  ~ParticleSystem();
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  // Emitter::create registers every emitter here; it is held weakly and dropped once gone.
  void add(const std::shared_ptr<Emitter>& emitter);
  std::size_t emitterCount() const;
  std::mt19937& random() { return random_; }

 private:
  App& app_;
  ListenerId hook_ = 0;
  std::vector<std::weak_ptr<Emitter>> emitters_;
  std::mt19937 random_;
};

}  // namespace eng
