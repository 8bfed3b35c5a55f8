/*
 * Builds the card album's view in one pass and updates it on later visits. Measuring comes first:
 * the Back button's right edge fixes the index strip and the scroll view, and the view's width
 * fixes the card size that places cards and rewards. When shown, the scene brings its counters,
 * newly revealed cards and claim buttons up to date from the hub and the rules. Actions that spend
 * or pay let AlbumRules decide, and the view follows the answer. Grid and strip are linked both
 * ways: dragging the grid moves the arrow, and touching the strip scrolls the grid.
 */
#include "meta/album.h"

#include <algorithm>
#include <cmath>

#include "actors/hand.h"
#include "core/catalog.h"
#include "core/commonData.h"
#include "core/menu.h"
#include "core/translation.h"
#include "engine/app/app.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/number_text.h"
#include "meta/back_button.h"
#include "meta/card_records.h"

namespace game {
namespace {

constexpr eng::Color kOwnedSquare = eng::Color::rgb255(60, 200, 80);
constexpr eng::Color kMissingSquare = eng::Color::rgb255(120, 120, 120);
constexpr eng::Color kEpicBorder = eng::Color::rgb255(255, 206, 0);
constexpr eng::Color kRareBorder = eng::Color::rgb255(60, 130, 255);
constexpr eng::Color kGemGreen = eng::Color::rgb255(60, 220, 60);
constexpr eng::Color kRareLabel = eng::Color::rgb255(80, 150, 255);
constexpr eng::Color kBarGreen = eng::Color::rgb255(60, 200, 60);

// The index strip scrolls the view over this long.
constexpr double kIndexScrollMs = 800;

// The chooser's packs, left to right, with their pictures and labels.
struct ChooserLook {
  const char* picture;
  const char* label;
  eng::Color colour;
  double x;
};
// Entry k describes kChooserPacks[k], so the two tables must keep the same order, and there must
// be a look for each pack.
constexpr ChooserLook kChooserLooks[] = {
    {"images/album/PackCommon.png", "Common", kCardsWhite, 140},
    {"images/album/PackRare.png", "Rare", kRareLabel, 240},
    {"images/album/PackEpic.png", "Epic", kCardsGold, 340},
};

}  // namespace

// Uses the hub's collection when there is one and otherwise loads it; insertCards makes the same
// choice.
AlbumScene::AlbumScene(eng::App& app)
    : app_(app), rules_(commonData().collection ? *commonData().collection : loadCollection()) {}

// Defined here, where Hand is a complete type, because the header only declares it and the
// unique_ptr must be able to delete it.
AlbumScene::~AlbumScene() = default;

// The order matters. The Back button comes first because strip_ and the view's left edge are
// measured from it; grid_ needs viewW_; insertCards needs both cardLayer_ and the indexLayer_ that
// buildIndexStrip makes; the chooser goes in last.
void AlbumScene::create(const eng::SceneEvent&) {
  eng::Group& view = *this->view();
  const double screenW = app_.actualContentWidth();
  const double screenH = app_.actualContentHeight();

  auto background = eng::Image::create("images/album/ScreenBG.jpg", screenW, screenH);
  background->setPosition(240, 160);
  view.insert(background);

  back_ = addBackButton(view, app_, "backButton", [this] { backButtonListener(); });
  const double backRight = back_->x() + shownWidth(*back_) / 2;
  strip_ = IndexStrip{.screenH = screenH, .top = app_.screenOriginY(), .backRight = backRight};

  // The album view: three quarters of the screen from the Back button's right edge, no momentum,
  // no bounce.
  viewW_ = 0.75 * screenW;
  albumView_ = eng::ScrollView::create(eng::ScrollViewDef{
      .left = backRight,
      .top = app_.screenOriginY(),
      .width = viewW_,
      .height = screenH,
      .axis = eng::ScrollAxis::Vertical,
      .friction = 0,
      .bounce = false,
      .hideBackground = true,
      .listener =
          [this](const eng::ScrollEvent& e) {
            if (e.phase == eng::ScrollPhase::Moved || e.phase == eng::ScrollPhase::Ended) {
              moveArrowToScroll();
            }
          },
      .name = "albumView",
  });
  view.insert(albumView_);
  cardLayer_ = eng::Group::create();
  albumView_->insertContent(cardLayer_);

  auto probe = eng::Image::create(cardBackImage);
  const double cardW = 0.15 * viewW_;
  // Keeps the card back's proportions, or uses 1.4 when the picture has no width, which also
  // avoids dividing by zero. For a screen width of 480 the view is 360 wide and a card 54, so the
  // fallback height is 75.6.
  const double cardH = probe->width() > 0 ? cardW * probe->height() / probe->width() : cardW * 1.4;
  grid_ = AlbumGrid{.cardW = cardW, .cardH = cardH};

  buildIndexStrip(view);
  buildLeftQuarter(view);
  insertCards(1, CardCollection::cardCount, false);
  buildRewards();
  // The grid's far end sets how far the view scrolls.
  auto end = eng::Rect::create(viewW_ / 2, grid_.rowOffset(41) + 5, 1, 1);
  end->setAlpha(0);
  albumView_->insertContent(end);
  buildChooser(view);
}

// Fills the column between the screen's left edge and the index strip. Bar and buttons are sized
// from `room`, so strip_ has to be set before this runs.
void AlbumScene::buildLeftQuarter(eng::Group& view) {
  const double left = app_.screenOriginX();
  // The room left of the index strip.
  const double room = strip_.squareX(1) - strip_.pitch() - left;
  const double middle = left + room / 2;

  auto pack = eng::Button::create(eng::ButtonDef{
      .defaultFile = "images/album/PackCommon.png",
      .name = "pickPackButton",
      .onRelease = [this](const eng::TouchEvent&) { pickPackButtonListener(); },
  });
  pack->setScale(0.3, 0.3);
  pack->setRotation(75);
  // Turned on its side its height lies across: its left edge on the screen's.
  pack->setPosition(left + shownHeight(*pack) / 2, 160);
  view.insert(pack);

  auto badge = eng::Image::create("images/album/CardCountBadge.png");
  badge->setScale(0.6, 0.6);
  badge->setPosition(pack->x() + shownHeight(*pack) / 2 - 6, 180);
  view.insert(badge);
  packCounter_ = goldCounter("0", 12, badge->x(), 179);
  packCounter_.setName("albumPackCount");
  packCounter_.insertInto(view);

  // The duplicates bar, its count over it, and Trade Up (or its disabled twin) under it.
  auto bar = eng::Image::create("images/album/TradeUpBarBG.png");
  scaleToWidth(*bar, room - 8);
  bar->setPosition(middle, 222);
  view.insert(bar);
  barWidth_ = shownWidth(*bar);
  barLeft_ = middle - barWidth_ / 2;
  doublesFill_ = eng::Rect::create(barLeft_, 222, 0, 0.7 * shownHeight(*bar));
  // Anchored at its left edge, the fill grows rightwards from barLeft_ when updateDoubles sets its
  // width. It starts at width 0.
  doublesFill_->setAnchor(0, 0.5);
  doublesFill_->setFillColor(kBarGreen);
  view.insert(doublesFill_);
  doubles_ = cardsText("0/5", 11, kCardsCream, middle, 222);
  doubles_->setName("albumDoubles");
  view.insert(doubles_);

  trade_ = cardsButton("MainMenu/EmptyBtnUp.png", "MainMenu/EmptyBtnDown.png", "Trade Up", 64,
                       "tradeButton", [this] { tradeButtonListener(); });
  tradeDisabled_ = eng::Button::create(eng::ButtonDef{
      .defaultFile = "BlueSet/End/EGMainMenuDisabled.png",
      .disabledFile = "BlueSet/End/EGMainMenuDisabled.png",
      .label = "Trade Up",
      .font = "UnitedItalicRgHv",
      .fontSize = 64,
      .labelColor = eng::Paint::solid(kCardsCream),
      .enabled = false,
      .name = "albumTradeDisabled",
  });
  const double tradeW = room - 4;
  // Both buttons lie at the same spot with the same width; updateDoubles shows one of them at a
  // time through alpha.
  for (const auto& button : {trade_, tradeDisabled_}) {
    scaleToWidth(*button, tradeW);
    button->setPosition(middle + 6, 252);
    view.insert(button);
  }
  auto icon = eng::Image::create("images/album/TradeUpIcon.png");
  icon->setScale(0.5, 0.5);
  icon->setPosition(middle + 6 - tradeW / 2, 252);
  view.insert(icon);
}

void AlbumScene::buildIndexStrip(eng::Group& view) {
  const double stripLeft = strip_.squareX(1) - strip_.pitch() / 2;
  const double stripRight = strip_.squareX(5) + strip_.pitch() / 2;
  const double top = back_->y() + shownHeight(*back_) / 2;
  const double bottom = app_.screenOriginY() + strip_.screenH;
  // A nearly invisible area over the strip takes the touches.
  auto area = eng::Rect::create(strip_.backRight - 3 * strip_.pitch(), (top + bottom) / 2,
                                6 * strip_.pitch(), bottom - top);
  area->setFillColor(eng::Color::rgb255(0, 0, 0));
  area->setAlpha(0.01);
  area->setName("albumIndex");
  area->setTouchHandler([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) indexTouched(e.y);
    return true;
  });
  view.insert(area);

