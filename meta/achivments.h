// The scene "achivments": a sample screen no other screen goes to, kept from the game's early
// days. It shows a background, a play image that goes to the menu and a sample scrolling list;
// a released row slides the list away and shows which row was chosen, with a back button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/scene/scene.h"
#include "engine/widget/button.h"
#include "engine/widget/scroll_view.h"

namespace eng {
class App;
}

namespace game {

// A placeholder shop row of the sample screen.
struct SampleItem {
  std::string name;
  int coins = 0;
};

class AchivmentsScene : public eng::Scene {
 public:
  explicit AchivmentsScene(eng::App& app);

  void create(const eng::SceneEvent& e) override;
  void show(const eng::SceneEvent& e) override;

  // The placeholder shop data: the categories and the sample shirts.
  const std::vector<std::string>& categories() const { return categories_; }
  const std::vector<SampleItem>& shirts() const { return shirts_; }
  int rowCount() const { return rows_; }

 private:
  void addRow(int index);
  void selectRow(int index);
  void back();

  eng::App& app_;
  std::vector<std::string> categories_;
  std::vector<SampleItem> shirts_;
  std::shared_ptr<eng::ScrollView> list_;
  std::shared_ptr<eng::Text> selected_;
  std::shared_ptr<eng::Button> back_;
  int rows_ = 0;
};

// Registers the scene "achivments".
void registerAchivmentsScene(eng::App& app);

}  // namespace game
