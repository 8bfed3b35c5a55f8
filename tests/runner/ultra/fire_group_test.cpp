// The booster effects group's set-up at the scene's show: the hub's booster written back, the
// group kept for an unchanged booster and rebuilt for a changed one, and its emitters' flags.
#include <gtest/gtest.h>

#include <string>

#include "actors/boostersConfig.h"
#include "engine/display/group.h"
#include "runner/fire_group.h"
#include "tests/support/test_app.h"

namespace {

struct Booster {
  testing_support::HeadlessApp app;
  game::BoostersConfig table;
  game::FireGroup fire;
  std::shared_ptr<eng::Group> scene = eng::Group::create();
};

TEST(FireGroupSetUp, AnUnknownBoosterBecomesUltraBallOnTheHub) {
  Booster s;
  std::string selected = "noSuchBooster";
  const auto kick = s.fire.setUp(s.table, selected, s.scene);
  EXPECT_EQ(selected, "ultraBall");
  EXPECT_EQ(s.fire.builtFor(), "ultraBall");
  ASSERT_TRUE(kick);
  EXPECT_EQ(*kick, "fireballKick.mp3");
  // The emitters in the table's order, then the ultra ball on top at half scale.
  const std::size_t emitters = s.table.table()["ultraBall"].size();
  ASSERT_EQ(s.fire.emitters().size(), emitters);
  ASSERT_EQ(s.fire.group()->numChildren(), emitters + 1);
  EXPECT_EQ(s.fire.group()->child(emitters), s.fire.ultraBall());
  EXPECT_DOUBLE_EQ(s.fire.ultraBall()->xScale(), 0.5);
  for (const auto& emitter : s.fire.emitters()) EXPECT_FALSE(emitter->isEmitting());
}

TEST(FireGroupSetUp, AnUnchangedBoosterKeepsItsEmittersAndAChangedOneIsRebuilt) {
  Booster s;
  std::string selected = "fireBall";
  ASSERT_TRUE(s.fire.setUp(s.table, selected, s.scene));
  const auto first = s.fire.emitters();
  ASSERT_FALSE(first.empty());
  EXPECT_FALSE(s.fire.setUp(s.table, selected, s.scene));  // nothing to load again
  EXPECT_EQ(s.fire.emitters(), first);

  selected = "ice";
  const auto kick = s.fire.setUp(s.table, selected, s.scene);
  ASSERT_TRUE(kick);
  EXPECT_EQ(*kick, "sounds/IceKick.mp3");
  ASSERT_FALSE(s.fire.emitters().empty());
  EXPECT_NE(s.fire.emitters().front(), first.front());
  EXPECT_EQ(s.fire.group()->numChildren(), s.fire.emitters().size() + 1);
  EXPECT_EQ(first.front()->parent(), nullptr);  // the old ones are gone from the group
}

TEST(FireGroupSetUp, WholeModeAndPerKickEmittersStartApart) {
  Booster s;
  std::string selected = "ultraBall";
  s.fire.setUp(s.table, selected, s.scene);
  const nlohmann::json& list = s.table.table()["ultraBall"];
  s.fire.startEmitters(false);
  bool sawPerKick = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool perKick = list[i].value("onKick", false);
    sawPerKick = sawPerKick || perKick;
    EXPECT_EQ(s.fire.emitters()[i]->isEmitting(), !perKick) << i;
  }
  EXPECT_TRUE(sawPerKick);
  s.fire.startEmitters(true);
  for (const auto& emitter : s.fire.emitters()) EXPECT_TRUE(emitter->isEmitting());
  s.fire.hide();
  for (const auto& emitter : s.fire.emitters()) EXPECT_FALSE(emitter->isEmitting());
  EXPECT_FALSE(s.fire.group()->isVisible());
}

}  // namespace
