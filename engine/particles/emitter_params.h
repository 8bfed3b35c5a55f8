// The parameter record a particle emitter is made from. Field names are the keys of the emitter
// JSON files and of the game's booster records, letter for letter.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

struct EmitterParams {
  int emitterType = 0;  // 0 gravity, 1 radial
  double maxParticles = 100;
  double duration = -1;  // seconds of emission; -1 emits until stopped
  double particleLifespan = 1, particleLifespanVariance = 0;  // seconds
  double angle = 0, angleVariance = 0;                        // degrees
  double speed = 0, speedVariance = 0;                        // units per second
  double gravityx = 0, gravityy = 0;                          // units per second squared
  double radialAcceleration = 0, radialAccelVariance = 0;
  double tangentialAcceleration = 0, tangentialAccelVariance = 0;
  double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
  // Radial emitters: particles spiral from maxRadius to minRadius.
  double minRadius = 0, minRadiusVariance = 0, maxRadius = 0, maxRadiusVariance = 0;
  double rotatePerSecond = 0, rotatePerSecondVariance = 0;  // degrees per second
  double startParticleSize = 10, startParticleSizeVariance = 0;
  double finishParticleSize = 10, finishParticleSizeVariance = 0;
  double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  double startColorRed = 1, startColorGreen = 1, startColorBlue = 1, startColorAlpha = 1;
  double startColorVarianceRed = 0, startColorVarianceGreen = 0, startColorVarianceBlue = 0,
         startColorVarianceAlpha = 0;
  double finishColorRed = 1, finishColorGreen = 1, finishColorBlue = 1, finishColorAlpha = 0;
  double finishColorVarianceRed = 0, finishColorVarianceGreen = 0, finishColorVarianceBlue = 0,
         finishColorVarianceAlpha = 0;
  int blendFuncSource = 770, blendFuncDestination = 771;  // GL factors: 770/1 adds, 770/771 blends
  std::string textureFileName;
  // -1: the record's y axis points up (as the particle tools write it) and is turned over onto
  // the screen's; 1: its y already grows downwards.
  int yCoordFlipped = 1;

  // Reads every known key present in a JSON object; others keep their defaults. Keys of other
  // types than expected, and numbers out of their field's range, are ignored.
  static EmitterParams fromJson(const nlohmann::json& j);
  // Particles per second: maxParticles spread over one lifespan.
  double emissionRate() const;
  bool additive() const { return blendFuncDestination == 1; }
};

}  // namespace eng
