/*
 * Draws the shop scene and passes the player's touches to state_, which holds the category, the
 * focused card, the balances and the purchase rules. create builds the widgets once; show opens a
 * category, which rebuilds the cards and starts a per-frame step, and hide stops that step. On
 * each frame the cards' positions and the carousel's speed go to state_, which answers with a look
 * for each card and reports focus changes through a listener that updates the name, the buttons
 * and the hero. Card positions count from 1, while cards_ and marks_ count from 0 in the same
 * order.
 */
#include "meta/shop.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "actors/hand.h"
#include "actors/hero.h"
#include "core/catalog.h"
#include "core/commonData.h"
#include "core/look.h"
#include "core/translation.h"
#include "engine/anim/timers.h"
#include "engine/anim/transitions.h"
#include "engine/app/app.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/number_text.h"
#include "meta/back_button.h"

namespace game {
namespace {

constexpr eng::Color kWhite = eng::Color::rgb255(255, 255, 255);
constexpr eng::Color kGemGreen = eng::Color::rgb255(60, 220, 60);
// The components here are fractions of 1, unlike the rgb255 colours above.
constexpr eng::Color kNoticeStrip{0.640625f, 0, 0, 1};
constexpr eng::Color kNoticeRed{1, 0.24609375f, 0.24609375f, 1};

// Card looks: resting and focused.
constexpr double kRestAlpha = 0.6, kRestScale = 0.3, kRestY = 86;
// Against the resting look, a focused card is 1.5 times as large (0.45 to 0.3) and its origin
// stands 36 units higher (50 to 86).
constexpr double kFocusAlpha = 1, kFocusScale = 0.45, kFocusY = 50;

// The notice stays for 350 ms and fades out by the 110th tick of 35 ms.
constexpr double kNoticeTickMs = 35;
// At 35 ms a tick, the whole run lasts 110 * 35 = 3850 ms, and the first 350 ms are 10 ticks.
constexpr int kNoticeTicks = 110;
constexpr double kCancelFontSize = 48;
// Skills stands this far over the right end of Use and Buy.
constexpr double kSkillsOverlap = 30;

// The skills overlay's rows: icon, header and details keys, the skill's value, icon y.
struct SkillRowDef {
  const char* icon;
  const char* header;
  const char* details;
  // A pointer to the member that holds this row's value, so one loop can read a different skill
  // for each row with skills->*row.value.
  int SkinSkills::*value;
  double y;
};
constexpr SkillRowDef kSkillRows[] = {
    {"images/shop/skills/SpeedIcon.png", "SpeedSkillHeader", "SpeedSkillDetails",
     &SkinSkills::speed, 60},
    {"images/shop/skills/AttackIcon.png", "AttackSkillHeader", "AttackSkillDetails",
     &SkinSkills::shoot, 120},
    {"images/shop/skills/SkillIcon.png", "TechniqueSkillHeader", "TechniqueSkillDetails",
     &SkinSkills::skill, 180},
    {"images/shop/skills/PowerIcon.png", "PowerSkillHeader", "PowerSkillDetails",
     &SkinSkills::power, 240},
};

std::shared_ptr<eng::Image> imageAt(const std::string& file, double x, double y, double scale = 1) {
  auto image = eng::Image::create(file);
  image->setPosition(x, y);
  image->setScale(scale, scale);
  return image;
}

std::shared_ptr<eng::Text> textAt(const std::string& text, double size, eng::Color color, double x,
                                  double y) {
  auto t = eng::Text::create(
      eng::TextDef{.text = text, .font = "UnitedSansRgHv", .size = size, .color = color});
  t->setPosition(x, y);
  return t;
}

// A text that starts at x, centred on y.
std::shared_ptr<eng::Text> leftText(const std::string& text, double size, eng::Color color,
                                    double x, double y) {
  // The left alignment orders the lines within the text, while the anchor at 0 makes x the text's
  // left edge. Both are needed for a text to begin exactly at x whatever its length.
  auto t = eng::Text::create(eng::TextDef{.text = text,
                                          .font = "UnitedSansRgHv",
                                          .size = size,
                                          .align = eng::TextAlign::Left,
                                          .color = color});
  t->setAnchor(0, 0.5);
  t->setPosition(x, y);
  return t;
}

// A button drawn at its picture's size with its label, then scaled as a whole.
std::shared_ptr<eng::Button> labelledButton(const std::string& up, const std::string& down,
                                            const std::string& key, double fontSize,
                                            const std::string& name, std::function<void()> action,
                                            double labelXOffset = 0) {
  // An empty key gives a button without a label and skips the translation lookup. The touch event
  // is dropped here, so the action needs no parameter.
  return eng::Button::create(eng::ButtonDef{
      .defaultFile = up,
      .overFile = down,
      .label = key.empty() ? std::string() : getTransaltedText(key),
      .font = "UnitedItalicRgHv",
      .fontSize = fontSize,
      .labelColor = eng::Paint::vertical(kWhite, kCream),
      .labelOverColor = eng::Paint::solid(kCream),
      .labelXOffset = labelXOffset,
      .name = name,
      .onRelease = [action = std::move(action)](const eng::TouchEvent&) { action(); },
  });
}

// Scales a button uniformly so that it is `width` wide.
void scaleToWidth(eng::Button& button, double width) {
  // width() is the size before scaling, so the result doesn't depend on an earlier scale: a
  // picture 240 wide brought to 96 gets 0.4. A picture without a width keeps scale 1, which avoids
  // a division by zero.
  const double scale = button.width() > 0 ? width / button.width() : 1;
  button.setScale(scale, scale);
}

// The width after the object's own scale; the scale of a parent group is not counted. The absolute
// value keeps the result positive for an object mirrored by a negative scale.
double shownWidth(const eng::DisplayObject& o) {
  return o.width() * std::abs(o.xScale());
}
double shownHeight(const eng::DisplayObject& o) {
  return o.height() * std::abs(o.yScale());
}

// Sets absolute values, so giving a card the same look twice changes nothing further. Only a
// focused card is moved in the drawing order, so that its larger picture covers its neighbours; a
// card that loses the focus stays where it is in that order.
void setLook(eng::Group& card, bool focus) {
  card.setAlpha(focus ? kFocusAlpha : kRestAlpha);
  const double scale = focus ? kFocusScale : kRestScale;
  card.setScale(scale, scale);
  card.setY(focus ? kFocusY : kRestY);
  if (focus) eng::toFront(card);
}

}  // namespace

// Takes a copy of the hub's catalog when there is one and loads the catalog otherwise, so the
// scene can also be built before the hub is filled.
ShopScene::ShopScene(eng::App& app)
    : app_(app), state_(commonData().catalog ? *commonData().catalog : loadCatalog()) {}

// The frame listener holds a bare pointer to this scene, so it has to be gone from the hub before
// the scene is.
ShopScene::~ShopScene() {
  stopFrameStep();
}

// The order matters. The carousel width must reach state_ before snapOffset is asked, and the card
// layer, the mark, the buttons and the hero must exist before openCategory and the focus listener
// use them. The skills overlay and the popup are inserted last, so they cover the rest.
void ShopScene::create(const eng::SceneEvent&) {
  eng::Group& view = *this->view();
  const double screenW = app_.actualContentWidth();
  const double screenH = app_.actualContentHeight();
  // Half of the width beyond the content width. On a screen 600 units wide and a content width of
  // 480 it is 60, so the visible x runs from -60 to 540: things pinned left subtract it, things
  // pinned right add it.
  shift_ = (screenW - eng::App::kContentWidth) / 2;

  view.insert(eng::Image::create("images/shop/ShopBG.jpg", screenW, screenH));
  view.child(0)->setPosition(240, 160);

  const double carouselW = 0.64 * screenW;
  state_.setCarouselWidth(carouselW);
  // Keeps the carousel centred on x 205 at any width. A 480-unit screen gives a width of 307.2 and
  // a left edge at 51.4.
  carousel_ = eng::ScrollView::create(eng::ScrollViewDef{
      .left = 205 - carouselW / 2,
      .top = 160 - 110,
      .width = carouselW,
      .height = 220,
      .axis = eng::ScrollAxis::Horizontal,
      .friction = 0.975,
      .bounce = false,
      .hideBackground = true,
      .showScrollBar = true,
      .listener = [this](const eng::ScrollEvent& e) { onScroll(e); },
      .name = "shopCarousel",
  });
  view.insert(carousel_);
  // An invisible mark at the content's far end sets how far the carousel scrolls (below).
  extent_ = eng::Rect::create(0, 110, 1, 1);
  extent_->setAlpha(0);
  carousel_->insertContent(extent_);
  // A drag stops where the content's start meets the carousel's left edge, and on screens
  // wider than 459 units card 1's snap position lies beyond it: there card 1 could be brought
  // back into the focus band only by a tab. The cards stand in a layer moved right by that
  // much, and every glide is moved left by as much, so card 1 rests at 93 with the content at
  // its start.
  cardShift_ = std::max(0.0, state_.snapOffset(1));
  cardLayer_ = eng::Group::create();
  cardLayer_->setX(cardShift_);
  carousel_->insertContent(cardLayer_);

  hero_ = Hero::forShop(app_);
  view.insert(hero_->groupPtr());

  buildCounters(view);
  buildButtons(view);
  buildTabs(view);

  itemName_ = eng::Text::create(eng::TextDef{.font = "UnitedSansRgHv",
                                             .size = 15,
                                             .wrapWidth = 200,
                                             .align = eng::TextAlign::Left,
                                             .color = kCream});
  itemName_->setPosition(200 - shift_, 220);
  itemName_->setName("shopItemName");
  view.insert(itemName_);

  buildBack(view);

  hand_ = std::make_unique<Hand>(0.2);
  hand_->group().setName("shopHand");
  hand_->group().setPosition(60, 0);
  hand_->group().setAlpha(0);
  view.insert(hand_->groupPtr());

  buildPopup();
  state_.setGlide([this](double offset, std::function<void()> done) {
    carousel_->scrollToPosition(offset - cardShift_, kGlideMs, std::move(done));
  });
  // Both hooks are set before the first category opens. state_ knows no widgets: it moves the
  // carousel and updates the name, the buttons and the hero only through them.
  state_.setFocusListener([this](bool found) { onFocusChanged(found); });
  state_.setCategory(categorySkins);
  resizeTabs();
  openCategory();
  buildSkills();

  view.insert(skills_);
  view.insert(popup_);
}

// Each counter is two texts with the same content, so setCoinsCount must change both. They are
// anchored at their right end and grow to the left as a balance gets longer.
void ShopScene::buildCounters(eng::Group& view) {
  // Coins, then gems: the darker copy 2 units lower, the number, the icon; pinned right.
  const std::pair<Counter*, std::pair<double, const char*>> counters[] = {
      {&coins_, {450, "Coin/Coin.png"}}, {&gems_, {350, "images/ZunoGem.png"}}};
  for (const auto& [counter, where] : counters) {
    // With a shift of 60 the coin icon stands at 510, which is 30 units from the right edge at
    // 540, the same distance as on a screen without extra width.
    const double iconX = where.first + shift_;
    auto icon = imageAt(where.second, iconX, 23, 0.25);
    // The number ends just left of its icon, so a long balance never runs under it.
    const double right = iconX - shownWidth(*icon) / 2 - 3;
    counter->shadow = textAt("0", 20, kGoldShadow, right, 25);
    counter->number = textAt("0", 20, kGold, right, 23);
    for (const auto& text : {counter->shadow, counter->number}) {
      text->setAnchor(1, 0.5);
      view.insert(text);
    }
    view.insert(icon);
  }
  coins_.number->setName("shopCoins");
  gems_.number->setName("shopGems");
}

// Use and Buy stand in the same place, and their alpha decides which one is seen: onFocusChanged
// and afterPurchase set the two together. Buy starts hidden.
void ShopScene::buildButtons(eng::Group& view) {
  const double x = 137 - shift_;
  // Skills covers the last 30 units of Use and Buy, so their labels move left to the middle of
  // the part left open: by half the overlap, which at the buttons' scale of 0.5 is the whole
  // overlap in their own units.
  const double openPart = -kSkillsOverlap;
  use_ = labelledButton(
      "images/UseUp.png", "images/UseDown.png", "Use", 25, "useButton",
      [this] { useButtonListener(); }, openPart);
  buy_ = labelledButton(
      "images/UseUp.png", "images/UseDown.png", "Buy", 25, "buyButton",
      [this] { buyButtonListener(); }, openPart);
  skillsButton_ = labelledButton("images/UseUp.png", "images/UseDown.png", "Skills", 25,
                                 "skillButton", [this] { skillButtonListener(); });
  for (const auto& b : {use_, buy_, skillsButton_}) {
    b->setScale(0.5, 0.5);
    b->setPosition(x, 250);
  }
  // Half of each width would set the buttons edge to edge, and the overlap then pulls Skills back.
  // With both 100 wide, Skills stands 70 to the right of Use instead of 100. Both must already
  // have their scale, as shownWidth reads it.
  skillsButton_->setX(x + shownWidth(*use_) / 2 + shownWidth(*skillsButton_) / 2 - kSkillsOverlap);
  buy_->setAlpha(0);
  view.insert(use_);
  view.insert(buy_);
  view.insert(skillsButton_);
}

void ShopScene::buildTabs(eng::Group& view) {
  for (const CategoryList& list : state_.catalog().items()) {
    const std::string key = list.category;
    // The handler keeps its own copy of the key, because it runs long after this loop has ended.
    auto tab = eng::Button::create(eng::ButtonDef{
        .defaultFile = "images/shop/" + key + ".png",
        .name = "shopTab_" + key,
        .onRelease = [this, key](const eng::TouchEvent&) { onTab(key); },
    });
    tab->setPosition(35 - shift_, 40 + 40 * list.index);
    tabs_.emplace_back(key, tab);
    view.insert(tab);
  }
}

void ShopScene::buildBack(eng::Group& view) {
  back_ = addBackButton(view, app_, "backButton", [this] { backButtonListener(); });
}

// The dim has to be the overlay's first child: skillButtonListener inserts the skin's card at
// index 1 and counts on the dim at 0 and the rows behind that. The overlay is built once and then
// shown and hidden by its alpha.
void ShopScene::buildSkills() {
  skills_ = eng::Group::create();
  skills_->setName("shopSkills");
  auto dim = eng::Rect::create(240, 160, 800, 800);
  dim->setFillColor(eng::Color::rgb255(0, 0, 0));
  dim->setAlpha(0.6);
  dim->setName("shopSkillsDim");
  // Closes on the end of the touch but answers true for every phase, so the whole touch counts as
  // handled by the dim.
  dim->setTouchHandler([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) closeSkills();
    return true;
  });
  skills_->insert(dim);
  for (std::size_t i = 0; i < std::size(kSkillRows); ++i) {
    const SkillRowDef& row = kSkillRows[i];
    auto icon = imageAt(row.icon, 200, row.y, 0.3);
    skills_->insert(icon);
    const double iconRight = 200 + shownWidth(*icon) / 2;
    auto header = leftText(getTransaltedText(row.header), 20, kGold, iconRight + 10, row.y - 6);
    auto details = leftText(getTransaltedText(row.details), 10, kWhite, iconRight + 10, row.y + 12);
    skillRows_[i] = SkillRow{header, details};
    skills_->insert(header);
    skills_->insert(details);
  }
  skills_->setAlpha(0);
}

