/*
 * Fills an emitter's parameter record from JSON and derives its emission rate. Two tables pair
 * each numeric key with a pointer to its field, one for doubles and one for ints, and fromJson
 * walks both over a record that starts with its defaults. Values are taken as they come, with no
 * check of one field against another; Emitter limits the particle count, and clamps lives, sizes
 * and colours as it draws them.
 */
#include "engine/particles/emitter_params.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/util/json_util.h"

namespace eng {
namespace {

// A value out of the field's range counts as absent, as one of another type: the default stays.
template <typename T>
void read(const nlohmann::json& j, const char* key, T& out) {
  // T is deduced from the field, so the range a number must fit is that of the field's own type.
  // An empty result leaves out untouched.
  if (auto v = memberNumber<T>(j, key)) out = *v;
}

using DoubleField = double EmitterParams::*;
using IntField = int EmitterParams::*;

// A new double field has to be listed here as well as declared, or fromJson never reads it and it
// silently keeps its default.
const std::pair<const char*, DoubleField> kNumbers[] = {
    {"maxParticles", &EmitterParams::maxParticles},
    {"duration", &EmitterParams::duration},
    {"particleLifespan", &EmitterParams::particleLifespan},
    {"particleLifespanVariance", &EmitterParams::particleLifespanVariance},
    {"angle", &EmitterParams::angle},
    {"angleVariance", &EmitterParams::angleVariance},
    {"speed", &EmitterParams::speed},
    {"speedVariance", &EmitterParams::speedVariance},
    {"gravityx", &EmitterParams::gravityx},
    {"gravityy", &EmitterParams::gravityy},
    {"radialAcceleration", &EmitterParams::radialAcceleration},
    {"radialAccelVariance", &EmitterParams::radialAccelVariance},
    {"tangentialAcceleration", &EmitterParams::tangentialAcceleration},
    {"tangentialAccelVariance", &EmitterParams::tangentialAccelVariance},
    {"sourcePositionVariancex", &EmitterParams::sourcePositionVariancex},
    {"sourcePositionVariancey", &EmitterParams::sourcePositionVariancey},
    {"minRadius", &EmitterParams::minRadius},
    {"minRadiusVariance", &EmitterParams::minRadiusVariance},
    {"maxRadius", &EmitterParams::maxRadius},
    {"maxRadiusVariance", &EmitterParams::maxRadiusVariance},
    {"rotatePerSecond", &EmitterParams::rotatePerSecond},
    {"rotatePerSecondVariance", &EmitterParams::rotatePerSecondVariance},
    {"startParticleSize", &EmitterParams::startParticleSize},
    {"startParticleSizeVariance", &EmitterParams::startParticleSizeVariance},
    {"finishParticleSize", &EmitterParams::finishParticleSize},
    {"finishParticleSizeVariance", &EmitterParams::finishParticleSizeVariance},
    {"rotationStart", &EmitterParams::rotationStart},
    {"rotationStartVariance", &EmitterParams::rotationStartVariance},
    {"rotationEnd", &EmitterParams::rotationEnd},
    {"rotationEndVariance", &EmitterParams::rotationEndVariance},
    {"startColorRed", &EmitterParams::startColorRed},
    {"startColorGreen", &EmitterParams::startColorGreen},
    {"startColorBlue", &EmitterParams::startColorBlue},
    {"startColorAlpha", &EmitterParams::startColorAlpha},
    {"startColorVarianceRed", &EmitterParams::startColorVarianceRed},
    {"startColorVarianceGreen", &EmitterParams::startColorVarianceGreen},
    {"startColorVarianceBlue", &EmitterParams::startColorVarianceBlue},
    {"startColorVarianceAlpha", &EmitterParams::startColorVarianceAlpha},
    {"finishColorRed", &EmitterParams::finishColorRed},
    {"finishColorGreen", &EmitterParams::finishColorGreen},
    {"finishColorBlue", &EmitterParams::finishColorBlue},
    {"finishColorAlpha", &EmitterParams::finishColorAlpha},
    {"finishColorVarianceRed", &EmitterParams::finishColorVarianceRed},
    {"finishColorVarianceGreen", &EmitterParams::finishColorVarianceGreen},
    {"finishColorVarianceBlue", &EmitterParams::finishColorVarianceBlue},
    {"finishColorVarianceAlpha", &EmitterParams::finishColorVarianceAlpha},
};

// Kept apart from the table above because a pointer to an int member has another type than one to
// a double member.
const std::pair<const char*, IntField> kWholeNumbers[] = {
    {"emitterType", &EmitterParams::emitterType},
    {"blendFuncSource", &EmitterParams::blendFuncSource},
    {"blendFuncDestination", &EmitterParams::blendFuncDestination},
    {"yCoordFlipped", &EmitterParams::yCoordFlipped},
};

}  // namespace

EmitterParams EmitterParams::fromJson(const nlohmann::json& j) {
  EmitterParams p;
  // Anything but an object yields a record of defaults, not an error, so a caller that needs to
  // tell the two apart must check first.
  if (!j.is_object()) return p;
  for (const auto& [key, field] : kNumbers) read(j, key, p.*field);
  for (const auto& [key, field] : kWholeNumbers) read(j, key, p.*field);
  // The one string field, so it is read outside the tables. A missing key or a value of another
  // type leaves the name empty, and the emitter then has no texture.
  if (auto it = j.find("textureFileName"); it != j.end() && it->is_string()) {
    p.textureFileName = it->get<std::string>();
  }
  return p;
}

// Only the mean lifespan counts, not its variance: 100 particles living 2 seconds give 50 a
// second.
double EmitterParams::emissionRate() const {
  // Emitter::advance divides by the rate only when it is above 0, so this result switches emission
  // off.
  if (maxParticles <= 0) return 0;
  // A lifespan of 0 would be an endless rate; one frame's worth refills the emitter at once.
  return maxParticles / std::max(particleLifespan, 1.0 / 30);
}

}  // namespace eng
