// The booster effect table and its set-up at run start.
#include "actors/boostersConfig.h"

#include <gtest/gtest.h>

#include "core/catalog.h"
#include "engine/particles/emitter.h"
#include "tests/support/test_app.h"

namespace {

constexpr double kUltraMs = 6000;

TEST(BoostersConfig, EveryCatalogBoosterHasItsOwnEffects) {
  game::BoostersConfig table;
  const auto* boosts = game::loadCatalog().category(game::categoryBoosts);
  ASSERT_NE(boosts, nullptr);
  ASSERT_FALSE(boosts->rows.empty());
  for (const auto& row : boosts->rows) {
    SCOPED_TRACE(row->id);
    EXPECT_TRUE(table.hasEmitterList(row->id));
    game::BoosterEffects fx = table.setUp(row->id, kUltraMs);
    EXPECT_EQ(fx.boosterId, row->id);
    EXPECT_FALSE(fx.emitters.empty());
    EXPECT_NE(fx.ballImage, game::kDefaultUltraBallImage);  // all seven have a picture
  }
}

TEST(BoostersConfig, ClassicFlameIsTheFirstUltraBallRecord) {
  game::BoostersConfig table;
  const auto& first = table.table()["ultraBall"][0];
  EXPECT_EQ(first["maxParticles"], 50);
  EXPECT_EQ(first["duration"], -1);
  EXPECT_EQ(first["textureFileName"], "fire.png");
  EXPECT_EQ(first["absolutePosition"], true);
  EXPECT_FALSE(first.contains("onKick"));
  game::BoosterEffects fx = table.setUp("ultraBall", kUltraMs);
  const game::BoosterEmitter& e = fx.emitters[0];
  EXPECT_TRUE(e.absolutePosition);
  EXPECT_FALSE(e.onKick);
  EXPECT_DOUBLE_EQ(e.params.angle, 213.11);
  EXPECT_DOUBLE_EQ(e.params.startColorRed, 0.8373094);
  EXPECT_EQ(e.params.yCoordFlipped, -1);
  EXPECT_TRUE(e.params.additive());
}

// The two maps are data of the table, not boosters: they fall back like any unknown id.
TEST(BoostersConfig, UnknownBoosterFallsBackToUltraBallBeforeTheMapsAreRead) {
  for (const char* id : {"", "noSuchBooster", "ultraBallsImgs", "ultraBallsSounds", "../x"}) {
    SCOPED_TRACE(id);
    game::BoostersConfig table;
    game::BoosterEffects fx = table.setUp(id, kUltraMs);
    EXPECT_EQ(fx.boosterId, "ultraBall");
    EXPECT_EQ(fx.ballImage, "images/boostparticles/ClassicFireBall.png");
    EXPECT_EQ(fx.kickSound, "fireballKick.mp3");
    EXPECT_EQ(fx.emitters.size(), table.table()["ultraBall"].size());
  }
}

TEST(BoostersConfig, PicturesAndSoundsFromTheMapsOrTheDefaults) {
  game::BoostersConfig table;
  struct Row {
    const char* id;
    const char* image;
    const char* sound;
  };
  const Row rows[] = {
      {"ice", "images/boostparticles/UltraBallIcyBall.png", "sounds/IceKick.mp3"},
      {"pixelBall", "images/boostparticles/PixelBall.png", "sounds/PixelFireKick.mp3"},
      {"fireBall", "images/boostparticles/UltraBallIToonFire.png", "fireballKick.mp3"},
      {"purpleSmoke", "images/boostparticles/PurpleBall.png", "fireballKick.mp3"},
  };
  for (const Row& r : rows) {
    game::BoosterEffects fx = table.setUp(r.id, kUltraMs);
    EXPECT_EQ(fx.ballImage, r.image) << r.id;
    EXPECT_EQ(fx.kickSound, r.sound) << r.id;
  }
}

TEST(BoostersConfig, WholeModeDurationIsWrittenOnceAndKept) {
  game::BoostersConfig table;
  game::BoosterEffects fx = table.setUp("ultraBall", kUltraMs);
  EXPECT_DOUBLE_EQ(fx.emitters[0].params.duration, 6);
  EXPECT_EQ(table.table()["ultraBall"][0]["duration"], 6);
  // A per-kick record keeps its own short emission.
  ASSERT_GE(fx.emitters.size(), 2u);
  EXPECT_TRUE(fx.emitters[1].onKick);
  double kick = fx.emitters[1].params.duration;
  EXPECT_GT(kick, 0);
  // Changed to another booster and back: the records are used unchanged.
  table.setUp("ice", kUltraMs);
  game::BoosterEffects again = table.setUp("ultraBall", 1000);
  EXPECT_DOUBLE_EQ(again.emitters[0].params.duration, 6);
  EXPECT_DOUBLE_EQ(again.emitters[1].params.duration, kick);
}

TEST(BoostersConfig, TheAppsTableKeepsItsRewriteAndMakesEmitters) {
  testing_support::HeadlessApp app;
  game::BoostersConfig::get(app.app()).setUp("electric", kUltraMs);
  const auto& records = game::BoostersConfig::get(app.app()).table()["electric"];
  for (const auto& r : records) EXPECT_NE(r["duration"], -1);
  for (const auto& e : game::BoostersConfig::get(app.app()).setUp("electric", kUltraMs).emitters) {
    auto emitter = eng::Emitter::create(e.params);
    ASSERT_NE(emitter, nullptr);
    EXPECT_TRUE(emitter->textureFile().has_value());
  }
}

}  // namespace
