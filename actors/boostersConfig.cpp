/*
 * Builds a JSON table of particle records, pictures and sounds keyed by booster id, and turns one
 * booster's entries into typed settings. Records start as a full copy of one base flame, with
 * helpers overriding the values that differ. A lookup first resolves the id to one that has an
 * emitter list, then fills in the open durations, converts each record and picks picture and
 * sound. That step writes into the table, so an instance carries state from one set-up to the
 * next.
 */
#include "actors/boostersConfig.h"

#include <utility>

namespace game {

namespace {

using nlohmann::json;

// The classic ultra ball's flame: short-lived orange particles fading to a transparent pale tint
// while shrinking to nothing, blended additively and pushed to the left. The other records are
// this one with a few values changed.
json classicFlame() {
  // A braced list of pairs that each begin with a string becomes a JSON object, so these are keys
  // and values. The duration of -1 is the mark setUp looks for: a record built from this one
  // without a duration of its own takes the ultra mode's length.
  return {
      {"emitterType", 0},
      {"maxParticles", 50},
      {"duration", -1},
      {"particleLifespan", 0.05},
      {"particleLifespanVariance", 1.17},
      {"angle", 213.11},
      {"angleVariance", 132.62},
      {"speed", 126},
      {"speedVariance", 23.79},
      {"gravityx", -228},
      {"gravityy", 21.05},
      {"radialAcceleration", -225},
      {"radialAccelVariance", -198},
      {"tangentialAcceleration", 5.74},
      {"tangentialAccelVariance", -510.11},
      {"sourcePositionVariancex", 0},
      {"sourcePositionVariancey", 0},
      {"minRadius", 0},
      {"minRadiusVariance", 0},
      {"maxRadius", 1},
      {"maxRadiusVariance", 72.63},
      {"rotatePerSecond", 0},
      {"rotatePerSecondVariance", 153.95},
      {"startParticleSize", 4.95},
      {"startParticleSizeVariance", 0.47},
      {"finishParticleSize", 0},
      {"finishParticleSizeVariance", 0},
      {"rotationStart", 0},
      {"rotationStartVariance", 0},
      {"rotationEnd", 0},
      {"rotationEndVariance", 0},
      {"startColorRed", 0.8373094},
      {"startColorGreen", 0.3031555},
      {"startColorBlue", 0},
      {"startColorAlpha", 1},
      {"startColorVarianceRed", 0},
      {"startColorVarianceGreen", 0},
      {"startColorVarianceBlue", 0},
      {"startColorVarianceAlpha", 1},
      {"finishColorRed", 1},
      {"finishColorGreen", 0.5443883},
      {"finishColorBlue", 0.3699196},
      {"finishColorAlpha", 0},
      {"finishColorVarianceRed", 0},
      {"finishColorVarianceGreen", 0},
      {"finishColorVarianceBlue", 0},
      {"finishColorVarianceAlpha", 0},
      {"blendFuncSource", 770},
      {"blendFuncDestination", 1},
      {"textureFileName", "fire.png"},
      {"yCoordFlipped", -1},
      {"absolutePosition", true},
  };
}

// The classic flame with the given values in place of its own.
json flameWith(const json& changes) {
  // Starting from a full copy means a record carries every key of the flame, however few are
  // changed. update replaces keys that exist and adds new ones, which is how onKick gets in
  // although the flame has no such key.
  json record = classicFlame();
  record.update(changes);
  return record;
}

// A burst of sparks round the ball at a kick: a short radial puff, not a trail.
json kickSparks(double red, double green, double blue) {
  // The duration of 0.25 is not -1, so setUp leaves it alone and the puff stays short whatever the
  // ultra mode's length. Start and finish share one colour, while the flame's finish alpha of 0
  // and finish size of 0 still apply, so sparks fade and shrink without changing hue.
  return flameWith({{"maxParticles", 30},
                    {"duration", 0.25},
                    {"particleLifespan", 0.4},
                    {"particleLifespanVariance", 0.2},
                    {"angle", 0},
                    {"angleVariance", 180},
                    {"speed", 160},
                    {"speedVariance", 40},
                    {"gravityx", 0},
                    {"gravityy", 0},
                    {"radialAcceleration", -120},
                    {"radialAccelVariance", 0},
                    {"tangentialAcceleration", 0},
                    {"tangentialAccelVariance", 0},
                    {"startParticleSize", 8},
                    {"startParticleSizeVariance", 3},
                    {"startColorRed", red},
                    {"startColorGreen", green},
                    {"startColorBlue", blue},
                    {"startColorVarianceAlpha", 0},
                    {"finishColorRed", red},
                    {"finishColorGreen", green},
                    {"finishColorBlue", blue},
                    {"absolutePosition", false},
                    {"onKick", true}});
}

// A flame trail in one colour, fading to another.
json trail(double r0, double g0, double b0, double r1, double g1, double b1) {
  // Only the six colour values change. Alpha still runs to 0, and duration stays -1, so a trail
  // lasts for the whole ultra mode.
  return flameWith({{"startColorRed", r0},
                    {"startColorGreen", g0},
                    {"startColorBlue", b0},
                    {"finishColorRed", r1},
                    {"finishColorGreen", g1},
                    {"finishColorBlue", b1}});
}

// Each booster's value must be an array, because hasEmitterList tells boosters from the two maps
// by that alone. The order inside an array is the order in which setUp hands the emitters over.
json buildTable() {
  json t = json::object();
  t["ultraBall"] = json::array({classicFlame(), kickSparks(1, 0.6, 0.2)});
  // The second flame changes its start colour only, so it goes from red to the classic pale tint,
  // over a trail that ends in yellow.
  t["fireBall"] = json::array({trail(1, 0.45, 0.05, 1, 0.85, 0.2),
                               flameWith({{"maxParticles", 30},
                                          {"startParticleSize", 7},
                                          {"startColorRed", 1},
                                          {"startColorGreen", 0.2},
                                          {"startColorBlue", 0},
                                          {"gravityy", -40}}),
                               kickSparks(1, 0.5, 0)});
  // Unlike the flame, these particles grow, from 9 to 14, and the changed blend destination takes
  // them off the flame's additive blending.
  t["purpleSmoke"] = json::array({flameWith({{"particleLifespan", 0.3},
                                             {"startParticleSize", 9},
                                             {"finishParticleSize", 14},
                                             {"startColorRed", 0.55},
                                             {"startColorGreen", 0.15},
                                             {"startColorBlue", 0.8},
                                             {"finishColorRed", 0.3},
                                             {"finishColorGreen", 0.1},
                                             {"finishColorBlue", 0.45},
                                             {"blendFuncDestination", 771},
                                             {"gravityx", -160},
                                             {"gravityy", -30}}),
                                  kickSparks(0.7, 0.3, 1)});
  // Two trails run together, one from red to blue and one from green to yellow, so the mix shows
  // several hues at once.
  t["rgbGlow"] = json::array(
      {trail(1, 0.1, 0.1, 0.1, 0.3, 1), trail(0.1, 1, 0.2, 1, 1, 0.1), kickSparks(1, 1, 1)});
  // The second record is a sparse layer of small white flakes; its gravityy of 60 replaces the
  // flame's 21.05.
  t["ice"] = json::array({trail(0.55, 0.85, 1, 0.9, 0.97, 1),
                          flameWith({{"maxParticles", 25},
                                     {"startParticleSize", 3},
                                     {"particleLifespan", 0.5},
                                     {"startColorRed", 1},
                                     {"startColorGreen", 1},
                                     {"startColorBlue", 1},
                                     {"finishColorRed", 0.6},
                                     {"finishColorGreen", 0.85},
                                     {"finishColorBlue", 1},
                                     {"gravityy", 60}}),
                          kickSparks(0.6, 0.9, 1)});
  // The second record changes emitterType and so sets its own radius and rotation values; without
  // them it would keep the flame's, such as a maxRadiusVariance of 72.63. It is no trail
  // (absolutePosition is false), yet it keeps the duration of -1 and lasts as long as the trail
  // beside it.
  t["electric"] = json::array({trail(0.3, 0.6, 1, 0.9, 0.95, 1),
                               flameWith({{"emitterType", 1},
                                          {"maxParticles", 40},
                                          {"maxRadius", 18},
                                          {"maxRadiusVariance", 6},
                                          {"minRadius", 0},
                                          {"rotatePerSecond", 720},
                                          {"particleLifespan", 0.2},
                                          {"startColorRed", 0.8},
                                          {"startColorGreen", 0.9},
                                          {"startColorBlue", 1},
                                          {"absolutePosition", false}}),
                               kickSparks(0.5, 0.8, 1)});
  // Start and finish size are both 8 with no variance, so the particles keep one size instead of
  // shrinking away.
  t["pixelBall"] = json::array({flameWith({{"startParticleSize", 8},
                                           {"startParticleSizeVariance", 0},
                                           {"finishParticleSize", 8},
                                           {"startColorRed", 0.2},
                                           {"startColorGreen", 1},
                                           {"startColorBlue", 0.3},
                                           {"finishColorRed", 0.1},
                                           {"finishColorGreen", 0.5},
                                           {"finishColorBlue", 1},
                                           {"blendFuncDestination", 771}}),
                                kickSparks(0.2, 1, 0.3)});

  // The maps share the top level with the boosters but are objects, not arrays, so their names
  // can't be taken for booster ids. All seven boosters have a picture here.
  t["ultraBallsImgs"] = {
      {"fireBall", "images/boostparticles/UltraBallIToonFire.png"},
      {"ice", "images/boostparticles/UltraBallIcyBall.png"},
      {"rgbGlow", "images/boostparticles/UltraBallIcyRGB.png"},
      {"electric", "images/boostparticles/UltraBallIElectric.png"},
      {"pixelBall", "images/boostparticles/PixelBall.png"},
      {"ultraBall", "images/boostparticles/ClassicFireBall.png"},
      {"purpleSmoke", "images/boostparticles/PurpleBall.png"},
  };
  // ultraBall, fireBall and purpleSmoke have no entry, so entryOr gives them
  // kDefaultUltraKickSound.
  t["ultraBallsSounds"] = {
      {"pixelBall", "sounds/PixelFireKick.mp3"},
      {"ice", "sounds/IceKick.mp3"},
      {"rgbGlow", "sounds/RainbowKick.mp3"},
      {"electric", "sounds/ElectricKick.mp3"},
  };
  return t;
}

// A missing key or a value that is not a boolean counts as false. Trails depend on this, since
// they carry no onKick key.
bool flag(const json& record, const char* key) {
  auto it = record.find(key);
  return it != record.end() && it->is_boolean() && it->get<bool>();
}

// The map's entry for the id, else the default.
std::string entryOr(const json& map, const std::string& id, std::string_view fallback) {
  // The type check comes before get, which would throw on a value that is not a string.
  auto it = map.find(id);
  if (it != map.end() && it->is_string()) return it->get<std::string>();
  return std::string(fallback);
}

}  // namespace

// Every instance builds its own table, so durations written through one do not show in another.
BoostersConfig::BoostersConfig() : table_(buildTable()) {}

BoostersConfig::BoostersConfig(eng::App& /*app*/) : BoostersConfig() {}

bool BoostersConfig::hasEmitterList(std::string_view boosterId) const {
  // An id that names one of the maps, such as "ultraBallsImgs", is found but is not an array, so
  // it gives false and resolve turns it into ultraBall.
  auto it = table_.find(std::string(boosterId));
  return it != table_.end() && it->is_array();
}

std::string BoostersConfig::resolve(std::string_view boosterId) const {
  return std::string(hasEmitterList(boosterId) ? boosterId : kFallbackBooster);
}

// With ultraModeMs at 8000, a trail's duration goes from -1 to 8. A second call with 5000 finds 8,
// not -1, and leaves it.
BoosterEffects BoostersConfig::setUp(std::string_view boosterId, double ultraModeMs) {
  BoosterEffects out;
  out.boosterId = resolve(boosterId);
  // The id has to be resolved before this: operator[] on a table that can be changed would add a
  // null entry for an unknown key. The loop takes records by reference so that the new duration
  // lands in the table and not in a copy.
  for (json& record : table_[out.boosterId]) {
    // -1 stands for the whole ultra mode; once written, the record keeps it.
    auto d = record.find("duration");
    if (d != record.end() && d->is_number() && d->get<double>() == -1) *d = ultraModeMs / 1000;
    // fromJson runs after the duration is written, so the emitter gets the real length and not the
    // -1 mark.
    out.emitters.push_back({eng::EmitterParams::fromJson(record), flag(record, "absolutePosition"),
                            flag(record, "onKick")});
  }
  // Both maps are read with the resolved id, so an unknown booster gets ultraBall's own picture,
  // not kDefaultUltraBallImage.
  out.ballImage = entryOr(table_["ultraBallsImgs"], out.boosterId, kDefaultUltraBallImage);
  out.kickSound = entryOr(table_["ultraBallsSounds"], out.boosterId, kDefaultUltraKickSound);
  return out;
}

}  // namespace game
