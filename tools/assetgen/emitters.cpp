/*
 * Builds a fixed list of particle effects as JSON records, each with the path it is written to and
 * the path of its texture. build fills one Effect per file, changing just the settings that differ
 * from the neutral ones, and its add helper passes it to record, the one place where settings
 * become JSON keys. emitterFiles builds the list on the first call and keeps it; emitterKeys reads
 * its names from a neutral record, so the two cannot drift apart.
 */
#include "tools/assetgen/emitters.h"

#include <filesystem>

namespace assetgen {

using nlohmann::json;

namespace {

// Channels are fractions from 0 to 1, not the bytes of Rgba. The order matters, as the colours
// below are given as brace lists.
struct Colour {
  double r, g, b, a;
};

// The record of one effect; the settings not given stay neutral.
struct Effect {
  int type = 0;  // 0 gravity, 1 radial
  int maxParticles = 50;
  // The kick bursts and reveals set a short positive time; the field, snow, confetti and flame
  // effects keep -1.
  double duration = -1;
  // A Var setting is the spread around the setting it is named after.
  double life = 1, lifeVar = 0.2;
  // Degrees, with 90 pointing up and 270 down, as the confetti and the falling paper use them.
  double angle = 90, angleVar = 20;
  double speed = 60, speedVar = 10;
  double gravityX = 0, gravityY = 0;
  double radialAccel = 0, tangentialAccel = 0;
  double sourceVarX = 0, sourceVarY = 0;
  // Set only by the radial effect, type 1.
  double minRadius = 0, maxRadius = 0, maxRadiusVar = 0, rotatePerSecond = 0;
  double startSize = 8, startSizeVar = 2, finishSize = 2;
  double rotationStart = 0, rotationEnd = 0, rotationEndVar = 0;
  // By default a particle starts opaque white and ends white at alpha 0, so it fades out.
  Colour start{1, 1, 1, 1}, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0};
  bool additive = false;
  // A bare file name, taken relative to the emitter file's own folder.
  std::string texture;
};

// Writes the full set of keys whatever the effect uses; the variances that Effect has no setting
// for are written as 0. A key added here also appears in emitterKeys. The JSON library keeps
// object keys sorted, so the order of the lines does not affect the file.
json record(const Effect& e) {
  return json{{"emitterType", e.type},
              {"maxParticles", e.maxParticles},
              {"duration", e.duration},
              {"particleLifespan", e.life},
              {"particleLifespanVariance", e.lifeVar},
              {"angle", e.angle},
              {"angleVariance", e.angleVar},
              {"speed", e.speed},
              {"speedVariance", e.speedVar},
              {"gravityx", e.gravityX},
              {"gravityy", e.gravityY},
              {"radialAcceleration", e.radialAccel},
              {"radialAccelVariance", 0},
              {"tangentialAcceleration", e.tangentialAccel},
              {"tangentialAccelVariance", 0},
              {"sourcePositionVariancex", e.sourceVarX},
              {"sourcePositionVariancey", e.sourceVarY},
              {"minRadius", e.minRadius},
              {"minRadiusVariance", 0},
              {"maxRadius", e.maxRadius},
              {"maxRadiusVariance", e.maxRadiusVar},
              {"rotatePerSecond", e.rotatePerSecond},
              {"rotatePerSecondVariance", 0},
              {"startParticleSize", e.startSize},
              {"startParticleSizeVariance", e.startSizeVar},
              {"finishParticleSize", e.finishSize},
              {"finishParticleSizeVariance", 0},
              {"rotationStart", e.rotationStart},
              {"rotationStartVariance", 0},
              {"rotationEnd", e.rotationEnd},
              {"rotationEndVariance", e.rotationEndVar},
              {"startColorRed", e.start.r},
              {"startColorGreen", e.start.g},
              {"startColorBlue", e.start.b},
              {"startColorAlpha", e.start.a},
              {"startColorVarianceRed", e.startVar.r},
              {"startColorVarianceGreen", e.startVar.g},
              {"startColorVarianceBlue", e.startVar.b},
              {"startColorVarianceAlpha", e.startVar.a},
              {"finishColorRed", e.finish.r},
              {"finishColorGreen", e.finish.g},
              {"finishColorBlue", e.finish.b},
              {"finishColorAlpha", e.finish.a},
              {"finishColorVarianceRed", 0},
              {"finishColorVarianceGreen", 0},
              {"finishColorVarianceBlue", 0},
              {"finishColorVarianceAlpha", 0},
              {"blendFuncSource", 770},
              {"blendFuncDestination", e.additive ? 1 : 771},
              {"textureFileName", e.texture},
              {"yCoordFlipped", -1}};
}

std::vector<EmitterFile> build() {
  std::vector<EmitterFile> out;
  // Takes the record at the moment of the call, so an Effect can be copied or changed afterwards
  // without touching the entry already added.
  auto add = [&](const std::string& path, const Effect& e) {
    // For images/levelemitters/FieldLevelEmitter.json the texture becomes
    // images/levelemitters/FieldParticle.png. A file at the root, such as fire1.json, has an empty
    // parent and gives plain fire.png. generic_string keeps forward slashes on every platform.
    std::filesystem::path beside = std::filesystem::path(path).parent_path() / e.texture;
    out.push_back({path, record(e), beside.generic_string()});
  };

  // The stadium field: paper flakes drifting down over the stands.
  Effect field;
  field.maxParticles = 40;
  field.life = 4, field.lifeVar = 1;
  field.angle = 270, field.angleVar = 30, field.speed = 25, field.speedVar = 10;
  field.gravityX = -15, field.gravityY = 10;
  // A wide, shallow source spreads the flakes along the top of the scene and not from one point.
  field.sourceVarX = 260, field.sourceVarY = 10;
  field.startSize = 6, field.finishSize = 4;
  field.rotationEnd = 360, field.rotationEndVar = 180;
  field.start = {1, 1, 1, 0.9}, field.startVar = {0.3, 0.3, 0.3, 0}, field.finish = {1, 1, 1, 0};
  field.texture = "FieldParticle.png";
  add("images/levelemitters/FieldLevelEmitter.json", field);

  // The glacier: snow blowing in from the right.
  Effect snow = field;
  // Starts as a copy of the paper flakes, so what is not set again here carries over: the life of
  // 4, the spin, the start alpha of 0.9 and the finish size. Changing the field effect changes
  // those for the snow too.
  snow.maxParticles = 60;
  // 200 degrees points left and a little down.
  snow.angle = 200, snow.angleVar = 20, snow.speed = 60;
  snow.gravityX = -20, snow.gravityY = 20;
  // Tall and narrow, the opposite of the field's source, since the snow comes in from the side.
  snow.sourceVarX = 40, snow.sourceVarY = 140;
  snow.startSize = 7, snow.startSizeVar = 3;
  // Clears the field's colour spread so that the flakes stay white.
  snow.startVar = {0, 0, 0, 0};
  snow.texture = "Snowflake.png";
  add("images/levelemitters/GlacierLevelEmitter.json", snow);

  // The kick bursts: a puff of sparks thrown out all round in one short blast, over in under half
  // a second. Emission runs for a frame or two at a high rate, so maxParticles sets how many fly.
  auto kickBurst = [&](const std::string& stem, int particles, double speed, Colour tint,
                       double size, bool additive, const std::string& texture) {
    Effect e;
    e.duration = 0.05;
    e.maxParticles = particles;
    e.life = 0.4, e.lifeVar = 0.1;
    // 90 give or take 180 covers the full circle. The speed varies by a third: 130 spreads over
    // about 87 to 173.
    e.angle = 90, e.angleVar = 180, e.speed = speed, e.speedVar = speed / 3;
    e.gravityY = -speed;  // the record's y points up: the sparks sink as they fade
    // Sizes follow from one number: 12 starts between 9 and 15 and shrinks to 2.4.
    e.startSize = size, e.startSizeVar = size / 4, e.finishSize = size / 5;
    // The end colour is the same tint at alpha 0, so the sparks fade without passing through
    // another hue.
    e.start = tint, e.finish = {tint.r, tint.g, tint.b, 0};
    e.additive = additive;
    e.texture = texture;
    add("images/kickemitters/" + stem + ".json", e);
  };
  // The stem becomes the file name, and writeAsset finds an emitter by its whole path, so the
  // names must match the manifest letter for letter. The bad kick alone uses the puff texture and
  // ordinary blending.
  kickBurst("PerfectKickBurst", 120, 130, {1, 0.85, 0.25, 1}, 12, true, "KickSpark.png");
  kickBurst("BadKickBurst", 80, 70, {0.75, 0.3, 0.2, 0.8}, 14, false, "KickPuff.png");
  kickBurst("GoodKickBurst", 60, 45, {1, 1, 0.7, 1}, 8, true, "KickSpark.png");

  // Card reveals: a ring of sparks and a soft glow, plain or gold, each over in about a second.
  auto reveal = [&](const std::string& stem, Colour tint, bool circle) {
    Effect e;
    e.duration = circle ? 0.15 : 0.3;
    e.additive = true;
    if (circle) {
      // The ring is the radial kind: its shape comes from the radius and turning settings, and the
      // speed settings stay at their defaults.
      e.type = 1, e.maxParticles = 60, e.life = 0.7, e.lifeVar = 0.2;
      e.minRadius = 0, e.maxRadius = 70, e.maxRadiusVar = 10, e.rotatePerSecond = 120;
      e.startSize = 10, e.finishSize = 2, e.texture = "RevealSpark.png";
    } else {
      // The glow is a few large, slow particles that grow from 60 to 90 while they fade, so they
      // melt into one another.
      e.maxParticles = 20, e.life = 0.8, e.lifeVar = 0.2, e.angle = 90, e.angleVar = 180;
      e.speed = 20, e.speedVar = 10, e.startSize = 60, e.startSizeVar = 10, e.finishSize = 90;
      e.texture = "RevealGlow.png";
    }
    e.start = tint, e.finish = {tint.r, tint.g, tint.b, 0};
    add("images/album/" + stem + ".json", e);
  };
  reveal("RevealNomalCircle", {0.6, 0.8, 1, 1}, true);
  reveal("RevealNomalSoft", {0.6, 0.8, 1, 0.8}, false);
  reveal("RevealGoldCircle", {1, 0.8, 0.2, 1}, true);
  reveal("RevealGoldSoft", {1, 0.85, 0.3, 0.8}, false);

  // A new high score: confetti shooting up from a corner and fluttering down.
  Effect confetti;
  confetti.maxParticles = 80, confetti.life = 3, confetti.lifeVar = 0.5;
  confetti.angle = 90, confetti.angleVar = 25, confetti.speed = 260, confetti.speedVar = 60;
  // Against a launch speed of 260, a pull of 150 turns the pieces after about 1.7 of their 3
  // seconds, which leaves the rest of the life for the fall.
  confetti.gravityY = -150, confetti.sourceVarX = 10;
  confetti.startSize = 10, confetti.startSizeVar = 4, confetti.finishSize = 8;
  confetti.rotationEnd = 720, confetti.rotationEndVar = 360;
  // 0.5 give or take 0.5 lets each channel land anywhere from 0 to 1, which gives mixed colours.
  // The alpha has no spread.
  confetti.start = {0.5, 0.5, 0.5, 1}, confetti.startVar = {0.5, 0.5, 0.5, 0}, confetti.finish = {1, 1, 1, 0.6};
  confetti.texture = "confettiPiece.png";
  add("confetti.json", confetti);

  // The experience bar's flame.
  Effect fire;
  fire.maxParticles = 40, fire.life = 0.6, fire.lifeVar = 0.2;
  fire.angle = 90, fire.angleVar = 15, fire.speed = 60, fire.speedVar = 15;
  // A positive gravityY pulls upwards, so the flame speeds up as it rises.
  fire.gravityY = 40, fire.sourceVarX = 6, fire.sourceVarY = 4;
  fire.startSize = 18, fire.startSizeVar = 4, fire.finishSize = 2;
  fire.start = {1, 0.6, 0.1, 1}, fire.finish = {1, 0.2, 0, 0};
  fire.additive = true;
  fire.texture = "fire.png";
  add("fire1.json", fire);
  return out;
}

}  // namespace

const std::vector<EmitterFile>& emitterFiles() {
  // A function-local static is initialised once even when several threads arrive together, which
  // matters because generateAll's workers reach this through writeAsset.
  static const std::vector<EmitterFile> files = build();
  return files;
}

const std::vector<std::string>& emitterKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    // Kept in a named variable because items() refers to the object it is called on; a temporary
    // could be gone before the loop ran.
    const json sample = record(Effect{});
    for (const auto& [key, value] : sample.items()) k.push_back(key);
    return k;
  }();
  return keys;
}

}  // namespace assetgen