  indexLayer_ = eng::Group::create();
  view.insert(indexLayer_);

  // Just above the strip's first row, clear of the Back label above it.
  cardsCounter_ = goldCounter("0/180", 9, (stripLeft + stripRight) / 2, strip_.stripTop() - 4);
  cardsCounter_.setName("albumCardsCount");
  cardsCounter_.insertInto(view);

  arrow_ = eng::Image::create("images/album/IndexArrow.png");
  arrow_->setScale(0.7, 0.7);
  // Half the arrow's width is taken off so that its right edge touches the strip's left edge.
  // Later moves change only y.
  arrow_->setPosition(stripLeft - shownWidth(*arrow_) / 2, strip_.arrowY(0));
  arrow_->setName("albumIndexArrow");
  view.insert(arrow_);
}

// Both ends are included, and numbers without a card are skipped. Ownership is read at the moment
// of drawing, so a card gained later keeps its old look until it is drawn again. Drawing again
// adds new objects on top and leaves the earlier ones in place, hence the option to skip dividers
// that are already there.
void AlbumScene::insertCards(int from, int to, bool skipDividers) {
  const CardCollection& collection =
      commonData().collection ? *commonData().collection : loadCollection();
  for (int n = from; n <= to; ++n) {
    const CollectionCard* card = collection.card(n);
    if (!card) continue;
    const bool owned = ownsCard(card->id);
    const double x = grid_.cardX(card->col), y = grid_.cardY(card->row);

    auto picture = eng::Image::create(owned ? cardFaceImage(n) : std::string(cardBackImage));
    scaleToWidth(*picture, grid_.cardW);
    picture->setPosition(x, y);
    cardLayer_->insert(picture);
    cardPictures_.emplace_back(n, picture);

    // One divider per even row, drawn with the card in column 1. With a card height of 75.6 it
    // sits 45.8 above the card's centre, which is 8 above its top edge.
    if (!skipDividers && card->row % 2 == 0 && card->col == 1) {
      auto divider = eng::Image::create("images/album/Devider.png");
      divider->setWidth(viewW_);
      divider->setPosition(viewW_ / 2, y - grid_.cardH / 2 - 8);
      cardLayer_->insert(divider);
    }
    if (const std::string_view frame = cardFrameImage(card->type); !frame.empty()) {
      auto framePicture = eng::Image::create(std::string(frame));
      // Takes over the picture's scale in both directions, so frame and card are enlarged or
      // shrunk alike.
      framePicture->setScale(picture->xScale(), picture->yScale());
      framePicture->setPosition(x, y);
      cardLayer_->insert(framePicture);
    }

    // The strip's two squares: the rarity's border behind, owned or not in front.
    const double side = strip_.squareSide();
    const double sx = strip_.squareX(card->col), sy = strip_.squareY(card->row);
    // The border is only 5% larger than the square that covers it: a side of 10 gives 10.5,
    // leaving a rim of 0.25 all round. It must be inserted before the square. Common cards get
    // none.
    if (card->type != cardCommon) {
      auto border = eng::Rect::create(sx, sy, side * 1.05, side * 1.05);
      border->setFillColor(card->type == cardEpic ? kEpicBorder : kRareBorder);
      indexLayer_->insert(border);
    }
    auto square = eng::Rect::create(sx, sy, side, side);
    square->setFillColor(owned ? kOwnedSquare : kMissingSquare);
    indexLayer_->insert(square);
  }
}

