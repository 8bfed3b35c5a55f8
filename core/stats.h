// The statistics screen, scene "stats": the player's lifetime figures from the game record (high
// score, games played, average score, perfect-kick ratio, total meters, highest combo) and a Back
// button to the menu. The texts come from plain functions so they can be checked without a view.
#pragma once

#include <array>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/scene.h"

namespace eng {
class App;
class SceneManager;
class Text;
}  // namespace eng

namespace game {

// What the screen shows for one record, in the current language.
struct StatsTexts {
  std::string heading;    // the translated "Highscore"
  std::string highScore;  // `highScore` with commas
  // "label: value" for games, average, ratio, distance and combo, in that order (top to bottom).
  std::array<std::string, 5> lines;
};

// The six figures of a record as the statistics screens show them, without their labels.
// Absent figures count as 0; the average and the ratio divide by at least 1 and are shown with
// no decimals (halfway values go to the even number), the ratio followed by "%"; the average
// and the combo carry no commas.
struct StatsFigures {
  std::string highScore;
  std::string games;
  std::string average;
  std::string ratio;
  std::string distance;
  std::string combo;
};
StatsFigures statsFigures(const nlohmann::json& gameData);

// The texts for a record: the figures under their translated labels.
StatsTexts statsTexts(const nlohmann::json& gameData);

// The record a visit to a statistics screen brings: the "gameData" parameter when it is a
// record, else (the menu hands the hub's record along) the hub's record in memory; null when
// the visit brings none.
const nlohmann::json* statsVisitRecord(const eng::SceneParams& params);

// One figure line of the statistics screens: "troika" 20 in cream, left-aligned in a box
// boxWidth wide, drawn smaller where it would be wider than fitWidth or take a second line.
std::shared_ptr<eng::Text> statsFigureLine(double boxWidth, double fitWidth);

// The centre x of the column of lines, so that its right side lies 5 units from the right edge
// of a screen `actualWidth` content units wide (the content area centred in it).
double statsColumnX(double actualWidth, double widestLine);

// Registers the scene "stats" with the app's scene manager. Call it once at start-up, before the
// menu's Stats button can be pressed. The scene is entered with {"gameData": nlohmann::json};
// without it the texts stay as they were.
void registerStatsScene(eng::App& app);

}  // namespace game
