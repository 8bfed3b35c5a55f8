// The scene "stats copy": an early, simpler pack opening kept in the game but reached by no
// screen. Showing it deals nothing; only its own methods deal (firstPack, secondPack,
// albumPack), and nothing calls them. A pack's cards are uniform draws over all 180 cards, laid
// across the screen's width with demo pictures; a tap turns a card face up (again and again,
// owning it, counting no duplicates, telling the album nothing); a tap on the dim backdrop
// takes the cards away.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "actors/random_draw.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/scene/scene.h"

namespace eng {
class App;
}

namespace game {

class CardPack;

// The cards of a demo pack of this type: tutorial 1, common 2, rare 3, epic 5, any other 2.
int demoPackSize(std::string_view packType);

class StatsCopyScene : public eng::Scene {
 public:
  explicit StatsCopyScene(eng::App& app, RandomDraw draw = {});
  ~StatsCopyScene() override;

  void create(const eng::SceneEvent& e) override;

  // The tutorial packs (card 1, card 2) and a pack of a kind.
  void firstPack();
  void secondPack();
  void albumPack(std::string_view packType);

  // The dealt cards' numbers, for tests; empty once the backdrop took them away.
  const std::vector<int>& dealtCards() const { return dealt_; }
  // Turns dealt card i (0 = leftmost) face up.
  void revealCard(std::size_t index);

 private:
  void deal(std::string_view packType, std::optional<int> fixedCard);
  void clear();

  RandomDraw draw_;
  std::shared_ptr<eng::Group> layer_;
  std::shared_ptr<eng::DisplayObject> backdrop_;
  std::vector<int> dealt_;
  std::vector<std::shared_ptr<eng::Image>> backs_, faces_;
  std::unique_ptr<CardPack> pack_;
};

// Registers the scene "stats copy".
void registerStatsCopyScene(eng::App& app);

}  // namespace game