// Rewards are numbered from 1 while the tables start at 0, hence the i - 1. Everything goes into
// the scroll view's content, so the slots scroll along with their cards.
void AlbumScene::buildRewards() {
  const Catalog* catalog = commonData().catalog;
  const double claimW = 0.15 * app_.actualContentWidth();
  // Centres the column so that its wider part ends 3 units inside the view. For a screen width of
  // 480 the Claim button is 72 wide and a card 54, giving 360 - 36 - 3 = 321.
  const double slotX = viewW_ - std::max(grid_.cardW, claimW) / 2 - 3;
  for (int i = 1; i <= CardCollection::groupCount; ++i) {
    const AlbumReward& reward = albumRewards()[static_cast<std::size_t>(i - 1)];
    const double y = grid_.rewardY(reward.row);

    auto slot = eng::Image::create("images/album/RewardBG.png");
    const double slotScale = slot->height() > 0 ? grid_.cardH / slot->height() : 1;
    slot->setScale(slotScale, slotScale);
    slot->setPosition(slotX, y);
    albumView_->insertContent(slot);

    std::string picture = reward.gems ? "images/shop/gems/3.png" : "images/IcoCoins.png";
    // An item reward replaces the gem or coin picture with the catalog's own; without a catalog or
    // a matching item the name stays empty.
    if (reward.isItem) {
      const CatalogItemPtr item =
          catalog ? catalog->itemAt(reward.category, reward.catIdx) : nullptr;
      picture = item ? item->image : std::string();
    }
    auto icon = eng::Image::create(picture);
    // The smaller ratio makes the icon fit both ways, and a picture without size is left unscaled
    // to avoid dividing by zero. In a 54 by 75.6 slot a 100 by 50 coin icon gets min(1.512, 0.54)
    // / 1.4, about 0.386.
    if (icon->width() > 0 && icon->height() > 0) {
      double fit = std::min(grid_.cardH / icon->height(), grid_.cardW / icon->width());
      fit /= reward.coins ? 1.4 : reward.scaleAn;
      icon->setScale(fit, fit);
    }
    // Gem and coin icons move up a tenth of a card height to make room for the amount written
    // below; items have no amount and stay centred.
    icon->setPosition(slotX, y - (reward.isItem ? 0 : 0.1 * grid_.cardH));
    albumView_->insertContent(icon);

    if (reward.coins || reward.gems) {
      auto amount = cardsText(std::to_string(reward.coins ? reward.coins : reward.gems), 13,
                              reward.coins ? kCardsGold : kGemGreen, slotX, y + 0.3 * grid_.cardH);
      albumView_->insertContent(amount);
    }

    auto claim =
        cardsButton("BlueSet/End/EGShareUp.png", "BlueSet/End/EGShareDown.png", "Claim", 64,
                    "claimReward" + std::to_string(i), [this, i] { claimRewardListener(i); });
    scaleToWidth(*claim, claimW);
    claim->setPosition(slotX, y + 45);
    // Hidden until updateRewards finds the reward claimable.
    claim->setAlpha(0);
    rewardClaims_[static_cast<std::size_t>(i - 1)] = claim;
    albumView_->insertContent(claim);
  }

  // Inserted into the same content as the Claim buttons, so showHandAt can use a button's
  // coordinates directly, and the hand scrolls with it.
  hand_ = std::make_unique<Hand>(0.2);
  hand_->group().setName("albumHand");
  hand_->group().setAlpha(0);
  albumView_->insertContent(hand_->groupPtr());
}

