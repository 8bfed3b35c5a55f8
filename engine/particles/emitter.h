// Emitter: a display object that emits particles from a parameter record, from its creation
// until stopped. It is positioned, faded, scaled, hidden and moved by transitions like any other
// object; every live emitter advances in the frame's animations step, drawing its random numbers
// from the particle service's own stream, never from the game's.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/display/display_object.h"
#include "engine/particles/emitter_params.h"

namespace eng {

class Group;

class Emitter : public DisplayObject {
 public:
  // Particles an emitter keeps alive at most, whatever its record asks.
  static constexpr int kParticleLimit = 10000;
  // The largest emitter file read; our files are a few kilobytes.
  static constexpr std::size_t maxEmitterFileBytes = 1u << 20;

  // From a record. Its textureFileName is looked up next to the asset `besidePath` when one is
  // given, then under the asset roots; none draws plain squares.
  static std::shared_ptr<Emitter> create(const EmitterParams& params,
                                         const std::string& besidePath = {});
  // From an emitter JSON file (an asset path); null with a warning when missing or unreadable,
  // and when nested too deep or larger than maxEmitterFileBytes. Numbers out of a field's range
  // leave its default.
  static std::shared_ptr<Emitter> load(const std::string& path);

  const EmitterParams& params() const { return params_; }
  // The particle picture's file, absent when the record names none or it cannot be found.
  const std::optional<std::filesystem::path>& textureFile() const { return texture_; }

  // start begins emitting again with the emission time counted from now; stop ends emitting and
  // lets the live particles finish their lives.
  void start();
  void stop();
  bool isEmitting() const { return emitting_; }
  std::size_t particleCount() const { return particles_.size(); }

  // Lays new particles in another group's coordinates, so that they stay where they were
  // emitted while the emitter moves on (a trail); null lays them in the emitter's own.
  void setParticleGroup(const std::shared_ptr<Group>& group);

  // Advances by the given seconds: emits what the rate allows, then moves every particle.
  void advance(double seconds, std::mt19937& random);

  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  Emitter() = default;

 private:
  struct Particle {
    Point pos, origin, dir;
    double radialAccel = 0, tangentialAccel = 0;
    double radius = 0, radiusDelta = 0, angle = 0, degreesPerSecond = 0;
    double size = 0, sizeDelta = 0, rotation = 0, rotationDelta = 0;
    double color[4] = {}, colorDelta[4] = {};
    double life = 0;
  };

  void emit(std::mt19937& random, Point source);
  // The emitter's origin in the coordinates the particles are laid in.
  std::optional<Point> source() const;

  EmitterParams params_;
  std::optional<std::filesystem::path> texture_;
  std::vector<Particle> particles_;
  std::weak_ptr<Group> space_;
  bool useSpace_ = false;
  bool emitting_ = true;
  double elapsed_ = 0;
  double emitCounter_ = 0;
};

}  // namespace eng
