// The shop, scene "shop": the category tabs, the carousel of item cards with its focused item,
// the preview hero in the focused skin and ball, the coin and gem counters, Buy or Use, Skills
// and its overlay, Back, the purchase popup and the tutorial hand. The rules live in ShopState
// (meta/shop_state.h); this scene builds the view and wires it to them.
//
// Entered with {"gameData"} from the menu, or with {"gameData", "category": std::string,
// "catIndex": int} to open on one item (a position from 1 in that category). Back goes to the
// scene "menu" without parameters.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/scene/scene.h"
#include "engine/widget/button.h"
#include "engine/widget/scroll_view.h"
#include "meta/shop_state.h"

namespace eng {
class App;
}

namespace game {

class Hero;
class Hand;

class ShopScene : public eng::Scene {
 public:
  explicit ShopScene(eng::App& app);
  ~ShopScene() override;

  void create(const eng::SceneEvent& e) override;
  void show(const eng::SceneEvent& e) override;
  void hide(const eng::SceneEvent& e) override;

  // The rules and the carousel, for the tests.
  ShopState& state() { return state_; }
  eng::ScrollView& carousel() { return *carousel_; }
  // The card groups of the shown category, in position order.
  const std::vector<std::shared_ptr<eng::Group>>& cardViews() const { return cards_; }
  Hand& hand() { return *hand_; }
  Hero& hero() { return *hero_; }
  // The notice's opacity, the popup's and the skills overlay's.
  double noticeAlpha() const { return noticeText_->alpha(); }
  bool isPopupShown() const { return popup_->alpha() > 0; }
  bool isSkillsShown() const { return skills_->alpha() > 0; }

  // Locks or unlocks the carousel: no scrolling and no snapping while locked.
  void setSlidesLocked(bool lock);
  // Redraws both counters from the working balances.
  void setCoinsCount();

 private:
  struct Counter {
    std::shared_ptr<eng::Text> shadow, number;
  };
  struct Card {
    std::shared_ptr<eng::Image> equipped, owned;
  };
  struct SkillRow {
    std::shared_ptr<eng::Text> header, details;
  };

  void buildCounters(eng::Group& view);
  void buildButtons(eng::Group& view);
  void buildTabs(eng::Group& view);
  void buildBack(eng::Group& view);
  void buildSkills();
  void buildPopup();
  std::shared_ptr<eng::Button> makeCancel();
  void relabelCancel();
  std::shared_ptr<eng::Group> makeCard(const CatalogItem& item, int position);

  void openCategory();
  void startFrameStep();
  void stopFrameStep();
  void boutiqueFrame();
  void onScroll(const eng::ScrollEvent& e);
  void onFocusChanged(bool found);
  void resizeTabs();
  void redrawEquippedMarks();
  void showHandAt(const eng::Button& target);
  void hideHand();

  void onTab(const std::string& key);
  void skillButtonListener();
  void closeSkills();
  void backButtonListener();
  void buyButtonListener();
  void buyWithCoinsPressed();
  void buyWithCoinsListener();
  void buyWithGemsListener();
  void cancelButtonListener();
  void useButtonListener();
  void afterPurchase(Purchase purchase);
  void closePopup();
  void startNotice();

  eng::App& app_;
  ShopState state_;
  double shift_ = 0;  // half of (actual screen width - 480): pinned controls move by it
  std::shared_ptr<eng::ScrollView> carousel_;
  std::shared_ptr<eng::Rect> extent_;
  std::shared_ptr<eng::Group> cardLayer_;
  double cardShift_ = 0;
  std::vector<std::shared_ptr<eng::Group>> cards_;
  std::vector<Card> marks_;
  std::unique_ptr<Hero> hero_;
  std::unique_ptr<Hand> hand_;
  Counter coins_, gems_;
  std::shared_ptr<eng::Button> use_, buy_, skillsButton_, back_;
  std::vector<std::pair<std::string, std::shared_ptr<eng::Button>>> tabs_;
  std::shared_ptr<eng::Text> itemName_;
  std::uint64_t frameToken_ = 0;

  std::shared_ptr<eng::Group> skills_;
  std::array<SkillRow, 4> skillRows_;
  std::vector<eng::DisplayObjectPtr> skillCard_;  // the skin's card and its bars

  std::shared_ptr<eng::Group> popup_;
  std::shared_ptr<eng::Image> popupBackground_;
  std::shared_ptr<eng::Button> coinButton_, lockButton_, gemButton_, cancel_;
  std::shared_ptr<eng::Image> coinIcon_, gemIcon_;
  std::shared_ptr<eng::Text> coinText_, gemText_;
  std::shared_ptr<eng::Rect> noticeStrip_;
  std::shared_ptr<eng::Text> noticeText_;
  eng::DisplayObjectPtr itemPicture_;
};

// The shop scene of the app when it has been made, else null.
ShopScene* shopScene(eng::App& app);

// Registers the scene "shop". Call it once at start-up, after the menu's registration.
void registerShopScene(eng::App& app);

}  // namespace game