// The coin button and the level lock share one place, and buyButtonListener shows one of them at
// each opening. The y of the rows is set there too, since it depends on which rows the item has.
void ShopScene::buildPopup() {
  popup_ = eng::Group::create();
  popup_->setName("shopPopup");
  const double screenW = app_.actualContentWidth();

  auto dim = eng::Rect::create(240, 160, 800, 800);
  dim->setFillColor(eng::Color::rgb255(0, 0, 0));
  dim->setAlpha(0.4);
  // Counts every touch as handled but, unlike the skills overlay's dim, does not close anything:
  // the popup is left through its buttons.
  dim->setTouchHandler([](const eng::TouchEvent&) { return true; });
  popup_->insert(dim);

  popupBackground_ = eng::Image::create("images/shop/BuyDialogBlue.png");
  const double bgScale =
      popupBackground_->width() > 0 ? 0.65 * screenW / popupBackground_->width() : 1;
  popupBackground_->setScale(bgScale, bgScale);
  popupBackground_->setPosition(240, 160);
  popup_->insert(popupBackground_);

  const double buttonW = 0.2 * screenW;
  auto coinImages = [&](const std::string& name) {
    auto b = eng::Button::create(eng::ButtonDef{.defaultFile = "images/shop/BuyWithCoins.png",
                                                .overFile = "images/shop/BuyWithCoinsDown.png",
                                                .name = name});
    scaleToWidth(*b, buttonW);
    b->setX(295);
    return b;
  };
  coinButton_ = coinImages("buyWithCoins");
  // The coin button acts twice. The press may start the notice, and the release tries the
  // purchase.
  coinButton_->setOnPress([this](const eng::TouchEvent&) { buyWithCoinsPressed(); });
  coinButton_->setOnRelease([this](const eng::TouchEvent&) { buyWithCoinsListener(); });
  lockButton_ = eng::Button::create(eng::ButtonDef{
      .defaultFile = "images/shop/UseCoinsDisabled.png",
      .overFile = "images/shop/UseCoinsDisabled.png",
      .disabledFile = "images/shop/UseCoinsDisabled.png",
      .enabled = false,
      .name = "shopLevelLock",
  });
  scaleToWidth(*lockButton_, buttonW);
  lockButton_->setX(295);
  popup_->insert(coinButton_);
  popup_->insert(lockButton_);

  auto rowText = [](const char* name) {
    auto t = eng::Text::create(eng::TextDef{
        .font = "UnitedSansRgHv", .size = 13, .align = eng::TextAlign::Right, .color = kCream});
    t->setAnchor(1, 0.5);
    t->setName(name);
    return t;
  };
  coinIcon_ = imageAt("Coin/Coin.png", 295 + 30, 0, 0.15);
  coinText_ = rowText("shopCoinPrice");
  popup_->insert(coinIcon_);
  popup_->insert(coinText_);

  gemButton_ = coinImages("buyWithGems");
  gemButton_->setOnRelease([this](const eng::TouchEvent&) { buyWithGemsListener(); });
  gemIcon_ = imageAt("images/ZunoGem.png", 295 + 30, 0, 0.15);
  gemText_ = rowText("shopGemPrice");
  popup_->insert(gemButton_);
  popup_->insert(gemIcon_);
  popup_->insert(gemText_);

  const double bgW = shownWidth(*popupBackground_);
  noticeStrip_ = eng::Rect::create(240, 225, bgW - 20, 15);
  noticeStrip_->setFillColor(kNoticeStrip);
  noticeText_ = textAt("Not enough coins", 13, kNoticeRed, 260, 225);
  noticeText_->setName("shopNotice");
  popup_->insert(noticeStrip_);
  popup_->insert(noticeText_);

  popup_->insert(makeCancel());
  popup_->setAlpha(0);
}

