// The booster effect table and its set-up at run start.
#include "actors/boostersConfig.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "core/catalog.h"
#include "engine/particles/emitter.h"
#include "tests/support/test_app.h"

namespace {

// Handed to setUp in milliseconds; the records hold seconds, so it shows up there as 6.
constexpr double kUltraMs = 6000;

// Walks the catalog rather than a fixed list, so a booster added there without its own emitters or
// picture fails here.
TEST(BoostersConfig, EveryCatalogBoosterHasItsOwnEffects) {
  game::BoostersConfig table;
  const auto* boosts = game::loadCatalog().category(game::categoryBoosts);
  ASSERT_NE(boosts, nullptr);
  // With no rows the loop below would pass without checking anything.
  ASSERT_FALSE(boosts->rows.empty());
  for (const auto& row : boosts->rows) {
    SCOPED_TRACE(row->id);
    EXPECT_TRUE(table.hasEmitterList(row->id));
    game::BoosterEffects fx = table.setUp(row->id, kUltraMs);
    // An unknown id falls back to ultraBall, which has emitters as well, so only the returned id
    // shows that the booster's own entry was used.
    EXPECT_EQ(fx.boosterId, row->id);
    EXPECT_FALSE(fx.emitters.empty());
    EXPECT_NE(fx.ballImage, game::kDefaultUltraBallImage);  // all seven have a picture
  }
}

// Every key of the first ultraBall record with its value; `onKick` is absent.
TEST(BoostersConfig, ClassicFlameIsTheFirstUltraBallRecord) {
  using nlohmann::json;
  // The values are json so that numbers, a string and a bool fit in one list. The duration of -1
  // is the stored value, before any setUp.
  const std::vector<std::pair<const char*, json>> keys = {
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
  game::BoostersConfig table;
  // Read from the table before setUp is called on it, because setUp replaces the -1 duration in
  // this very record.
  const json& first = table.table()["ultraBall"][0];
  for (const auto& [key, value] : keys) {
    SCOPED_TRACE(key);
    // Stops the test on a missing key, since operator[] on a const json object must not be given
    // one.
    ASSERT_TRUE(first.contains(key));
    if (value.is_number()) {
      EXPECT_DOUBLE_EQ(first[key].get<double>(), value.get<double>());
    } else {
      EXPECT_EQ(first[key], value);
    }
  }
  EXPECT_FALSE(first.contains("onKick"));
  // Each listed key was found above, so an equal size proves that the record holds no further
  // keys.
  EXPECT_EQ(first.size(), keys.size());

  // The record as the runner reads it.
  game::BoosterEffects fx = table.setUp("ultraBall", kUltraMs);
  const game::BoosterEmitter& e = fx.emitters[0];
  EXPECT_TRUE(e.absolutePosition);
  EXPECT_FALSE(e.onKick);
  EXPECT_DOUBLE_EQ(e.params.angle, 213.11);
  EXPECT_DOUBLE_EQ(e.params.startColorRed, 0.8373094);
  EXPECT_EQ(e.params.yCoordFlipped, -1);
  // Follows from the record's blend pair, 770 and 1.
  EXPECT_TRUE(e.params.additive());
}

// The two maps are data of the table, not boosters: they fall back like any unknown id.
TEST(BoostersConfig, UnknownBoosterFallsBackToUltraBallBeforeTheMapsAreRead) {
  // The two map names are real keys of the table, so a plain key lookup would accept them although
  // they hold no emitter list.
  for (const char* id : {"", "noSuchBooster", "ultraBallsImgs", "ultraBallsSounds", "../x"}) {
    SCOPED_TRACE(id);
    // A new table for each id keeps one setUp's rewrite out of the next check.
    game::BoostersConfig table;
    game::BoosterEffects fx = table.setUp(id, kUltraMs);
    EXPECT_EQ(fx.boosterId, "ultraBall");
    EXPECT_EQ(fx.ballImage, "images/boostparticles/ClassicFireBall.png");
    EXPECT_EQ(fx.kickSound, "fireballKick.mp3");
    EXPECT_EQ(fx.emitters.size(), table.table()["ultraBall"].size());
  }
}

// Each of the seven boosters: its own emitter list, its picture, and its own kick sound or
// the default one; the two maps hold exactly these entries.
TEST(BoostersConfig, PicturesAndSoundsFromTheMapsOrTheDefaults) {
  game::BoostersConfig table;
  struct Row {
    const char* id;
    const char* image;
    const char* sound;  // nullptr: no entry, the default kick sound
  };
  const Row rows[] = {
      {"fireBall", "images/boostparticles/UltraBallIToonFire.png", nullptr},
      {"ice", "images/boostparticles/UltraBallIcyBall.png", "sounds/IceKick.mp3"},
      {"rgbGlow", "images/boostparticles/UltraBallIcyRGB.png", "sounds/RainbowKick.mp3"},
      {"electric", "images/boostparticles/UltraBallIElectric.png", "sounds/ElectricKick.mp3"},
      {"pixelBall", "images/boostparticles/PixelBall.png", "sounds/PixelFireKick.mp3"},
      {"ultraBall", "images/boostparticles/ClassicFireBall.png", nullptr},
      {"purpleSmoke", "images/boostparticles/PurpleBall.png", nullptr},
  };
  std::size_t sounds = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_TRUE(table.hasEmitterList(r.id));
    // A missing entry reads as an empty string here, so it fails the comparison instead of
    // throwing.
    EXPECT_EQ(table.table()["ultraBallsImgs"].value(r.id, ""), r.image);
    // Tells a booster without a sound entry from one whose entry merely repeats the default; the
    // kickSound check below could not.
    EXPECT_EQ(table.table()["ultraBallsSounds"].contains(r.id), r.sound != nullptr);
    game::BoosterEffects fx = table.setUp(r.id, kUltraMs);
    EXPECT_EQ(fx.boosterId, r.id);
    EXPECT_FALSE(fx.emitters.empty());
    EXPECT_EQ(fx.ballImage, r.image);
    EXPECT_EQ(fx.kickSound, r.sound != nullptr ? r.sound : game::kDefaultUltraKickSound);
    if (r.sound != nullptr) ++sounds;
  }
  // Every row's entry was found above, so equal sizes rule out entries not listed here: seven
  // pictures and four sounds.
  EXPECT_EQ(table.table()["ultraBallsImgs"].size(), std::size(rows));
  EXPECT_EQ(table.table()["ultraBallsSounds"].size(), sounds);
}

// The first setUp turns the stored -1 into 6 seconds inside the table itself. A later one finds 6
// instead of -1 and leaves it, whatever length it is given.
TEST(BoostersConfig, WholeModeDurationIsWrittenOnceAndKept) {
  game::BoostersConfig table;
  game::BoosterEffects fx = table.setUp("ultraBall", kUltraMs);
  EXPECT_DOUBLE_EQ(fx.emitters[0].params.duration, 6);
  EXPECT_EQ(table.table()["ultraBall"][0]["duration"], 6);
  // A per-kick record keeps its own short emission.
  ASSERT_GE(fx.emitters.size(), 2u);
  EXPECT_TRUE(fx.emitters[1].onKick);
  // Kept for comparison after the switch to another booster and back.
  double kick = fx.emitters[1].params.duration;
  EXPECT_GT(kick, 0);
  // Changed to another booster and back: the records are used unchanged.
  table.setUp("ice", kUltraMs);
  // The different length is deliberate: were the duration written again, it would read 1 instead
  // of 6.
  game::BoosterEffects again = table.setUp("ultraBall", 1000);
  EXPECT_DOUBLE_EQ(again.emitters[0].params.duration, 6);
  EXPECT_DOUBLE_EQ(again.emitters[1].params.duration, kick);
}

// Calls get() anew each time, so the rewrite made through the first call is seen later only if the
// app hands out the same table.
TEST(BoostersConfig, TheAppsTableKeepsItsRewriteAndMakesEmitters) {
  testing_support::HeadlessApp app;
  game::BoostersConfig::get(app.app()).setUp("electric", kUltraMs);
  const auto& records = game::BoostersConfig::get(app.app()).table()["electric"];
  // No electric record may keep -1, whether it was rewritten or had its own length from the start.
  for (const auto& r : records) EXPECT_NE(r["duration"], -1);
  for (const auto& e : game::BoostersConfig::get(app.app()).setUp("electric", kUltraMs).emitters) {
    auto emitter = eng::Emitter::create(e.params);
    // Has to be an ASSERT, as the next line dereferences the emitter.
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->textureFile().has_value());
  }
}

}  // namespace
