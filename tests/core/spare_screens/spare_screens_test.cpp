// The two screens no screen goes to: "newLevel", the old untranslated statistics, and the
// "notification" stub with the message pop-up. Both are registered at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "actors/notification_figure.h"
#include "core/commonData.h"
#include "core/main.h"
#include "core/newLevel.h"
#include "core/notification.h"
#include "engine/display/capture.h"
#include "engine/display/text.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "engine/widget/button.h"
#include "tests/support/test_app.h"

namespace {

using nlohmann::json;

// Each table row is a whole record with the texts expected for it, and the row's label is printed
// when a check fails. An empty record still gives figures because missing divisors count as 1, so
// the average is 0 / 1 = 0. In the second row 1000 / 3 = 333.3 shows as 333, and 1 / 8 = 12.5%
// shows as 12%. The high score and the meters get commas, while the combo of 12345 stays plain.
TEST(NewLevelTexts, TheStatisticsFiguresUnderFixedEnglishLabels) {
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
       {"GAMES PLAYED: 0", "AVARAGE SCORE: 0", "PERFECT RATIO: 0%", "TOTAL METERS: 0",
        "HIGHEST COMBO: 0"}},
      {"1000 points over 3 games, 1 perfect kick in 8",
       {{"highScore", 1234567},
        {"gamesCount", 3},
        {"totalScore", 1000},
        {"bounces", 8},
        {"bouncesPerfect", 1},
        {"totalMeters", 98765},
        {"highestCombo", 12345}},
       "1,234,567",
       {"GAMES PLAYED: 3", "AVARAGE SCORE: 333", "PERFECT RATIO: 12%", "TOTAL METERS: 98,765",
        "HIGHEST COMBO: 12345"}},
  };
  for (const Case& c : cases) {
    const game::NewLevelTexts texts = game::newLevelTexts(c.record);
    EXPECT_EQ(texts.heading, "HIGH SCORE") << c.what;
    EXPECT_EQ(texts.highScore, c.highScore) << c.what;
    // The lines are copied into a vector so that one comparison covers their number, order and
    // wording together.
    EXPECT_EQ(std::vector<std::string>(texts.lines.begin(), texts.lines.end()), c.lines) << c.what;
  }
}

// The two scenes on a headless app of the default wide window, with a stand-in menu that keeps
// the parameters of its last visit.
class SpareScreensTest : public ::testing::Test {
 protected:
  // The notification figure as the scene drives it, counting its starts and stops.
  struct CountingPopUp : game::NotificationPopUp {
    // The counts live in the fixture and not in the pop-up, so they can still be read after the
    // scene has dropped its figure and add up over several visits.
    explicit CountingPopUp(SpareScreensTest& t) : test(t) {}
    void init() override { ++test.popUpStarts; }
    void pause() override { ++test.popUpStops; }
    SpareScreensTest& test;
  };
  struct Menu : eng::Scene {
    explicit Menu(eng::SceneParams& last) : last(last) {}
    void show(const eng::SceneEvent& e) override {
      // Parameters are taken in the Did phase only, so they change once the menu has really been
      // shown and not while the change is still under way.
      if (e.phase == eng::ScenePhase::Did) last = e.params;
    }
    // Refers to the fixture's menuParams, which lets a test read the parameters without getting
    // hold of the menu scene itself.
    eng::SceneParams& last;
  };

  // The reset comes first so that it cannot wipe the click counter installed after it. Only
  // "newLevel" is registered here, because each notification test registers that scene with a
  // pop-up factory of its own.
  void SetUp() override {
    game::resetCommonData();
    game::commonData().buttonSound = [this] { ++clicks; };
    scenes.registerScene("menu", [this] { return std::make_unique<Menu>(menuParams); });
    game::registerNewLevelScene(app.app());
  }
  // The button sound captures this fixture, and the common data outlives it, so the data is reset
  // before the fixture is destroyed.
  void TearDown() override { game::resetCommonData(); }

  std::shared_ptr<eng::DisplayObject> shown(const std::string& name) {
    return app->stage().findByName(name);
  }
  std::string textOf(const std::string& name) {
    auto found = shown(name);
    return found ? static_cast<const eng::Text&>(*found).text() : "<none>";
  }
  // Frames are stepped after the request so that the checks see the scene once the change has been
  // carried out.
  void visit(const std::string& scene, eng::SceneParams params = {}) {
    scenes.gotoScene(scene, std::move(params));
    app->stepFrames(2);
  }
  // The tap goes through the scripted input by object name. A failed ASSERT leaves only this
  // helper, not the calling test, so the checks after the call still run.
  void tapBack(const std::string& name) {
    ASSERT_TRUE(app->service<eng::ScriptDriver>().tapName(name));
    app->stepFrames(3);
  }