// Replaces cancel_ with a new button but leaves inserting it to the caller. The label is measured
// at the full size first: if it is 400 wide and the room is 200, the size falls from 48 to 24. A
// label that fits keeps 48.
std::shared_ptr<eng::Button> ShopScene::makeCancel() {
  // The label is drawn at 48 before the button is scaled; a long translation gets a smaller
  // size so that it stays inside the button's picture.
  const std::string label = getTransaltedText("Cancel");
  auto measure = eng::Text::create(
      eng::TextDef{.text = label, .font = "UnitedItalicRgHv", .size = kCancelFontSize});
  auto picture = eng::Image::create("images/shop/BuyWithCoins.png");
  const double room = 0.85 * picture->width();
  double size = kCancelFontSize;
  if (measure->width() > room && room > 0) size *= room / measure->width();
  cancel_ = eng::Button::create(eng::ButtonDef{
      .defaultFile = "images/shop/BuyWithCoins.png",
      .overFile = "images/shop/BuyWithCoinsDown.png",
      .label = label,
      .font = "UnitedItalicRgHv",
      .fontSize = size,
      .labelColor = eng::Paint::vertical(kWhite, kCream),
      .labelOverColor = eng::Paint::solid(kCream),
      .name = "cancelButton",
      .onRelease = [this](const eng::TouchEvent&) { cancelButtonListener(); },
  });
  scaleToWidth(*cancel_, 0.2 * app_.actualContentWidth());
  cancel_->setPosition(295, BUTTON_3_Y);
  return cancel_;
}

