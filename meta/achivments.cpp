/*
 * Lays out a sample screen once and then switches it between two states by sliding. The list fills
 * the screen while the chosen-row text and its button wait one screen width to the right.
 * Releasing a row slides the list out and the other two in, and the button runs the opposite slide
 * on the same three objects. The list has to exist before it can be filled, since each row takes
 * its width from the list.
 */
#include "meta/achivments.h"

#include <any>

#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/app/app.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/scene/scene_manager.h"

namespace game {
namespace {

constexpr double kRowHeight = 32;
// The list begins this far below y = 0 and gets the remainder of a 320-unit height, 288.
constexpr double kListTop = 32;
// Rows 20, 40 and 60 head a category.
bool isCategoryRow(int index) {
  return index == 20 || index == 40 || index == 60;
}

}  // namespace

AchivmentsScene::AchivmentsScene(eng::App& app) : app_(app) {}

void AchivmentsScene::create(const eng::SceneEvent&) {
  categories_ = {"shirts", "shoes", "hats"};
  shirts_ = {{"red shirt", 20}, {"blue shirt", 15}};
  eng::Group& view = *this->view();
  const double w = app_.actualContentWidth();

  auto background = eng::Image::create("images/background.png", w, app_.actualContentHeight());
  background->setPosition(240, 160);
  view.insert(background);

  // The layout is centred on x = 240, so a content width of 480 puts the left edge at 0 and one of
  // 568 puts it at -44.
  list_ = eng::ScrollView::create(eng::ScrollViewDef{.left = 240 - w / 2,
                                                     .top = kListTop,
                                                     .width = w,
                                                     .height = 320 - kListTop,
                                                     .hideBackground = true,
                                                     .name = "achivmentsList"});
  view.insert(list_);

  // Starts one content width right of the middle, at x = 720 for a width of 480, until selectRow
  // brings it to 240.
  selected_ = eng::Text::create(
      eng::TextDef{.text = "", .font = "UnitedSansRgHv", .size = 18, .color = {1, 1, 1, 1}});
  selected_->setPosition(240 + w, 140);
  view.insert(selected_);

  back_ = eng::Button::create(eng::ButtonDef{
      .shapeFill = eng::Paint::solid(eng::Color::rgb255(60, 60, 60)),
      .width = 90,
      .height = 30,
      .label = "back",
      .font = "UnitedSansRgHv",
      .fontSize = 16,
      .labelColor = eng::Paint::solid(eng::Color::rgb255(255, 255, 255)),
      .name = "achivmentsBack",
      .onRelease = [this](const eng::TouchEvent&) { back(); },
  });
  back_->setPosition(240 + w, 200);
  view.insert(back_);

  auto play = eng::Image::create("images/playButton.png");
  play->setPosition(440, 300);
  play->setName("achivmentsPlay");
  play->setTouchHandler([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) app_.service<eng::SceneManager>().gotoScene("menu");
    return true;
  });
  view.insert(play);
}

void AchivmentsScene::show(const eng::SceneEvent& e) {
  // The Will phase adds nothing, nor does an entry without gameData.
  if (e.phase != eng::ScenePhase::Did || e.params.count("gameData") == 0) return;
  // addRow raises rows_ itself, so rows_ + 1 is the next free number. The count is not reset: a
  // second such show of this scene appends rows 76 to 150.
  for (int i = 1; i <= 75; ++i) addRow(rows_ + 1);
}

void AchivmentsScene::addRow(int index) {
  ++rows_;
  const double w = list_->viewWidth();
  const bool category = isCategoryRow(index);
  auto row = eng::Group::create();
  // Rows are placed by their centre: row 1 at y = 16 covers 0 to 32, row 2 at y = 48 covers 32 to
  // 64.
  row->setPosition(w / 2, (index - 0.5) * kRowHeight);
  // The platform's light control theme: white rows, grey category rows, dark text.
  auto fill = eng::Rect::create(0, 0, w, kRowHeight - 1);
  fill->setFillColor(category ? eng::Color::rgb255(150, 160, 180)
                              : eng::Color::rgb255(255, 255, 255));
  row->insert(fill);
  auto title = eng::Text::create(
      eng::TextDef{.text = "Row " + std::to_string(index) + (category ? " (category)" : ""),
                   .font = "UnitedSansRgHv",
                   .size = 14,
                   .align = eng::TextAlign::Left,
                   .color = eng::Color::rgb255(20, 20, 20)});
  title->setAnchor(0, 0.5);
  title->setPosition(-w / 2 + 12, 0);
  row->insert(title);
  row->setName("achivmentsRow" + std::to_string(index));
  // Returning false leaves the touch unclaimed by the row, unlike the play image, which returns
  // true.
  fill->setTouchHandler([this, index](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) selectRow(index);
    return false;
  });
  list_->insertContent(row);
}

void AchivmentsScene::selectRow(int index) {
  const double w = app_.actualContentWidth();
  auto& tr = app_.service<eng::Transitions>();
  selected_->setText("User selected row " + std::to_string(index));
  tr.to(list_, {.time = 600, .easing = eng::easing::outQuad, .x = -w, .owner = owner()});
  tr.to(selected_, {.time = 600, .easing = eng::easing::outQuad, .x = 240, .owner = owner()});
  // Takes 750 ms against 600 for the others, so the button settles last.
  tr.to(back_, {.time = 750, .easing = eng::easing::outQuad, .x = 240, .owner = owner()});
}

void AchivmentsScene::back() {
  const double w = app_.actualContentWidth();
  auto& tr = app_.service<eng::Transitions>();
  // Repeats the left edge given in create; the two must stay equal for the list to return to its
  // first place.
  tr.to(list_, {.time = 600, .easing = eng::easing::outQuad, .x = 240 - w / 2, .owner = owner()});
  tr.to(selected_, {.time = 600, .easing = eng::easing::outQuad, .x = 240 + w, .owner = owner()});
  tr.to(back_, {.time = 480, .easing = eng::easing::outQuad, .x = 240 + w, .owner = owner()});
}

void registerAchivmentsScene(eng::App& app) {
  app.service<eng::SceneManager>().registerScene(
      "achivments", [&app] { return std::make_unique<AchivmentsScene>(app); });
}

}  // namespace game
