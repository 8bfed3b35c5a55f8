/*
 * Emits, moves and draws the particles of one emitter from its parameter record. Creation
 * registers the emitter with the app's particle service, which holds it weakly and calls advance
 * once a frame, so the caller must keep the returned pointer. Advance turns elapsed time into new
 * particles, then ages and moves the live ones; render turns the survivors into one triangle
 * batch. Positions are kept in the emitter's own coordinates or in those of another group, and
 * both emitting and drawing must convert through the same choice.
 */
#include "engine/particles/emitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/display/group.h"
#include "engine/display/renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/util/json_util.h"

namespace eng {
namespace {

constexpr double kRadians = M_PI / 180.0;

// A uniform draw in [-1, 1], the spread every variance is multiplied by.
double spread(std::mt19937& random) {
  // The distribution is made anew for each draw, so the generator passed in holds the only random
  // state.
  return std::uniform_real_distribution<double>(-1.0, 1.0)(random);
}

}  // namespace

std::shared_ptr<Emitter> Emitter::create(const EmitterParams& params,
                                         const std::string& besidePath) {
  std::shared_ptr<Emitter> e(new Emitter());
  e->params_ = params;
  // NaN would pass through std::clamp unchanged and reach the cast to size_t in advance, so any
  // non-finite count becomes 0, which emits nothing. A finite 25000 is cut to 10000.
  if (!std::isfinite(e->params_.maxParticles)) e->params_.maxParticles = 0;
  e->params_.maxParticles = std::clamp(e->params_.maxParticles, 0.0, double(kParticleLimit));
  const std::string& tex = params.textureFileName;
  if (!tex.empty())
    e->texture_ = besidePath.empty() ? resolveAsset(tex) : resolveAssetBeside(besidePath, tex);
  // Without an app the emitter is still made, but it is not registered, and moves only when its
  // owner calls advance.
  if (App* app = App::get()) app->service<ParticleSystem>().add(e);
  return e;
}

std::shared_ptr<Emitter> Emitter::load(const std::string& path) {
  auto file = resolveAsset(path);
  if (!file) return nullptr;
  auto j = readJsonObjectFile(*file, maxEmitterFileBytes);
  if (!j) {
    std::fprintf(stderr,
                 "warning: emitter file %s is not a JSON object of at most %d levels and %zu "
                 "bytes\n",
                 path.c_str(), maxJsonDepth, maxEmitterFileBytes);
    return nullptr;
  }
  // The emitter file's own path is passed on so that its texture is looked up beside it.
  return create(EmitterParams::fromJson(*j), path);
}

// Live particles are kept and still count towards maxParticles after a restart.
void Emitter::start() {
  emitting_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
}

void Emitter::stop() {
  emitting_ = false;
}

void Emitter::setParticleGroup(const std::shared_ptr<Group>& group) {
  // Particles already out are in the old coordinates; moving them over would make them jump.
  particles_.clear();
  // The weak pointer does not keep the group alive. An expired one looks the same as one never
  // set, so useSpace_ records which case holds.
  space_ = group;
  useSpace_ = group != nullptr;
}

std::optional<Point> Emitter::source() const {
  if (!useSpace_) return Point{0, 0};
  auto group = space_.lock();
  if (!group) return std::nullopt;  // the group is gone: nowhere to lay particles
  return group->contentToLocal(localToContent(Point{0, 0}));
}

void Emitter::emit(std::mt19937& random, Point source) {
  const EmitterParams& p = params_;
  // Any value other than -1 counts as 1. With angle 90 and speed 10, -1 gives a velocity of (0,
  // -10), up the screen, and 1 gives (0, 10), down it.
  const double ySign = p.yCoordFlipped == -1 ? -1 : 1;
  Particle q;
  // Negative draws are clamped: no life, size or colour below zero.
  q.life = std::max(0.0, p.particleLifespan + p.particleLifespanVariance * spread(random));
  // The origin is the source without the position spread; radial and tangential directions, and
  // the circle of type 1, are measured from it.
  q.origin = source;
  q.pos = {source.x + p.sourcePositionVariancex * spread(random),
           source.y + p.sourcePositionVariancey * spread(random)};
  double a = (p.angle + p.angleVariance * spread(random)) * kRadians;
  // Both branches make three draws, so each particle takes the same number from the stream shared
  // by all emitters. Adding or reordering draws changes every later particle of a seeded run.
  if (p.emitterType == 1) {
    q.radius = p.maxRadius + p.maxRadiusVariance * spread(random);
    double end = p.minRadius + p.minRadiusVariance * spread(random);
    // Deltas are per second of life: a radius going from 100 to 20 over 2 seconds changes by -40 a
    // second. The test on life avoids a division by zero.
    q.radiusDelta = q.life > 0 ? (end - q.radius) / q.life : 0;
    q.angle = a;
    q.degreesPerSecond = p.rotatePerSecond + p.rotatePerSecondVariance * spread(random);
  } else {
    double speed = p.speed + p.speedVariance * spread(random);
    q.dir = {std::cos(a) * speed, ySign * std::sin(a) * speed};
    q.radialAccel = p.radialAcceleration + p.radialAccelVariance * spread(random);
    q.tangentialAccel = p.tangentialAcceleration + p.tangentialAccelVariance * spread(random);
  }
  double startSize =
      std::max(0.0, p.startParticleSize + p.startParticleSizeVariance * spread(random));
  double endSize =
      std::max(0.0, p.finishParticleSize + p.finishParticleSizeVariance * spread(random));
  q.size = startSize;
  q.sizeDelta = q.life > 0 ? (endSize - startSize) / q.life : 0;
  double rotStart = p.rotationStart + p.rotationStartVariance * spread(random);
  double rotEnd = p.rotationEnd + p.rotationEndVariance * spread(random);
  q.rotation = rotStart;
  q.rotationDelta = q.life > 0 ? (rotEnd - rotStart) / q.life : 0;
  const double start[4] = {p.startColorRed, p.startColorGreen, p.startColorBlue, p.startColorAlpha};
  const double startVar[4] = {p.startColorVarianceRed, p.startColorVarianceGreen,
                              p.startColorVarianceBlue, p.startColorVarianceAlpha};
  const double finish[4] = {p.finishColorRed, p.finishColorGreen, p.finishColorBlue,
                            p.finishColorAlpha};
  const double finishVar[4] = {p.finishColorVarianceRed, p.finishColorVarianceGreen,
                               p.finishColorVarianceBlue, p.finishColorVarianceAlpha};
  for (int i = 0; i < 4; ++i) {
    // Both ends are clamped before the slope is taken, so the fade runs between colours that can
    // be shown.
    double s = std::clamp(start[i] + startVar[i] * spread(random), 0.0, 1.0);
    double f = std::clamp(finish[i] + finishVar[i] * spread(random), 0.0, 1.0);
    q.color[i] = s;
    q.colorDelta[i] = q.life > 0 ? (f - s) / q.life : 0;
  }
  // A particle drawn with no life never shows; it still took its turn of the rate.
  if (q.life > 0) particles_.push_back(q);
}

void Emitter::advance(double dt, std::mt19937& random) {
  const EmitterParams& p = params_;
  const double rate = p.emissionRate();
  if (emitting_ && rate > 0) {
    const auto max = static_cast<std::size_t>(p.maxParticles);
    if (auto src = source()) {
      const double interval = 1.0 / rate;
      // Time spent full is not saved up, otherwise a burst would follow as soon as places came
      // free.
      if (particles_.size() < max) emitCounter_ += dt;
      // The remainder carries over to the next call: at an interval of 0.01 s, a step of 0.035 s
      // emits three and leaves 0.005. The small tolerance keeps rounding from delaying a particle
      // by a frame.
      while (particles_.size() < max && emitCounter_ + 1e-9 >= interval) {
        emit(random, *src);
        emitCounter_ -= interval;
      }
    }
    // Counted even when the particle group is gone, so a limited duration still runs out.
    elapsed_ += dt;
    // A negative duration emits until stopped.
    if (p.duration >= 0 && elapsed_ + 1e-9 >= p.duration) stop();
  }

  const double ySign = p.yCoordFlipped == -1 ? -1 : 1;
  const Point gravity{p.gravityx, ySign * p.gravityy};
  // Particles emitted above are in this loop too, and lose dt of life at once.
  for (Particle& q : particles_) {
    q.life -= dt;
    if (q.life <= 0) continue;
    if (p.emitterType == 1) {
      q.angle += q.degreesPerSecond * kRadians * dt;
      q.radius += q.radiusDelta * dt;
      // The position is computed afresh from origin, angle and radius, replacing the one set in
      // emit. Angle 0 lies to the left of the origin.
      q.pos = {q.origin.x - std::cos(q.angle) * q.radius,
               q.origin.y - ySign * std::sin(q.angle) * q.radius};
    } else {
      Point radial{q.pos.x - q.origin.x, q.pos.y - q.origin.y};
      double len = std::hypot(radial.x, radial.y);
      // A particle exactly on its origin has no direction; the zero vector is kept, leaving
      // gravity alone to act on it.
      if (len > 0) radial = {radial.x / len, radial.y / len};
      // Across the radial direction, turning the way the record's own y axis turns.
      Point tangential{-ySign * radial.y, ySign * radial.x};
      q.dir.x += (radial.x * q.radialAccel + tangential.x * q.tangentialAccel + gravity.x) * dt;
      q.dir.y += (radial.y * q.radialAccel + tangential.y * q.tangentialAccel + gravity.y) * dt;
      // Uses the velocity just updated above; swapping the two steps would change the paths.
      q.pos.x += q.dir.x * dt;
      q.pos.y += q.dir.y * dt;
    }
    for (int i = 0; i < 4; ++i)
      q.color[i] = std::clamp(q.color[i] + q.colorDelta[i] * dt, 0.0, 1.0);
    q.size = std::max(0.0, q.size + q.sizeDelta * dt);
    q.rotation += q.rotationDelta * dt;
  }
  // Removal waits until the loop is over, since erasing inside it would invalidate the iteration.
  std::erase_if(particles_, [](const Particle& q) { return q.life <= 0; });
}

void Emitter::render(Renderer& r, const Affine& world, float alpha) {
  if (particles_.empty() || alpha <= 0) return;
  Affine t = world;
  if (useSpace_) {
    auto group = space_.lock();
    if (!group) return;
    // From the emitter's window transform back up to the stage, then down into the group.
    t = world * contentTransform().inverse() * group->contentTransform();
  }
  TexturePtr tex = texture_ ? r.loadTexture(*texture_) : nullptr;

  // One batch for the whole emitter: a quad per particle.
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(particles_.size() * 4);
  indices.reserve(particles_.size() * 6);
  static constexpr double kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Particle& q : particles_) {
    // Skipped particles add no vertices, which is why the indices can still be empty after the
    // loop.
    if (q.size <= 0 || q.color[3] <= 0) continue;
    const double half = q.size / 2;
    const double cs = std::cos(q.rotation * kRadians), sn = std::sin(q.rotation * kRadians);
    const Color c{float(q.color[0]), float(q.color[1]), float(q.color[2]),
                  float(q.color[3]) * alpha};
    // Indices count from this quad's first vertex: the second quad drawn has base 4 and uses 4, 5,
    // 6 and 4, 6, 7.
    const int base = static_cast<int>(vertices.size());
    for (int k = 0; k < 4; ++k) {
      double lx = kCorners[k][0] * half, ly = kCorners[k][1] * half;
      // The corner is turned about the particle's centre before the transform, so the emitter's
      // scale and rotation apply to the whole quad. At size 10 and rotation 90, corner (-5, -5)
      // lands at (5, -5) from the centre.
      Point w = t.apply(Point{q.pos.x + lx * cs - ly * sn, q.pos.y + lx * sn + ly * cs});
      vertices.push_back(Vertex{float(w.x), float(w.y), c, kUv[k][0], kUv[k][1]});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
  }
  if (indices.empty()) return;
  r.drawTriangles(vertices, indices, tex.get(),
                  params_.additive() ? BlendMode::Add : BlendMode::Normal);
}

}  // namespace eng