// The button is built anew instead of getting another label, because the font size is fitted to
// the translation. The index must be read before the old button is removed and cancel_ is
// replaced; it puts the new one at the same depth in the popup.
void ShopScene::relabelCancel() {
  const int at = popup_->indexOf(cancel_.get());
  cancel_->removeSelf();
  popup_->insert(static_cast<std::size_t>(at), makeCancel());
}

// Builds a card with its origin at the group's own 0, 0, so setLook can scale it as a whole. The
// position counts from 1, so card 1 stands at kFirstCardX and card 3 two spacings further. Each
// call also adds an entry to marks_, so cards must be made in order and marks_ cleared together
// with cards_.
std::shared_ptr<eng::Group> ShopScene::makeCard(const CatalogItem& item, int position) {
  auto card = eng::Group::create();
  card->setName("shopCard" + std::to_string(position));
  card->insert(imageAt("images/shop/ItemsNoCash.png", 0, 100));
  card->insert(imageAt(item.image, 2, 45, item.imgScale));
  card->insert(imageAt("images/shop/LevelFlag.png", -75, -18, 0.5));
  card->insert(textAt("LVL \n" + eng::numberText(item.level) + "+", 20, kGold, -72, -30));
  auto equipped = imageAt("images/shop/ItemsEquipped.png", 0, 100);
  equipped->setVisible(ShopState::isEquipped(item.id));
  card->insert(equipped);
  auto owned = imageAt("images/shop/ownedIcon.png", 95, -55);
  owned->setVisible(ShopState::isOwned(item.id));
  card->insert(owned);
  card->insert(textAt(eng::numberText(item.coinsCost), 30, kWhite, 0, 175));
  card->insert(imageAt("Coin/Coin.png", 50, 177, 0.3));
  card->insert(textAt(eng::numberText(item.gemsCost), 30, kGemGreen, 0, 210));
  card->insert(imageAt("images/ZunoGem.png", 50, 212, 0.25));
  card->setX(kFirstCardX + kCardSpacing * (position - 1));
  marks_.push_back(Card{equipped, owned});
  return card;
}

