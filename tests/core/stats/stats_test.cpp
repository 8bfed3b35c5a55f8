// The statistics screen: its texts for a record, and the scene's layout, refresh and Back.
#include "core/stats.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "engine/display/text.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/test_app.h"

namespace {

using nlohmann::json;

// Both quotients are rounded to the nearest whole number, with halves going to the even one. So 5
// / 2 = 2.5 gives 2 but 7 / 2 = 3.5 gives 4, and 1 / 8 = 12.5% gives 12% but 3 / 8 = 37.5% gives
// 38%. Plain rounding up would fail the first of each pair, and cutting off the fraction the
// second. In the last row 1234000000 / 1234 = 1000000 is shown without commas, although the game
// count beside it has them.
TEST(StatsTexts, FiguresFromTheRecord) {
  struct Case {
    const char* what;
    json record;
    const char* highScore;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a fresh record divides by 1",
       json::object(),
       "0",
       {"Games Played: 0", "Average Score: 0", "Perfect Kicks: 0%", "Total Meters: 0",
        "Highest Combo: 0"}},
      {"1000 points over 3 games, 1 perfect kick in 3",
       {{"highScore", 600},
        {"gamesCount", 3},
        {"totalScore", 1000},
        {"bounces", 3},
        {"bouncesPerfect", 1},
        {"totalMeters", 950},
        {"highestCombo", 14}},
       "600",
       {"Games Played: 3", "Average Score: 333", "Perfect Kicks: 33%", "Total Meters: 950",
        "Highest Combo: 14"}},
      {"halfway values go to the even number",
       {{"gamesCount", 2}, {"totalScore", 5}, {"bounces", 8}, {"bouncesPerfect", 1}},
       "0",
       {"Games Played: 2", "Average Score: 2", "Perfect Kicks: 12%", "Total Meters: 0",
        "Highest Combo: 0"}},
      {"and up to it",
       {{"gamesCount", 2}, {"totalScore", 7}, {"bounces", 8}, {"bouncesPerfect", 3}},
       "0",
       {"Games Played: 2", "Average Score: 4", "Perfect Kicks: 38%", "Total Meters: 0",
        "Highest Combo: 0"}},
      {"big numbers carry commas, the average and the combo none",
       {{"highScore", 1234567},
        {"gamesCount", 1234},
        {"totalScore", 1234000000},
        {"bounces", 10},
        {"bouncesPerfect", 10},
        {"totalMeters", 98765432},
        {"highestCombo", 12345}},
       "1,234,567",
       {"Games Played: 1,234", "Average Score: 1000000", "Perfect Kicks: 100%",
        "Total Meters: 98,765,432", "Highest Combo: 12345"}},
  };
  for (const Case& c : cases) {
    const game::StatsTexts texts = game::statsTexts(c.record);
    EXPECT_EQ(texts.heading, "High Score") << c.what;
    EXPECT_EQ(texts.highScore, c.highScore) << c.what;
    EXPECT_EQ(std::vector<std::string>(texts.lines.begin(), texts.lines.end()), c.lines) << c.what;
  }
}

// The scene on a headless app of the default wide window, with a stand-in menu to go back to.
class StatsSceneTest : public ::testing::Test {
 protected:
  // The common data is reset before the click counter goes in, so a test starts from known data
  // and its own count of 0.
  void SetUp() override {
    game::resetCommonData();
    game::commonData().buttonSound = [this] { ++clicks; };
    // A bare scene is enough, because these tests only ask which scene is current after Back.
    scenes.registerScene("menu", [] { return std::make_unique<eng::Scene>(); });
    game::registerStatsScene(app.app());
  }
  // Drops the data that holds a callback into this fixture before the fixture goes away.
  void TearDown() override { game::resetCommonData(); }

  std::string textOf(const std::string& name) {
    auto found = app->stage().findByName(name);
    return found ? static_cast<const eng::Text&>(*found).text() : "<none>";
  }
  // The parameters have no default here, so a visit without a record has to be spelled out as
  // visit({}).
  void visit(eng::SceneParams params) {
    scenes.gotoScene("stats", std::move(params));
    app->stepFrames(2);
  }
  // Puts the record under "gameData", the parameter name through which the scene receives it.
  static eng::SceneParams withRecord(json record) { return {{"gameData", std::move(record)}}; }

  testing_support::HeadlessApp app;
  // Needs app to be built already, so the two must keep their order.
  eng::SceneManager& scenes = app->service<eng::SceneManager>();
  int clicks = 0;
};

TEST_F(StatsSceneTest, AVisitWithTheRecordFillsTheTextsAndPinsTheColumnToTheRightEdge) {
  visit(withRecord({{"highScore", 1234567}, {"gamesCount", 3}, {"totalScore", 1000}}));
  EXPECT_EQ(textOf("statsHeading"), "High Score");
  EXPECT_EQ(textOf("statsHighScore"), "1,234,567");
  EXPECT_EQ(textOf("statsLine1"), "Games Played: 3");
  EXPECT_EQ(textOf("statsLine2"), "Average Score: 333");
  // The record has no highest combo, so the line shows 0 and not an empty figure.
  EXPECT_EQ(textOf("statsLine5"), "Highest Combo: 0");

  const double rightEdge = app->screenOriginX() + app->actualContentWidth();
  // If the window were no wider than the content, a column placed by the content's edge could pass
  // for one placed by the screen's edge, so the test stops here in that case.
  ASSERT_GT(app->actualContentWidth(), 480) << "the default window is wider than the content";
  const std::vector<double> ys = {103, 143, 183, 223, 263};
  for (int i = 1; i <= 5; ++i) {
    auto line = app->stage().findByName("statsLine" + std::to_string(i));
    EXPECT_NEAR(line->x() + line->width() / 2, rightEdge - 5, 1e-9) << i;
    EXPECT_EQ(line->y(), ys[static_cast<std::size_t>(i - 1)]) << i;
  }
  auto back = app->stage().findByName("statsBack");
  // width() does not include the scale, so the drawn width is the product. It must be a quarter of
  // the visible width, which ties the button's size to the window and not to the image.
  const double backWidth = back->width() * back->xScale();
  EXPECT_NEAR(back->x() - backWidth / 2, app->screenOriginX(), 1e-6)
      << "Back stands against the left screen edge";
  EXPECT_NEAR(backWidth, app->actualContentWidth() * 0.25, 1e-6);
  EXPECT_EQ(back->y(), 20);
}

// The first record sets 7 games so that the later visit has something to keep: had the scene
// treated missing parameters as an empty record, the line would read 0.
TEST_F(StatsSceneTest, AVisitWithoutTheRecordLeavesTheTextsAndBackGoesToTheMenu) {
  visit(withRecord({{"gamesCount", 7}}));
  // Asserted, because without a tap that lands the checks on the click and the menu would say
  // nothing about the button.
  ASSERT_TRUE(app->service<eng::ScriptDriver>().tapName("statsBack"));
  app->stepFrames(3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scenes.currentSceneName(), "menu");

  visit({});
  EXPECT_EQ(scenes.currentSceneName(), "stats");
  EXPECT_EQ(textOf("statsLine1"), "Games Played: 7");

  // The next visit from the menu refreshes everything.
  scenes.gotoScene("menu");
  visit(withRecord({{"gamesCount", 8}}));
  EXPECT_EQ(textOf("statsLine1"), "Games Played: 8");
}

}  // namespace
