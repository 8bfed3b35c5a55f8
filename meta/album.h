// The card album, scene "album": the 180 cards in a scrolling grid of 21 groups with a reward
// slot beside each, the index strip, the pack button with its chooser, the duplicates bar with
// Trade Up, and Back. The rules live in AlbumRules (meta/album_rules.h); this scene builds the
// view and wires it to them.
//
// Entered with {"gameData"} from the menu, the game-over screen and the pack opening; it reads
// everything from the hub. It keeps its view between visits: at each show it draws the cards of
// the hub's `newCards` and empties the list. It shows the overlay "openPack" for a chosen pack,
// goes to "shop" with {"gameData", "category", "catIndex"} after an item reward and to "menu"
// with {"gameData"} from Back.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/scene/scene.h"
#include "engine/widget/button.h"
#include "engine/widget/scroll_view.h"
#include "meta/album_rules.h"
#include "meta/card_widgets.h"

namespace eng {
class App;
}

namespace game {

class Hand;

class AlbumScene : public eng::Scene {
 public:
  explicit AlbumScene(eng::App& app);
  ~AlbumScene() override;

  void create(const eng::SceneEvent& e) override;
  void show(const eng::SceneEvent& e) override;
  void hide(const eng::SceneEvent& e) override;

  // For the tests.
  AlbumRules& rules() { return rules_; }
  eng::ScrollView& albumView() { return *albumView_; }
  const AlbumGrid& grid() const { return grid_; }
  const IndexStrip& strip() const { return strip_; }
  eng::Button& claimButton(int reward) {
    return *rewardClaims_.at(static_cast<std::size_t>(reward - 1));
  }
  eng::Image& arrow() { return *arrow_; }
  Hand& hand() { return *hand_; }
  bool isChooserShown() const { return chooser_->alpha() > 0; }
  bool isTradeUpActive() const { return trade_->alpha() > 0; }
  // The pictures drawn for card n so far, oldest first (a card drawn again adds one).
  std::vector<std::shared_ptr<eng::Image>> cardPictures(int n) const;
  const std::string& doublesText() const;
  const std::string& packCounterText() const;
  const std::string& cardsCounterText() const;

 private:
  void buildLeftQuarter(eng::Group& view);
  void buildIndexStrip(eng::Group& view);
  void buildRewards();
  void buildChooser(eng::Group& view);

  // Draws cards from..to at their grid places, with their frames and index squares; dividers
  // above each group unless skipped.
  void insertCards(int from, int to, bool skipDividers);
  void updateDoubles();
  void updatePackCounter();
  void updateRewards();
  void showHandAt(const eng::Button& target);
  void hideHand();
  void moveArrowToScroll();

  void backButtonListener();
  void tradeButtonListener();
  void pickPackButtonListener();
  void openPackButtonListener(std::string_view kind);
  void claimRewardListener(int reward);
  void indexTouched(double y);
  void closeChooser();

  eng::App& app_;
  AlbumRules rules_;
  AlbumGrid grid_;
  IndexStrip strip_;
  double viewW_ = 0;

  std::shared_ptr<eng::Button> back_;
  std::shared_ptr<eng::ScrollView> albumView_;
  std::shared_ptr<eng::Group> cardLayer_;
  std::vector<std::pair<int, std::shared_ptr<eng::Image>>> cardPictures_;
  std::shared_ptr<eng::Group> indexLayer_;
  std::shared_ptr<eng::Image> arrow_;
  GoldCounter cardsCounter_;
  GoldCounter packCounter_;
  std::shared_ptr<eng::Text> doubles_;
  std::shared_ptr<eng::Rect> doublesFill_;
  double barLeft_ = 0, barWidth_ = 0;
  std::shared_ptr<eng::Button> trade_, tradeDisabled_;
  std::array<std::shared_ptr<eng::Button>, CardCollection::groupCount> rewardClaims_{};
  std::unique_ptr<Hand> hand_;

  std::shared_ptr<eng::Group> chooser_;
  std::array<GoldCounter, 3> chooserCounts_{};
};

// The album scene of the app when it has been made, else null.
AlbumScene* albumScene(eng::App& app);

// Registers the scene "album".
void registerAlbumScene(eng::App& app);

}  // namespace game