// Rebuilds the cards for the category already set in state_, so setCategory comes first. It may be
// called again at any time, as the old cards are taken out of the layer before the lists are
// cleared.
void ShopScene::openCategory() {
  skillsButton_->setAlpha(state_.category() == categorySkins ? 1 : 0);
  // The frame step reads cards_ and state_ together, so it rests until both describe the new
  // category.
  stopFrameStep();
  for (const auto& card : cards_) card->removeSelf();
  cards_.clear();
  marks_.clear();

  state_.openCategory();
  const auto& items = state_.cards();
  for (std::size_t i = 0; i < items.size(); ++i) {
    cards_.push_back(makeCard(*items[i], static_cast<int>(i) + 1));
  }
  // Last to first, so that each card is drawn above the cards after it.
  for (auto it = cards_.rbegin(); it != cards_.rend(); ++it) {
    setLook(**it, false);
    cardLayer_->insert(*it);
  }
  // Focusing the first card also brings it to the front. An empty category has no front card,
  // hence the check.
  if (!cards_.empty()) setLook(*cards_.front(), true);
  // The carousel scrolls until the last card's origin has gone 35 units past the screen's
  // left edge of its content (x 0), so a drag can carry it there and the end correction bring
  // it back.
  const double farthest = state_.snapOffset(static_cast<int>(items.size())) - cardShift_ - 93 - 35;
  // Places the mark so that it meets the view's right edge when the content has moved to the
  // farthest offset. With a view 300 wide and a farthest offset of -500, the mark stands at 800,
  // and 800 - 500 = 300.
  extent_->setX(carousel_->viewWidth() - farthest);
  startFrameStep();
}

// A token of 0 means that no listener is set. The check keeps a second call from adding a second
// listener, whose token would overwrite the first and leave that one impossible to remove. Without
// a hub that offers frame listeners, the step simply doesn't run.
void ShopScene::startFrameStep() {
  CommonData& hub = commonData();
  if (frameToken_ != 0 || !hub.addFrameListener) return;
  frameToken_ =
      hub.addFrameListener([this](const eng::FrameEvent&) { boutiqueFrame(); }, "boutiqueFrame");
}

// May be called when nothing runs. The token is cleared in any case, so a later start is not
// blocked by an old one.
void ShopScene::stopFrameStep() {
  CommonData& hub = commonData();
  if (frameToken_ != 0 && hub.removeFrameListener) {
    hub.removeFrameListener(frameToken_, "boutiqueFrame");
  }
  frameToken_ = 0;
}

