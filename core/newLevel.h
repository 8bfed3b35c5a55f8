// "newLevel": the older copy of the statistics screen, kept registered though no screen goes to
// it. It shows the same figures under fixed English labels ("HIGH SCORE", "GAMES PLAYED: ", ...)
// on its own background, the lines left-aligned in boxes 300 wide centred at x 420 (a column
// that stays put whatever the screen's width), and a small Back button to the menu. A text
// wider than its box, or than the screen, is drawn smaller to fit. The old Back button is shared
// with the "notification" stub.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/scene.h"

namespace eng {
class App;
class Button;
class Text;
}  // namespace eng

namespace game {

// What the old screen shows for a record: the heading, the high score with commas and the five
// lines, label and value, top to bottom. The values are those of the statistics screen.
struct NewLevelTexts {
  std::string heading;
  std::string highScore;
  std::array<std::string, 5> lines;
};
NewLevelTexts newLevelTexts(const nlohmann::json& gameData);

// The old screens' Back button: "images/shop/BACK.png" at half scale at y 20 against the left
// screen edge. onRelease runs when a touch ends on it; the button swallows every phase.
std::shared_ptr<eng::Button> oldBackButton(const eng::App& app, const std::string& name,
                                           std::function<void()> onRelease);

class NewLevelScene : public eng::Scene {
 public:
  explicit NewLevelScene(eng::App& app) : app_(app) {}

  void create(const eng::SceneEvent& e) override;
  // Phase "did" with {"gameData"}: fills every text from the record.
  void show(const eng::SceneEvent& e) override;

  // Kept for the screens that once refreshed this one from outside; it does nothing.
  void outerRefreshResults() {}

 private:
  eng::App& app_;
  std::shared_ptr<eng::Text> heading_;
  std::shared_ptr<eng::Text> highScore_;
  std::array<std::shared_ptr<eng::Text>, 5> lines_;
};

// Registers the scene "newLevel" with the app's scene manager, entered with
// {"gameData": nlohmann::json}; without it the texts stay as they were.
void registerNewLevelScene(eng::App& app);

}  // namespace game