void AlbumScene::buildChooser(eng::Group& view) {
  chooser_ = eng::Group::create();
  chooser_->setName("albumChooser");
  // The backdrop swallows every touch and never closes the chooser.
  auto backdrop = eng::Rect::create(240, 160, 2000, 2000);
  backdrop->setFillColor(eng::Color::rgb255(0, 0, 0));
  backdrop->setAlpha(0.9);
  backdrop->setName("albumChooserBackdrop");
  backdrop->setTouchHandler([](const eng::TouchEvent&) { return true; });
  chooser_->insert(backdrop);
  chooser_->insert(cardsText("PICK A PACK", 28, kCardsGold, 240, 50));

  for (std::size_t k = 0; k < kChooserPacks.size(); ++k) {
    const ChooserLook& look = kChooserLooks[k];
    // An owned copy, because the release handler keeps the kind long after this loop has ended.
    const std::string kind(kChooserPacks[k].kind);
    auto pack = eng::Button::create(eng::ButtonDef{
        .defaultFile = look.picture,
        .name = "openPackButton_" + kind,
        .onRelease = [this, kind](const eng::TouchEvent&) { openPackButtonListener(kind); },
    });
    pack->setScale(0.4, 0.4);
    pack->setRotation(20);
    pack->setPosition(look.x, 200);
    chooser_->insert(pack);
    chooser_->insert(cardsText(look.label, 18, look.colour, look.x, 105));

    auto badge = eng::Image::create("images/album/CardCountBadge.png");
    badge->setPosition(look.x, 270);
    chooser_->insert(badge);
    chooserCounts_[k] = goldCounter("0", 18, look.x, 269);
    chooserCounts_[k].setName("albumChooserCount_" + kind);
    chooserCounts_[k].insertInto(*chooser_);
  }
  chooser_->setAlpha(0);
  view.insert(chooser_);
}