// Measures each card's origin in content coordinates, which include the scroll, the layer's shift
// and the card's place; the card's own scale doesn't move its origin. looks[i] answers for xs[i]
// and so for cards_[i], and Keep leaves a card untouched.
void ShopScene::boutiqueFrame() {
  std::vector<double> xs;
  xs.reserve(cards_.size());
  for (const auto& card : cards_) xs.push_back(card->localToContent(eng::Point{0, 0}).x);
  const std::vector<CardLook> looks = state_.boutiqueFrame(xs, carousel_->velocity());
  for (std::size_t i = 0; i < looks.size() && i < cards_.size(); ++i) {
    if (looks[i] != CardLook::Keep) setLook(*cards_[i], looks[i] == CardLook::Focus);
  }
}

void ShopScene::onScroll(const eng::ScrollEvent& e) {
  // While the popup is open the touch is swallowed and changes nothing.
  if (state_.flags().locked) return;
  switch (e.phase) {
    case eng::ScrollPhase::Began:
      // state_ is told only that the finger is down or up. A cancelled touch counts as up, so that
      // state_ does not go on waiting for an end that never comes.
      state_.fingerDown(true);
      break;
    case eng::ScrollPhase::Ended:
    case eng::ScrollPhase::Cancelled:
      state_.fingerDown(false);
      break;
    case eng::ScrollPhase::LimitReached:
      // No momentum carries past either end.
      if (e.target) e.target->setVelocity(0);
      break;
    case eng::ScrollPhase::Moved:
      break;
  }
}

// When no card is in focus, the name, the buttons and the hero keep showing the last one. In the
// tutorial any change of focus takes the hand away, and the end of the glide in show puts it back
// if the right card is reached.
void ShopScene::onFocusChanged(bool found) {
  if (state_.tutorial()) hideHand();
  if (!found) return;
  const CatalogItemPtr item = state_.focusedItem();
  itemName_->setText(item->name);
  const bool owned = ShopState::isOwned(item->id);
  use_->setAlpha(owned ? 1 : 0);
  buy_->setAlpha(owned ? 0 : 1);
  hero_->pause();
  hero_->reload();
  hero_->init();
}

void ShopScene::resizeTabs() {
  // Tabs grow with the screen: at 600 units over a content width of 480 the unit is 1.25, so the
  // chosen tab gets 0.5625 and the others 0.375.
  const double unit = app_.actualContentWidth() / eng::App::kContentWidth;
  for (const auto& [key, tab] : tabs_) {
    const double scale = (key == state_.category() ? 0.45 : 0.3) * unit;
    tab->setScale(scale, scale);
  }
}

// Clears every mark and then sets the one on the focused card, without asking which item is
// equipped. It therefore belongs right after a use or a purchase, when the focused item is the one
// concerned. The cards category, or a focus outside the list, leaves no mark.
void ShopScene::redrawEquippedMarks() {
  for (const Card& card : marks_) card.equipped->setVisible(false);
  const int focused = state_.focusedPosition();
  if (state_.category() != categoryCards && focused >= 1 &&
      focused <= static_cast<int>(marks_.size())) {
    marks_[focused - 1].equipped->setVisible(true);
  }
}

void ShopScene::showHandAt(const eng::Button& target) {
  eng::Group& hand = hand_->group();
  // Puts the hand on the lower right part of the button: for one shown 100 by 40 at (100, 250), at
  // (125, 270). The target's position is used as it is, so the button must sit directly in the
  // scene's view like the hand.
  hand.setPosition(target.x() + shownWidth(target) / 4, target.y() + shownHeight(target) / 2);
  hand.setAlpha(1);
  hand_->init();
  hand_->tapLeft();
}

void ShopScene::hideHand() {
  hand_->group().setAlpha(0);
  hand_->pause();
}

// Changes the carousel's lock and the flag that onScroll checks together; setting just one would
// let the two disagree about whether a drag counts.
void ShopScene::setSlidesLocked(bool lock) {
  carousel_->setLocked(lock);
  state_.flags().locked = lock;
}

void ShopScene::setCoinsCount() {
  const std::string coins = eng::numberText(state_.coinsCount());
  const std::string gems = eng::numberText(state_.gemsCount());
  coins_.shadow->setText(coins);
  coins_.number->setText(coins);
  gems_.shadow->setText(gems);
  gems_.number->setText(gems);
}

