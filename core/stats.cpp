#include "core/stats.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "core/commonData.h"
#include "core/look.h"
#include "core/menu_services.h"
#include "core/translation.h"
#include "engine/app/app.h"
#include "engine/display/image.h"
#include "engine/display/text.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "engine/widget/button.h"

namespace game {
namespace {

constexpr double kLineYs[] = {103, 143, 183, 223, 263};
constexpr double kLineBoxWidth = 220;
constexpr double kEdgeGap = 5;
constexpr double kIconGap = 3;  // between the Back icon and its label

// The figures screen. It is made at its first visit and kept; each visit from the menu brings
// the record and refreshes every text, so a language picked meanwhile shows at once.
class StatsScene : public eng::Scene {
 public:
  explicit StatsScene(eng::App& app) : app_(app) {}

  void create(const eng::SceneEvent&) override {
    eng::Group& view = *this->view();
    const double screenW = app_.actualContentWidth();
    const double screenH = app_.actualContentHeight();
    const double left = app_.screenOriginX();

    view.insert(eng::Image::create("images/StatsScreenBG.jpg", screenW, screenH));
    view.child(0)->setPosition(240, 160);

    // Each text keeps to its box in every language: a word wider than the box, or a figure
    // line that would wrap into the next one, is drawn smaller instead.
    heading_ = eng::Text::create(eng::TextDef{
        .font = "UnitedSansRgHv", .size = 25, .wrapWidth = 270, .color = kCream, .fitWidth = 270});
    heading_->setPosition(115, 110);
    heading_->setName("statsHeading");
    view.insert(heading_);
    // On a 4:3 screen the box, centred at x 115, runs past the left edge: a long figure keeps
    // to the part of it that shows.
    const double scoreFit = std::min(250.0, 2 * (115 - left));
    highScore_ = eng::Text::create(eng::TextDef{.font = "UnitedSansRgHv",
                                                .size = 60,
                                                .wrapWidth = 250,
                                                .color = kCream,
                                                .fitWidth = scoreFit});
    highScore_->setPosition(115, 200);
    highScore_->setName("statsHighScore");
    view.insert(highScore_);

    for (std::size_t i = 0; i < lines_.size(); ++i) {
      lines_[i] = statsFigureLine(kLineBoxWidth, kLineBoxWidth);
      lines_[i]->setPosition(statsColumnX(screenW, kLineBoxWidth), kLineYs[i]);
      lines_[i]->setName("statsLine" + std::to_string(i + 1));
      view.insert(lines_[i]);
    }

    // The big button picture is drawn at its own size with its large label and then scaled as a
    // whole to a quarter of the screen, so the label keeps its proportion to the button. The
    // label, centred, stays clear of the icon at the left end.
    auto picture = eng::Image::create("MainMenu/EmptyBtnUp.png");
    const double scale = picture->naturalWidth() > 0 ? screenW * 0.25 / picture->naturalWidth() : 1;
    const double backW = picture->naturalWidth() * scale;
    auto icon = eng::Image::create("images/IcoBack.png");
    const double iconH = picture->naturalHeight() * scale * 0.4;
    const double iconW =
        icon->naturalHeight() > 0 ? iconH * icon->naturalWidth() / icon->naturalHeight() : iconH;
    const double labelRoom = (backW - 2 * (3 + iconW + kIconGap)) / scale;
    back_ = eng::Button::create(eng::ButtonDef{
        .defaultFile = "MainMenu/EmptyBtnUp.png",
        .overFile = "MainMenu/EmptyBtnDown.png",
        .label = getTransaltedText("Back"),
        .font = "UnitedItalicRgHv",
        .fontSize = 64,
        .labelColor = eng::Paint::vertical(kCream, eng::Color::rgb255(255, 255, 255)),
        .labelOverColor = eng::Paint::solid(kCream),
        .labelFitWidth = std::max(labelRoom, 0.0),
        .name = "statsBack",
        .onRelease = [this](const eng::TouchEvent&) { goBack(); },
    });
    back_->setScale(scale, scale);
    back_->setPosition(left + backW / 2, 20);
    view.insert(back_);

    icon->setWidth(iconW);
    icon->setHeight(iconH);
    icon->setPosition(left + 3 + iconW / 2, 20);
    icon->setName("statsBackIcon");
    view.insert(icon);
  }