// Will only refreshes the Back label in the current language; the remaining updates wait for Did.
void AlbumScene::show(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Will) {
    back_->setLabel(getTransaltedText("Back"));
    return;
  }
  updateDoubles();
  updatePackCounter();
  cardsCounter_.setText(AlbumRules::cardsCounterText());
  // The cards revealed since the last visit, drawn again over their backs, in reveal order.
  std::vector<int>& revealed = commonData().newCards;
  for (int n : revealed) insertCards(n, n, true);
  revealed.clear();
  updateRewards();
}

void AlbumScene::hide(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Will) closeChooser();
}

void AlbumScene::updateDoubles() {
  doubles_->setText(AlbumRules::doublesText());
  // The rule gives the filled share of the bar: with a bar 100 wide, a share of 0.4 makes the fill
  // 40 wide.
  doublesFill_->setWidth(barWidth_ * AlbumRules::doublesFill());
  const bool active = AlbumRules::canTradeUp();
  trade_->setAlpha(active ? 1 : 0);
  tradeDisabled_->setAlpha(active ? 0 : 1);
}

void AlbumScene::updatePackCounter() {
  packCounter_.setText(std::to_string(AlbumRules::packCount()));
}

void AlbumScene::updateRewards() {
  for (int i = 1; i <= CardCollection::groupCount; ++i) {
    rewardClaims_[static_cast<std::size_t>(i - 1)]->setAlpha(rules_.canClaim(i) ? 1 : 0);
  }
  // A result of 0 means that nothing can be claimed, which works because reward numbers start at
  // 1.
  if (const int first = rules_.firstClaimable()) {
    showHandAt(claimButton(first));
  } else {
    hideHand();
  }
}

// Points at the button's lower right part, a quarter of its width right of centre and at its
// bottom edge. The target must share the hand's parent, as the Claim buttons do.
void AlbumScene::showHandAt(const eng::Button& target) {
  eng::Group& hand = hand_->group();
  hand.setPosition(target.x() + shownWidth(target) / 4, target.y() + shownHeight(target) / 2);
  hand.setAlpha(1);
  hand_->init();
  hand_->tapLeft();
}

void AlbumScene::hideHand() {
  hand_->pause();
  hand_->group().setAlpha(0);
}

// The content offset is negative when scrolled down, so it is negated and divided by the height of
// a row with its gap. With cards 75.6 high, an offset of -171.2 gives 171.2 / 85.6 = 2 rows.
// Fractions are kept, so the arrow glides between rows.
void AlbumScene::moveArrowToScroll() {
  const double rows = -albumView_->contentOffset() / (grid_.cardH + 10);
  arrow_->setY(strip_.arrowY(rows));
}