// Runs for both phases. The Did phase refreshes the balances if the parameters carry gameData,
// logs the opening and returns; the other phase prepares everything that must be ready before the
// scene is seen.
void ShopScene::show(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Did) {
    if (e.params.contains("gameData")) {
      state_.refreshBalances();
      setCoinsCount();
    }
    if (auto* analytics = commonData().analytics) {
      analytics->logEvent("openShop", {{"coins", eng::numberText(state_.coinsCount())}});
    }
    return;
  }
  CommonData& hub = commonData();
  state_.setTutorial(false);
  // The hub's shop choice starts again from the selected skin and ball, so nothing from an earlier
  // visit stays in it. This comes before the hero is reloaded.
  hub.shopSkin = hub.selectedSkin;
  hub.shopBall = hub.selectedBall;
  skills_->setAlpha(0);
  hero_->reload();
  hero_->init();
  hero_->menuIdle();

  buy_->setLabel(getTransaltedText("Buy"));
  use_->setLabel(getTransaltedText("Use"));
  skillsButton_->setLabel(getTransaltedText("Skills"));
  relabelCancel();
  back_->setLabel(getTransaltedText("Back"));

  // Only a key the catalog knows becomes the shown category.
  if (const auto* key = eng::sceneParam<std::string>(e.params, "category");
      key && state_.catalog().category(*key)) {
    state_.setCategory(*key);
  }
  resizeTabs();
  openCategory();
  hideHand();

  if (const int* catIndex = eng::sceneParam<int>(e.params, "catIndex")) {
    const int position = *catIndex;
    if (position == 2 && state_.category() == categorySkins) state_.setTutorial(true);
    // The player may have moved on during the glide, so the hand appears only if the tutorial
    // still runs and the wanted card really is in focus.
    state_.glideToItem(position, [this, position] {
      if (state_.tutorial() && state_.focusedPosition() == position) showHandAt(*use_);
    });
  }
}

// Leaves nothing running or locked behind: closing the popup also unlocks the carousel, and it
// does no harm when no popup is open. The next show starts the frame step again through
// openCategory.
void ShopScene::hide(const eng::SceneEvent& e) {
  if (e.phase != eng::ScenePhase::Will) return;
  hero_->pause();
  stopFrameStep();
  closePopup();
  hideHand();
}

void ShopScene::onTab(const std::string& key) {
  buttonSound();
  CommonData& hub = commonData();
  hub.shopSkin = hub.selectedSkin;
  hub.shopBall = hub.selectedBall;
  // The category is set first because openCategory and resizeTabs both read it from state_.
  state_.setCategory(key);
  openCategory();
  resizeTabs();
}

// Shows the overlay for the focused skin. The card and bars of the last opening are removed first,
// so they never pile up. With no skin at the focused position the overlay still opens, with just
// its fixed rows.
void ShopScene::skillButtonListener() {
  buttonSound();
  skills_->setAlpha(1);
  for (const auto& o : skillCard_) o->removeSelf();
  skillCard_.clear();
  const CatalogItemPtr skin = state_.catalog().itemAt(categorySkins, state_.focusedPosition());
  if (!skin) return;

  auto card = eng::Image::create("images/shop/skills/" + skin->id + "Card.png");
  card->setName("shopSkillCard");
  const double scale = card->height() > 0 ? 0.8 * app_.actualContentHeight() / card->height() : 1;
  card->setPosition(100, 160);
  // Starts almost without width and widens to the full scale in 500 ms, while the height is right
  // from the start, so the card seems to unfold.
  card->setScale(0.001, scale);
  // Just above the dim, so the rows' icons and texts stay in front of it.
  skills_->insert(1, card);
  skillCard_.push_back(card);
  app_.service<eng::Transitions>().to(card, eng::TweenDef{.time = 500, .xScale = scale});

  const SkinSkills* skills = state_.catalog().skillsOf(skin->id);
  // Without the card's picture or the skin's values no bars are drawn, and the texts of the rows
  // stay alone.
  if (!card->loaded() || !skills) return;
  for (const SkillRowDef& row : kSkillRows) {
    // The value itself picks the picture: a skill of 3 loads Bar3.png. The bar is then scaled to
    // 0.3 of the screen width and placed by half its shown width, so that its left end is at 190.
    auto bar =
        eng::Image::create("images/shop/skills/Bar" + std::to_string(skills->*row.value) + ".png");
    const double barScale = bar->width() > 0 ? 0.3 * app_.actualContentWidth() / bar->width() : 1;
    bar->setScale(barScale, barScale);
    bar->setPosition(190 + shownWidth(*bar) / 2, row.y + 30);
    bar->setName(std::string("shopSkillBar_") + row.header);
    skills_->insert(bar);
    skillCard_.push_back(bar);
  }
}

void ShopScene::closeSkills() {
  skills_->setAlpha(0);
  for (const auto& o : skillCard_) o->removeSelf();
  skillCard_.clear();
}

void ShopScene::backButtonListener() {
  buttonSound();
  app_.service<eng::SceneManager>().gotoScene("menu");
}

