/*
 * Builds a statistics screen in two stages: create lays out the background, empty text objects and
 * a Back button, and show fills the texts from the record passed in the scene parameters.
 * newLevelTexts joins fixed labels to figures computed by statsFigures, so no arithmetic on the
 * record happens here. oldBackButton is a free function because the notification scene uses it
 * too.
 */
#include "core/newLevel.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/look.h"
#include "core/stats.h"
#include "engine/app/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/scene/scene_manager.h"
#include "engine/widget/button.h"

namespace game {
namespace {

// One y for each entry of lines_, 40 units apart. The loop in create indexes this array by the
// size of lines_, so the two must keep the same length.
constexpr double kLineYs[] = {103, 143, 183, 223, 263};
constexpr double kLeftColumnX = 115;
constexpr double kLineX = 420;
constexpr double kLineBoxWidth = 300;
constexpr double kHeadingBoxWidth = 270;
constexpr double kHighScoreBoxWidth = 250;
constexpr double kEdgeGap = 5;

}  // namespace

NewLevelTexts newLevelTexts(const nlohmann::json& gameData) {
  const StatsFigures f = statsFigures(gameData);
  // The order of the lines is their order on screen: entry i is drawn at kLineYs[i].
  return NewLevelTexts{
      .heading = "HIGH SCORE",
      .highScore = f.highScore,
      .lines = {"GAMES PLAYED: " + f.games, "AVARAGE SCORE: " + f.average,
                "PERFECT RATIO: " + f.ratio, "TOTAL METERS: " + f.distance,
                "HIGHEST COMBO: " + f.combo},
  };
}

std::shared_ptr<eng::Button> oldBackButton(const eng::App& app, const std::string& name,
                                           std::function<void()> onRelease) {
  // The release handler calls onRelease without a check, so callers must pass a non-empty
  // function.
  auto back = eng::Button::create(eng::ButtonDef{
      .defaultFile = "images/shop/BACK.png",
      .overFile = "images/shop/BACK Down.png",
      .name = name,
      .onRelease = [onRelease = std::move(onRelease)](const eng::TouchEvent&) { onRelease(); },
  });
  back->setScale(0.5, 0.5);
  // Places the centre half the scaled width from the left screen edge, so the button touches that
  // edge. The 0.5 repeats the scale set above and must change with it: an image 80 wide is drawn
  // 40 wide and centred 20 from the edge.
  back->setPosition(app.screenOriginX() + back->width() * 0.5 / 2, 20);
  return back;
}

void NewLevelScene::create(const eng::SceneEvent&) {
  eng::Group& view = *this->view();
  view.insert(eng::Image::create("images/Group 2 copy.png", app_.actualContentWidth(),
                                 app_.actualContentHeight()));
  // The background is the first insert, which makes it child 0 and keeps it behind everything
  // added later.
  view.child(0)->setPosition(240, 160);

  // Our faces are wider than the ones this screen was laid out for: each text is drawn smaller
  // where it would leave its box, or the screen, which on a narrow screen leaves less room left
  // of x 115 than half the left boxes, and less right of the lines' box left edge than the box.
  const double leftRoom = 2 * (kLeftColumnX - app_.screenOriginX() - kEdgeGap);
  // leftRoom is twice the distance from the text's centre to the edge gap, since a centred text
  // grows both ways. With the screen origin at 0 it is 2 x (115 - 5) = 220 and limits the heading;
  // with the origin at -40 it is 300 and the box's 270 applies.
  heading_ = eng::Text::create(eng::TextDef{.text = "HIGH SCORE",
                                            .font = "UnitedSansRgHv",
                                            .size = 25,
                                            .wrapWidth = kHeadingBoxWidth,
                                            .color = kCream,
                                            .fitWidth = std::min(kHeadingBoxWidth, leftRoom)});
  heading_->setPosition(kLeftColumnX, 110);
  heading_->setName("newLevelHeading");
  view.insert(heading_);
  highScore_ = eng::Text::create(eng::TextDef{.font = "UnitedSansRgHv",
                                              .size = 60,
                                              .wrapWidth = kHighScoreBoxWidth,
                                              .color = kCream,
                                              .fitWidth = std::min(kHighScoreBoxWidth, leftRoom)});
  highScore_->setPosition(kLeftColumnX, 200);
  highScore_->setName("newLevelHighScore");
  view.insert(highScore_);

  const double screenRight = app_.screenOriginX() + app_.actualContentWidth();
  // The line boxes start at 420 - 150 = 270. A screen ending at x 480 leaves 480 - 5 - 270 = 205
  // for a line; the full 300 is reached once the screen ends at 575 or beyond.
  const double lineRoom =
      std::min(kLineBoxWidth, screenRight - kEdgeGap - (kLineX - kLineBoxWidth / 2));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i] = statsFigureLine(kLineBoxWidth, lineRoom);
    lines_[i]->setPosition(kLineX, kLineYs[i]);
    lines_[i]->setName("newLevelLine" + std::to_string(i + 1));
    view.insert(lines_[i]);
  }

  view.insert(oldBackButton(app_, "newLevelBack", [this] {
    buttonSound();
    app_.service<eng::SceneManager>().gotoScene("menu");
  }));
}

void NewLevelScene::show(const eng::SceneEvent& e) {
  // Filling waits for the "did" phase, so the other phase of a visit leaves the texts untouched.
  if (e.phase != eng::ScenePhase::Did) return;
  const nlohmann::json* record = statsVisitRecord(e.params);
  if (!record) return;
  const NewLevelTexts texts = newLevelTexts(*record);
  heading_->setText(texts.heading);
  highScore_->setText(texts.highScore);
  for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->setText(texts.lines[i]);
}

void registerNewLevelScene(eng::App& app) {
  // The factory keeps a reference to the app, which must outlive the registration.
  app.service<eng::SceneManager>().registerScene(
      "newLevel", [&app] { return std::make_unique<NewLevelScene>(app); });
}

}  // namespace game