  void show(const eng::SceneEvent& e) override {
    if (e.phase != eng::ScenePhase::Did) return;
    const nlohmann::json* record = statsVisitRecord(e.params);
    if (!record) return;
    const StatsTexts texts = statsTexts(*record);
    heading_->setText(texts.heading);
    highScore_->setText(texts.highScore);
    double widest = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      lines_[i]->setText(texts.lines[i]);
      widest = std::max(widest, lines_[i]->width());
    }
    back_->setLabel(getTransaltedText("Back"));
    const double x = statsColumnX(app_.actualContentWidth(), widest);
    for (auto& line : lines_) line->setX(x);
  }

 private:
  void goBack() {
    buttonSound();
    app_.service<eng::SceneManager>().gotoScene("menu");
  }

  eng::App& app_;
  std::shared_ptr<eng::Text> heading_;
  std::shared_ptr<eng::Text> highScore_;
  std::array<std::shared_ptr<eng::Text>, 5> lines_;
  std::shared_ptr<eng::Button> back_;
};

}  // namespace

StatsFigures statsFigures(const nlohmann::json& gameData) {
  const double gamesCount = eng::readCount(gameData, "gamesCount");
  const double average = eng::readCount(gameData, "totalScore") / std::max(gamesCount, 1.0);
  return StatsFigures{
      .highScore = commaValue(eng::readCount(gameData, "highScore")),
      .games = commaValue(gamesCount),
      .average = eng::wholeNumberText(average),
      .ratio = perfectRatioText(eng::readCount(gameData, "bouncesPerfect"),
                                eng::readCount(gameData, "bounces")),
      .distance = commaValue(eng::readCount(gameData, "totalMeters")),
      .combo = eng::numberText(eng::readCount(gameData, "highestCombo")),
  };
}

StatsTexts statsTexts(const nlohmann::json& gameData) {
  const StatsFigures f = statsFigures(gameData);
  auto line = [](const char* key, const std::string& value) {
    return getTransaltedText(key) + ": " + value;
  };
  return StatsTexts{
      .heading = getTransaltedText("Highscore"),
      .highScore = f.highScore,
      .lines = {line("GamesPlayed", f.games), line("AverageScore", f.average),
                line("PerfectRatio", f.ratio), line("totalMeters", f.distance),
                line("HighestCombo", f.combo)},
  };
}

const nlohmann::json* statsVisitRecord(const eng::SceneParams& params) {
  if (!params.contains("gameData")) return nullptr;
  if (const auto* record = eng::sceneParam<nlohmann::json>(params, "gameData")) return record;
  const nlohmann::json& hub = commonData().gameData;
  return hub.is_object() ? &hub : nullptr;
}

std::shared_ptr<eng::Text> statsFigureLine(double boxWidth, double fitWidth) {
  const double oneLine =
      eng::Text::create(eng::TextDef{.text = " ", .font = "troika", .size = 20})->height();
  return eng::Text::create(eng::TextDef{.font = "troika",
                                        .size = 20,
                                        .wrapWidth = boxWidth,
                                        .align = eng::TextAlign::Left,
                                        .color = kCream,
                                        .fitWidth = fitWidth,
                                        .fitHeight = oneLine});
}

double statsColumnX(double actualWidth, double widestLine) {
  const double rightEdge = eng::App::kContentWidth / 2 + actualWidth / 2;
  return rightEdge - widestLine / 2 - kEdgeGap;
}

void registerStatsScene(eng::App& app) {
  app.service<eng::SceneManager>().registerScene(
      "stats", [&app] { return std::make_unique<StatsScene>(app); });
}

}  // namespace game