// Refills the popup at each opening, since the rows depend on the focused item. The notice is
// hidden and the carousel locked, and closePopup undoes the lock.
void ShopScene::buyButtonListener() {
  buttonSound();
  noticeStrip_->setAlpha(0);
  noticeText_->setAlpha(0);
  popup_->setAlpha(1);
  setSlidesLocked(true);

  const PopupRows rows = state_.openPopup();
  // Any coin row other than Buy shows the lock button in the coin button's place, while the price
  // and its icon stay visible.
  const bool offersCoins = rows.coinRow == CoinRow::Buy;
  coinButton_->setAlpha(offersCoins ? 1 : 0);
  lockButton_->setAlpha(offersCoins ? 0 : 1);
  for (const auto& part :
       {eng::DisplayObjectPtr(coinButton_), eng::DisplayObjectPtr(lockButton_)}) {
    part->setY(rows.coinY);
  }
  coinIcon_->setY(rows.coinY);
  coinText_->setText(rows.coinText);
  coinText_->setPosition(coinIcon_->x() - shownWidth(*coinIcon_) / 2 - 3, rows.coinY);

  const double gemAlpha = rows.gemRow ? 1 : 0;
  for (const auto& part : {eng::DisplayObjectPtr(gemButton_), eng::DisplayObjectPtr(gemIcon_),
                           eng::DisplayObjectPtr(gemText_)}) {
    part->setAlpha(gemAlpha);
    part->setY(rows.gemY);
  }
  gemText_->setText(rows.gemText);
  gemText_->setX(gemIcon_->x() - shownWidth(*gemIcon_) / 2 - 3);

  // A new picture of the focused item at each opening, on top of the popup.
  if (itemPicture_) itemPicture_->removeSelf();
  itemPicture_.reset();
  if (const CatalogItemPtr item = state_.focusedItem()) {
    auto picture = eng::Image::create(item->image);
    const double bgW = shownWidth(*popupBackground_), bgH = shownHeight(*popupBackground_);
    const double scale = picture->width() > 0 ? 0.3 * bgW / picture->width() : 1;
    picture->setScale(scale, scale);
    // On a 480-unit screen the background is 312 wide, so the picture is 93.6 wide and its centre
    // is 65.5 left of the popup's middle, at about 174.5.
    picture->setPosition(popupBackground_->x() - 0.21 * bgW, popupBackground_->y() + 0.04 * bgH);
    picture->setName("shopPopupItem");
    popup_->insert(picture);
    itemPicture_ = picture;
  }
}

void ShopScene::buyWithCoinsPressed() {
  if (state_.coinTouchBegan()) startNotice();
}

void ShopScene::startNotice() {
  noticeStrip_->setAlpha(1);
  noticeText_->setAlpha(1);
  // Nothing cancels the fade: it runs to its end through a closed and reopened popup.
  app_.service<eng::Timers>().performWithDelay(
      kNoticeTickMs,
      [strip = std::weak_ptr<eng::Rect>(noticeStrip_),
       text = std::weak_ptr<eng::Text>(noticeText_)](const eng::TimerEvent& t) {
        // The opacity follows from the tick count alone, so the handler keeps no state. The weak
        // pointers let ticks that arrive after the popup is gone do nothing.
        const double alpha = noticeOpacity(t.count);
        if (auto o = strip.lock()) o->setAlpha(alpha);
        if (auto o = text.lock()) o->setAlpha(alpha);
      },
      kNoticeTicks);
}

void ShopScene::buyWithCoinsListener() {
  buttonSound();
  const Purchase purchase = state_.buyWithCoins();
  // A coin purchase that doesn't go through leaves the popup open, so a notice started by the
  // press can still be read. A gem purchase that fails closes it.
  if (purchase != Purchase::None) afterPurchase(purchase);
}

void ShopScene::buyWithGemsListener() {
  buttonSound();
  const Purchase purchase = state_.buyWithGems();
  if (purchase != Purchase::None) {
    afterPurchase(purchase);
  } else {
    closePopup();
  }
}

// The balances are redrawn after any purchase, but the owned mark and the change from Buy to Use
// are for Purchase::Item alone. The focus is checked against marks_ because it can lie outside the
// list.
void ShopScene::afterPurchase(Purchase purchase) {
  setCoinsCount();
  const int focused = state_.focusedPosition();
  if (purchase == Purchase::Item && focused >= 1 && focused <= static_cast<int>(marks_.size())) {
    marks_[focused - 1].owned->setVisible(true);
    use_->setAlpha(1);
    buy_->setAlpha(0);
  }
  redrawEquippedMarks();
  closePopup();
}

void ShopScene::cancelButtonListener() {
  buttonSound();
  closePopup();
}

void ShopScene::closePopup() {
  state_.closePopup();
  popup_->setAlpha(0);
  setSlidesLocked(false);
}

void ShopScene::useButtonListener() {
  const CatalogItemPtr item = state_.focusedItem();
  // Checked again here, so an item that is not owned is never used, whatever the button looks
  // like. The press is then ignored without a sound.
  if (!item || !ShopState::isOwned(item->id)) return;
  buttonSound();
  state_.useItem();
  redrawEquippedMarks();
  // The tutorial's next step: once the skin is in use, the hand moves to the Back button.
  if (state_.tutorial()) showHandAt(*back_);
}

// Gives null when there is no scene manager, when it returns no scene for "shop", or when that
// scene is of another type, so callers must check the result.
ShopScene* shopScene(eng::App& app) {
  auto* scenes = app.findService<eng::SceneManager>();
  return scenes ? dynamic_cast<ShopScene*>(scenes->getScene("shop")) : nullptr;
}

void registerShopScene(eng::App& app) {
  // The factory refers to the app and does not own it, so the app has to outlive every use of the
  // registered scene.
  app.service<eng::SceneManager>().registerScene(
      "shop", [&app] { return std::make_unique<ShopScene>(app); });
}

}  // namespace game