void AlbumScene::backButtonListener() {
  buttonSound();
  app_.service<eng::SceneManager>().gotoScene("menu", gameDataParams());
}

void AlbumScene::tradeButtonListener() {
  // Asked again here, so a release while no trade is possible changes nothing and makes no sound.
  if (!AlbumRules::canTradeUp()) return;
  buttonSound();
  AlbumRules::tradeUp();
  updatePackCounter();
  updateDoubles();
}

void AlbumScene::pickPackButtonListener() {
  buttonSound();
  // The click sounds even when the rules refuse to open the chooser.
  if (!rules_.openChooser()) return;
  for (std::size_t k = 0; k < kChooserPacks.size(); ++k) {
    // Counts are read at each opening, so they include packs gained or spent since the last one.
    chooserCounts_[k].setText(std::to_string(AlbumRules::packCount(kChooserPacks[k].kind)));
  }
  chooser_->setAlpha(1);
  eng::toFront(*chooser_);
}

void AlbumScene::openPackButtonListener(std::string_view kind) {
  // The pack is spent before the overlay appears; when the rules refuse, the chooser stays as it
  // is and nothing opens.
  if (!rules_.spendPack(kind)) return;
  chooser_->setAlpha(0);
  updatePackCounter();
  app_.service<eng::SceneManager>().showOverlay(
      "openPack", eng::OverlayOptions{.params = {{"packType", std::string(kind)}}, .fadeMs = 1});
}

// Only a paid claim hides its button, and only an item reward leaves for the shop, naming the item
// by category and index. The hand goes away in either case and is not moved to another reward
// until updateRewards runs at the next show.
void AlbumScene::claimRewardListener(int reward) {
  const RewardClaim claim = rules_.claim(reward);
  if (claim.paid) {
    claimButton(reward).setAlpha(0);
    if (claim.shopItem) {
      buttonSound();
      eng::SceneParams params = gameDataParams();
      params["category"] = claim.shopItem->first;
      params["catIndex"] = claim.shopItem->second;
      app_.service<eng::SceneManager>().gotoScene("shop", std::move(params));
    }
  }
  hideHand();
}

void AlbumScene::indexTouched(double y) {
  // Rows past either end would scroll the grid out of sight: the view stops at its ends.
  const double most = std::max(0.0, grid_.rowOffset(41) + 10 - albumView_->viewHeight());
  const double offset = std::clamp(grid_.rowOffset(strip_.rowAt(y)), 0.0, most);
  albumView_->scrollToPosition(-offset, kIndexScrollMs);
  // Puts the arrow at the touched height itself, not at the row's computed place.
  arrow_->setY(y);
}

// Resets the rules' state together with the picture, so a chooser left open does not survive
// leaving the scene.
void AlbumScene::closeChooser() {
  rules_.closeChooser();
  chooser_->setAlpha(0);
}

std::vector<std::shared_ptr<eng::Image>> AlbumScene::cardPictures(int n) const {
  std::vector<std::shared_ptr<eng::Image>> out;
  for (const auto& [number, picture] : cardPictures_) {
    if (number == n) out.push_back(picture);
  }
  return out;
}

const std::string& AlbumScene::doublesText() const {
  return doubles_->text();
}

const std::string& AlbumScene::packCounterText() const {
  return packCounter_.number->text();
}

const std::string& AlbumScene::cardsCounterText() const {
  return cardsCounter_.number->text();
}

AlbumScene* albumScene(eng::App& app) {
  auto* scenes = app.findService<eng::SceneManager>();
  // Null comes back when there is no scene manager, when the album has not been made, or when the
  // scene found is of another type.
  return scenes ? dynamic_cast<AlbumScene*>(scenes->getScene("album")) : nullptr;
}

void registerAlbumScene(eng::App& app) {
  // The factory keeps a reference to the app, so the app must still exist whenever the scene is
  // made.
  app.service<eng::SceneManager>().registerScene(
      "album", [&app] { return std::make_unique<AlbumScene>(app); });
}

}  // namespace game
