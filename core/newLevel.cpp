#include "core/newLevel.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/menu_services.h"
#include "engine/app/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "engine/widget/button.h"

namespace game {
namespace {

constexpr eng::Color kCream = eng::Color::rgb255(255, 241, 208);
constexpr double kLineYs[] = {103, 143, 183, 223, 263};
constexpr double kLineX = 420;
constexpr double kLineBoxWidth = 300;

// The record a visit brings: the parameter when it is a record, else the hub's record in
// memory; null when the visit brings none.
const nlohmann::json* visitRecord(const eng::SceneParams& params) {
  if (!params.contains("gameData")) return nullptr;
  if (const auto* record = eng::sceneParam<nlohmann::json>(params, "gameData")) return record;
  const nlohmann::json& hub = commonData().gameData;
  return hub.is_object() ? &hub : nullptr;
}

}  // namespace

NewLevelTexts newLevelTexts(const nlohmann::json& gameData) {
  const double gamesCount = eng::readCount(gameData, "gamesCount");
  const double average = eng::readCount(gameData, "totalScore") / std::max(gamesCount, 1.0);
  return NewLevelTexts{
      .heading = "HIGH SCORE",
      .highScore = commaValue(eng::readCount(gameData, "highScore")),
      .lines = {"GAMES PLAYED: " + commaValue(gamesCount),
                "AVARAGE SCORE: " + eng::wholeNumberText(average),
                "PERFECT RATIO: " + perfectRatioText(eng::readCount(gameData, "bouncesPerfect"),
                                                     eng::readCount(gameData, "bounces")),
                "TOTAL METERS: " + commaValue(eng::readCount(gameData, "totalMeters")),
                "HIGHEST COMBO: " + eng::numberText(eng::readCount(gameData, "highestCombo"))},
  };
}

std::shared_ptr<eng::Button> oldBackButton(const eng::App& app, const std::string& name,
                                           std::function<void()> onRelease) {
  auto back = eng::Button::create(eng::ButtonDef{
      .defaultFile = "images/shop/BACK.png",
      .overFile = "images/shop/BACK Down.png",
      .name = name,
      .onRelease = [onRelease = std::move(onRelease)](const eng::TouchEvent&) { onRelease(); },
  });
  back->setScale(0.5, 0.5);
  back->setPosition(app.screenOriginX() + back->width() * 0.5 / 2, 20);
  return back;
}

void NewLevelScene::create(const eng::SceneEvent&) {
  eng::Group& view = *this->view();
  view.insert(eng::Image::create("images/Group 2 copy.png", app_.actualContentWidth(),
                                 app_.actualContentHeight()));
  view.child(0)->setPosition(240, 160);

  heading_ = eng::Text::create(eng::TextDef{.text = "HIGH SCORE",
                                            .font = "UnitedSansRgHv",
                                            .size = 25,
                                            .wrapWidth = 270,
                                            .color = kCream});
  heading_->setPosition(115, 110);
  heading_->setName("newLevelHeading");
  view.insert(heading_);
  highScore_ = eng::Text::create(
      eng::TextDef{.font = "UnitedSansRgHv", .size = 60, .wrapWidth = 250, .color = kCream});
  highScore_->setPosition(115, 200);
  highScore_->setName("newLevelHighScore");
  view.insert(highScore_);

  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i] = eng::Text::create(eng::TextDef{.font = "troika",
                                               .size = 20,
                                               .wrapWidth = kLineBoxWidth,
                                               .align = eng::TextAlign::Left,
                                               .color = kCream});
    lines_[i]->setPosition(kLineX, kLineYs[i]);
    lines_[i]->setName("newLevelLine" + std::to_string(i + 1));
    view.insert(lines_[i]);
  }

  view.insert(oldBackButton(app_, "newLevelBack", [this] {
    if (const auto& click = commonData().buttonSound) click();
    app_.service<eng::SceneManager>().gotoScene("menu");
  }));
}

void NewLevelScene::show(const eng::SceneEvent& e) {
  if (e.phase != eng::ScenePhase::Did) return;
  const nlohmann::json* record = visitRecord(e.params);
  if (!record) return;
  const NewLevelTexts texts = newLevelTexts(*record);
  heading_->setText(texts.heading);
  highScore_->setText(texts.highScore);
  for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->setText(texts.lines[i]);
}

void registerNewLevelScene(eng::App& app) {
  app.service<eng::SceneManager>().registerScene(
      "newLevel", [&app] { return std::make_unique<NewLevelScene>(app); });
}

}  // namespace game