  testing_support::HeadlessApp app;
  // Initialised from app, so it has to stay declared below it: members are built in the order of
  // declaration.
  eng::SceneManager& scenes = app->service<eng::SceneManager>();
  // Written by Menu on each finished visit, so it holds what the last scene handed over on the way
  // back.
  eng::SceneParams menuParams;
  int clicks = 0;
  int popUpStarts = 0;
  int popUpStops = 0;
};

// Follows one scene object through a visit with a record, a refresh by hand, Back, a visit without
// a record and a visit with a new one. The large distance and combo are there to make lines too
// long for their box at full size.
TEST_F(SpareScreensTest, NewLevelShowsTheRecordInItsFixedColumnAndGoesBackToTheMenu) {
  visit("newLevel", {{"gameData", json{{"highScore", 1234567},
                                       {"gamesCount", 7},
                                       {"totalMeters", 98765432},
                                       {"highestCombo", 123456789}}}});
  EXPECT_EQ(textOf("newLevelHeading"), "HIGH SCORE");
  EXPECT_EQ(textOf("newLevelHighScore"), "1,234,567");
  EXPECT_EQ(textOf("newLevelLine1"), "GAMES PLAYED: 7");
  EXPECT_EQ(textOf("newLevelLine4"), "TOTAL METERS: 98,765,432");
  EXPECT_EQ(textOf("newLevelLine5"), "HIGHEST COMBO: 123456789");
  EXPECT_EQ(shown("newLevelHeading")->x(), 115);
  EXPECT_EQ(shown("newLevelHeading")->y(), 110);
  EXPECT_EQ(shown("newLevelHighScore")->y(), 200);
  // Every line stands in its box (300 wide at x 420, not moved at show), on one line, and is
  // drawn smaller where it would run past the box or the screen.
  const double screenRight = app->screenOriginX() + app->actualContentWidth();
  // The lines are 40 apart, from 103 to 103 + 4 * 40 = 263. Object names count from 1 and this
  // list from 0, hence the i - 1 below.
  const std::vector<double> ys = {103, 143, 183, 223, 263};
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    auto line = std::static_pointer_cast<eng::Text>(shown("newLevelLine" + std::to_string(i)));
    EXPECT_EQ(line->x(), 420);
    EXPECT_EQ(line->y(), ys[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(line->wrapWidth(), 300);
    EXPECT_EQ(line->lineCount(), 1);
    const eng::Bounds ink = line->inkBounds();
    // The x of a line is its middle, so the box reaches from 420 - 150 = 270 to 420 + 150 = 570.
    // The ink bounds are relative to that x, and on a narrow screen the screen edge replaces 570
    // as the limit.
    EXPECT_GE(line->x() + ink.xMin, 420 - 150 - 1e-9);
    EXPECT_LE(line->x() + ink.xMax, std::min(420.0 + 150, screenRight));
  }
  EXPECT_LT(std::static_pointer_cast<eng::Text>(shown("newLevelLine4"))->drawnSize(), 20)
      << "the long distance line is drawn smaller";
  auto high = std::static_pointer_cast<eng::Text>(shown("newLevelHighScore"));
  EXPECT_LE(high->drawnWidth(), 250 + 1e-9);
  EXPECT_EQ(high->x(), 115);
  auto back = shown("newLevelBack");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->xScale(), 0.5);
  // width() is the size before scaling, so it is multiplied by the scale of 0.5 and then halved to
  // get from the middle to the left edge. An image 100 wide would reach 25 to the left of its x.
  EXPECT_NEAR(back->x() - back->width() * 0.5 / 2, app->screenOriginX(), 1e-9)
      << "against the left screen edge";

  auto* scene = static_cast<game::NewLevelScene*>(scenes.getScene("newLevel"));
  ASSERT_NE(scene, nullptr);
  // Called with no new record, so the refresh has to work from what the scene already has and
  // leave the 7 games in place.
  scene->outerRefreshResults();
  EXPECT_EQ(textOf("newLevelLine1"), "GAMES PLAYED: 7");

  tapBack("newLevelBack");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(scenes.currentSceneName(), "menu");
  // This scene hands nothing back to the menu, unlike the notification scene, which passes the
  // record along.
  EXPECT_TRUE(menuParams.empty());

  // Without a record the texts stay; with one they are filled again.
  visit("newLevel");
  EXPECT_EQ(textOf("newLevelLine1"), "GAMES PLAYED: 7");
  // Leaves the scene first, so that the next visit is a new showing and not a request for the
  // scene already on screen.
  scenes.gotoScene("menu");
  visit("newLevel", {{"gameData", json{{"gamesCount", 8}}}});
  EXPECT_EQ(textOf("newLevelLine1"), "GAMES PLAYED: 8");
}

TEST_F(SpareScreensTest, NotificationPlaysItsPopUpWhileShownAndGoesBackWithTheRecord) {
  // The factory ignores the group it is offered, since the counting pop-up draws nothing.
  game::registerNotificationScene(
      app.app(), [this](eng::Group&) { return std::make_unique<CountingPopUp>(*this); });
  // The visit below passes no parameters, so the record that reaches the menu at the end can only
  // come from the common data.
  game::commonData().gameData = json{{"coins", 40}};
  visit("notification");
  EXPECT_EQ(popUpStarts, 1);
  EXPECT_EQ(popUpStops, 0);
  auto layer = shown("notificationPopUp");
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->x(), 300);
  EXPECT_EQ(layer->y(), 240);

  auto price = std::static_pointer_cast<eng::Text>(shown("notificationPrice"));
  auto shadow = std::static_pointer_cast<eng::Text>(shown("notificationPriceShadow"));
  ASSERT_TRUE(price && shadow);
  EXPECT_EQ(price->text(), "");
  EXPECT_EQ(price->x(), 240);
  EXPECT_EQ(price->y(), 160);
  EXPECT_EQ(shadow->y(), 162);
  EXPECT_EQ(price->color(), eng::Color::rgb255(255, 206, 0));
  EXPECT_EQ(shadow->color(), eng::Color::rgb255(128, 97, 40));
  // Objects with a lower index in a group are drawn first, so the shadow has to come before the
  // price in the same parent.
  EXPECT_LT(price->parent()->indexOf(shadow.get()), price->parent()->indexOf(price.get()))
      << "the darker copy lies under the gold";

  tapBack("notificationBack");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(popUpStops, 1);
  EXPECT_EQ(scenes.currentSceneName(), "menu");
  const json* record = eng::sceneParam<json>(menuParams, "gameData");
  ASSERT_NE(record, nullptr);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(*record, (json{{"coins", 40}}));

  // A second showing has to start the pop-up again, which brings the count to 2.
  visit("notification");
  EXPECT_EQ(popUpStarts, 2);
}

// The real figure: the message pop-up, playing at (300, 240) once the scene shows.
TEST_F(SpareScreensTest, NotificationFigureIsTheMessagePopUp) {
  game::registerNotificationScene(app.app(), game::makeNotificationPopUp);
  visit("notification");
  auto figure = std::dynamic_pointer_cast<eng::Group>(shown("notificationPopUpFigure"));
  ASSERT_TRUE(figure);
  EXPECT_GT(figure->numChildren(), 0u);
  // Maps the figure's own origin to content coordinates, so the check holds whichever group in the
  // chain carries the offset.
  const eng::Point at = figure->localToContent({0, 0});
  EXPECT_EQ(at.x, 300);
  EXPECT_EQ(at.y, 240);
  // Where every image of the figure stands and how large it is drawn.
  auto pose = [&figure] {
    std::vector<double> values;
    for (const auto& child : figure->children()) {
      values.insert(values.end(), {child->x(), child->y(), child->xScale(), child->yScale()});
    }
    return values;
  };
  // Taken after the visit's own two frames, so the difference below comes from the five further
  // frames and not from the first placement.
  const std::vector<double> started = pose();
  app->stepFrames(5);
  EXPECT_NE(pose(), started) << "the figure plays";
}

// The entry registers both, so a script or a later screen can reach them.
TEST(SpareScreensScenario, TheGameRegistersBothAndTheyDraw) {
  // Uses an app of its own and not the fixture, whose SetUp would register "newLevel" itself and
  // hide a start-up that forgot to.
  testing_support::HeadlessApp app;
  game::resetCommonData();
  game::startGame(app.app());
  app->stepFrames(2);
  auto& scenes = app->service<eng::SceneManager>();
  EXPECT_TRUE(scenes.isRegistered("newLevel"));
  EXPECT_TRUE(scenes.isRegistered("notification"));
  for (const char* name : {"newLevel", "notification"}) {
    SCOPED_TRACE(name);
    scenes.gotoScene(name, {{"gameData", json{{"highScore", 1234567}}}});
    app->stepFrames(3);
    EXPECT_EQ(scenes.currentSceneName(), name);
    // Drawing must produce some output for each scene; what the picture looks like is not
    // compared.
    EXPECT_FALSE(eng::renderContent(app.app()).empty());
  }
  game::resetCommonData();
}

}  // namespace
