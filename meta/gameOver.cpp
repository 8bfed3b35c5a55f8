/*
 * Shows what a run brought: a result panel with three exchangeable boxes, a level-up panel, a
 * victory panel and a popup over the result. create() builds them and hands settlement_ a set of
 * callbacks; show(), or outerRefreshResults() for a later run, passes in the results, and the
 * settlement drives panels, texts, bar, hand and leaders through those callbacks. showPanel()
 * chooses the panel, activeScreen_ the box within the result panel. The runner is the parent scene
 * and is asked to restart, refresh coins and show trophies. The clock and spinner repeat until
 * hide() or play() stops them.
 */
#include "meta/gameOver.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/boosterMsg.h"
#include "actors/hand.h"
#include "config/build_settings.h"
#include "core/achivmentsManager.h"
#include "core/catalog.h"
#include "core/commonData.h"
#include "core/look.h"
#include "core/menu.h"
#include "core/translation.h"
#include "engine/anim/transitions.h"
#include "engine/app/app.h"
#include "engine/audio/audio.h"
#include "engine/display/capture.h"
#include "engine/display/paint.h"
#include "engine/platform/native_alert.h"
#include "engine/platform/share.h"
#include "engine/platform/system_info.h"
#include "engine/platform/system_ui.h"
#include "engine/scene/scene_manager.h"
#include "engine/util/json_util.h"
#include "engine/util/number_text.h"
#include "engine/util/random.h"
#include "meta/result_share.h"
#include "runner/game.h"

namespace game {
namespace {

constexpr eng::Color kWhite = eng::Color::rgb255(255, 255, 255);
constexpr eng::Color kBlack = eng::Color::rgb255(0, 0, 0);
constexpr eng::Color kDarkGrey = eng::Color::rgb255(69, 69, 69);
constexpr eng::Color kTitleShadow = eng::Color::rgb255(39, 39, 53);
constexpr eng::Color kLightBlue = eng::Color::rgb255(193, 235, 253);
constexpr eng::Color kLabelBottom = eng::Color::rgb255(255, 180, 0);

// The fade-in of a later game over: from 0.05, 0.05 more every 30 ms, 19 times.
constexpr double kFadeStart = 0.05;
constexpr double kFadeStepMs = 30;
// From 0.05, 19 steps of 0.05 arrive at 1.0, after 19 x 30 = 570 ms. kFadeStart is both the start
// and the step, so changing it calls for a new number of steps.
constexpr int kFadeSteps = 19;

// x is the centre of a centred text, the left end for Left and the right end for Right, because
// the anchor follows the alignment. Rows can thus be laid out from either edge of the panel.
std::shared_ptr<eng::Text> makeText(const std::string& text, double size, eng::Color color,
                                    double x, double y, const std::string& font = "UnitedSansRgHv",
                                    eng::TextAlign align = eng::TextAlign::Center) {
  auto t = eng::Text::create(
      eng::TextDef{.text = text, .font = font, .size = size, .align = align, .color = color});
  t->setPosition(x, y);
  if (align == eng::TextAlign::Left) t->setAnchor(0, 0.5);
  if (align == eng::TextAlign::Right) t->setAnchor(1, 0.5);
  return t;
}

std::shared_ptr<eng::Image> imageAt(const std::string& file, double x, double y, double scale = 1) {
  auto image = eng::Image::create(file);
  image->setPosition(x, y);
  image->setScale(scale, scale);
  return image;
}

// The scale may be negative, as on the mirrored left arrow, so the size is taken without the sign.
double shownWidth(const eng::DisplayObject& o) {
  return o.width() * std::abs(o.xScale());
}
double shownHeight(const eng::DisplayObject& o) {
  return o.height() * std::abs(o.yScale());
}

// A text over a darker copy `drop` units lower; gives the front text, the copy through `shadow`.
std::shared_ptr<eng::Text> shadowedText(eng::Group& into, const std::string& text, double size,
                                        eng::Color color, eng::Color shadowColor, double x,
                                        double y, double drop,
                                        std::shared_ptr<eng::Text>* shadow = nullptr) {
  auto back = makeText(text, size, shadowColor, x, y + drop);
  auto front = makeText(text, size, color, x, y);
  // Insertion order is drawing order: the copy has to go in before the text it lies beneath.
  into.insert(back);
  into.insert(front);
  if (shadow) *shadow = back;
  return front;
}

// A button of its art's size with a label, scaled as a whole to `width` units.
std::shared_ptr<eng::Button> button(const std::string& up, const std::string& down,
                                    const std::string& label, double fontSize, double width,
                                    const std::string& name, std::function<void()> action,
                                    double labelYOffset = 0, double labelFit = 0) {
  // The label's room, given in content units, in the art's own units.
  const double artWidth = eng::Image::create(up)->width();
  // labelFit is in content units, but the label is laid out before the whole button is scaled by
  // width / artWidth, so the inverse factor is applied. A button 120 wide with labelFit 54 and art
  // 400 wide gets 54 x 400 / 120 = 180. The result is 0 when no limit was asked for or the art has
  // no width.
  const double fitUnits = artWidth > 0 && labelFit > 0 ? labelFit * artWidth / width : 0;
  auto b = eng::Button::create(eng::ButtonDef{
      .defaultFile = up,
      .overFile = down,
      .label = label,
      .font = "UnitedSansRgHv",
      .fontSize = fontSize,
      .labelColor = eng::Paint::vertical(kCream, kLabelBottom),
      .labelOverColor = eng::Paint::solid(kCream),
      .labelYOffset = labelYOffset,
      .labelFitWidth = fitUnits,
      .name = name,
      .onRelease = [action = std::move(action)](const eng::TouchEvent&) { action(); },
  });
  // Without a measurable width the button keeps its natural scale, which avoids a division by
  // zero.
  if (b->width() > 0) {
    // The label may take the art's width less a margin, whatever the language.
    const double scale = width / b->width();
    b->setScale(scale, scale);
  }
  return b;
}

// A text shrunk, both ways alike, to `maxWidth` when wider; its left end stays.
void shrinkTo(eng::Text& text, double maxWidth) {
  const double w = text.width();
  // One factor for both axes keeps the letters' proportions: 200 wide with 150 allowed gives 0.75.
  // Narrower texts are not enlarged.
  if (w > maxWidth && w > 0) text.setScale(maxWidth / w, maxWidth / w);
}

// The full-screen backdrop of the level-up and victory panels: a radial gradient, the panel
// background and the burst.
void addBackdrop(eng::Group& into, eng::App& app) {
  const double w = app.actualContentWidth(), h = app.actualContentHeight();
  // (240, 160) is the centre of the content area. The actual screen may be larger than that area,
  // and a rectangle centred there reaches past it evenly on both sides.
  auto glow = eng::Rect::create(240, 160, w, h);
  glow->setFill(eng::Paint::radial(eng::Color::rgb255(51, 51, 51), eng::Color::rgb255(204, 0, 51),
                                   0.25f, 0.75f));
  glow->setAlpha(0.7);
  into.insert(glow);
  auto bg = eng::Image::create("images/EndGameBG.png", w * 0.7, h * 0.7);
  bg->setPosition(240, 160);
  into.insert(bg);
  auto burst = eng::Image::create("images/LevelUpShwing.png");
  if (burst->width() > 0) {
    // Three quarters of the screen's width, whatever the picture's own size; the height follows by
    // the same factor.
    const double s = w * 0.75 / burst->width();
    burst->setScale(s, s);
  }
  burst->setPosition(240, 160);
  burst->setName("levelUpBurst");
  into.insert(burst);
}

}  // namespace

// What the settlement needs from the engine arrives as functions, so it works with plain seconds,
// numbers and names. Its delayed calls become one-shot timers registered under owner(), which ties
// them to this scene. The lambdas hold references to the app and to this object, so neither may go
// away while the settlement can still call them.
GameOverScene::GameOverScene(eng::App& app)
    : app_(app),
      settlement_(SettlementContext{
          .isAndroid = app.service<eng::SystemInfo>().isAndroid(),
          .nowSeconds = [&app] { return app.wallTimeMs() / 1000; },
          .randomInt =
              [&app](int low, int high) {
                return static_cast<int>(app.service<eng::Random>().inRange(low, high));
              },
          .after =
              [this](double ms, std::function<void()> fn) {
                app_.service<eng::Timers>().performWithDelay(
                    ms, [fn = std::move(fn)](const eng::TimerEvent&) { fn(); }, 1, owner());
              },
          .currentScene = [&app] { return app.service<eng::SceneManager>().currentSceneName(); },
          .letterboxHalfWidth = (app.actualContentWidth() - eng::App::kContentWidth) / 2,
      }) {}

GameOverScene::~GameOverScene() = default;

// Gives null when the parent is missing or is not a GameScene; each caller tests for that, so the
// panel also works without a runner behind it.
GameScene* GameOverScene::runner() const {
  return dynamic_cast<GameScene*>(parent_);
}

// The panels come first because the callbacks and showActiveScreen() work on the objects they
// create. activeScreen_ is not reset here, so a rebuilt view opens on the box shown last.
void GameOverScene::create(const eng::SceneEvent&) {
  // A hand from an earlier view went with that view's panel; the next one is made anew.
  if (hand_) hand_->pause();
  hand_.reset();
  eng::Group& view = *this->view();
  buildResultPanel(view);
  buildLevelUpPanel(view);
  buildVictoryPanel(view);
  wireSettlement();
  showActiveScreen();
}

// Builds from back to front, since later insertions are drawn over earlier ones: dimming, panel,
// boxes, confetti, arrows, buttons, popup. The panel picture must exist before the boxes and
// buttons, which read its shown size to place themselves.
void GameOverScene::buildResultPanel(eng::Group& view) {
  const double w = app_.actualContentWidth(), h = app_.actualContentHeight();
  const double half = (w - eng::App::kContentWidth) / 2;
  gameOverGroup_ = eng::Group::create();
  gameOverGroup_->setName("gameOverGroup");
  gameOverGroup_->setY(-10);
  view.insert(gameOverGroup_);

  // The group sits 10 units higher, so the extra 20 are needed to reach the bottom of the screen:
  // 160 + (h + 20) / 2 - 10 is exactly 160 + h / 2.
  auto dim = eng::Rect::create(240, 160, w, h + 20);
  dim->setFillColor(kBlack);
  dim->setAlpha(0.4);
  gameOverGroup_->insert(dim);
  background_ = eng::Image::create("images/EndGameBG.png", w * 0.7, h * 0.6);
  background_->setName("gameOverPanel");
  background_->setPosition(240, 160);
  gameOverGroup_->insert(background_);

  // The high-score corner: a slot at least 100 wide ending 10 inside the right edge.
  auto title = makeText(getTransaltedText("Highscore"), 20, kGold, 0, 30);
  title->setName("gameOverHighScoreTitle");
  // Title and number share this centre. A title 140 wide gives 470 - 70 = 400, and one 60 wide
  // counts as 100 and gives 420; half then moves both out towards the actual screen's edge.
  const double cx = 470 - std::max(title->width(), 100.0) / 2 + half;
  title->setX(cx);
  auto titleShadow = makeText(title->text(), 20, kGoldShadow, cx, 32);
  titleShadow->setName(title->name());
  gameOverGroup_->insert(titleShadow);
  gameOverGroup_->insert(title);
  // Both layers are kept as members because a new high score has to be written to each of them.
  highScoreValue_ =
      shadowedText(*gameOverGroup_, "0", 20, kWhite, kDarkGrey, cx, 50, 2, &highScoreShadow_);
  highScoreValue_->setName("gameOverHighScore");
  highScoreShadow_->setName("gameOverHighScore");

  buildBoxes();

  // Inserted after the boxes and before the buttons, so confetti is drawn over the results but
  // beneath the arrows, buttons and popup.
  confetti_ = eng::Group::create();
  gameOverGroup_->insert(confetti_);

  // Puts the arrows level with the box titles: buildBoxes() uses the same 18 units below the
  // panel's top edge, so the two must change together.
  const double titleY = 160 - shownHeight(*background_) / 2 + 18;
  const double arrowW = w * 0.05;
  auto left = button("images/ArrowBtnUp.png", "images/ArrowBtnDown.png", {}, 40, arrowW,
                     "gameOverLeft", [this] { arrow(-1); });
  // One picture serves both directions; the negative horizontal scale mirrors it.
  left->setXScale(-left->xScale());
  left->setPosition(145, titleY);
  auto right = button("images/ArrowBtnUp.png", "images/ArrowBtnDown.png", {}, 40, arrowW,
                      "gameOverRight", [this] { arrow(1); });
  right->setPosition(335, titleY);
  gameOverGroup_->insert(left);
  gameOverGroup_->insert(right);

  buildButtons();
  buildPopup();
}

// The three boxes occupy the same place on the panel, and showActiveScreen() leaves just one
// visible, so changing boxes needs no rebuilding. The rows of challenges and of leaders are groups
// of their own, which lets them be emptied and refilled without touching the tables and titles.
void GameOverScene::buildBoxes() {
  const double w = app_.actualContentWidth();
  const double titleY = 160 - shownHeight(*background_) / 2 + 18;
  auto boxTitle = [&](eng::Group& box, const std::string& text, bool shrink) {
    auto t = makeText(text, 25, kCream, 240, titleY, "UnitedSansRgStencil");
    // A title of 150 units centred at 240 spans 165 to 315, which lies between the arrows' centres
    // at 145 and 335.
    if (shrink) shrinkTo(*t, 150);
    box.insert(t);
  };

  // The score box: what the run reached, the combo and the experience bar.
  scoreBox_ = eng::Group::create();
  scoreBox_->setName("scoreBox");
  boxTitle(*scoreBox_, getTransaltedText("Score"), false);
  scoreTitle_ =
      shadowedText(*scoreBox_, "", 20, kCream, kTitleShadow, 240, 120, 2, &scoreTitleShadow_);
  score_ = shadowedText(*scoreBox_, "0", 70, kCream, kBlack, 230, 160, 4, &scoreShadow_);
  combo_ = shadowedText(*scoreBox_, "", 20, kCream, kTitleShadow, 240, 215, 2, &comboShadow_);
  for (auto* t : {&scoreTitle_, &scoreTitleShadow_}) (*t)->setName("gameOverScoreTitle");
  for (auto* t : {&score_, &scoreShadow_}) (*t)->setName("gameOverScore");
  gameOverGroup_->insert(scoreBox_);
  buildBar();

  // The challenges box.
  chalengesBox_ = eng::Group::create();
  chalengesBox_->setName("chalengesBox");
  auto table = eng::Image::create("images/ChallengeScreenTable.png");
  // Scaled to half the actual screen width; a picture that measures 0 is left as it is.
  if (table->width() > 0) table->setScale(w * 0.5 / table->width(), w * 0.5 / table->width());
  table->setPosition(240, 160);
  chalengesBox_->insert(table);
  boxTitle(*chalengesBox_, getTransaltedText("Challenges"), true);
  challengeRows_ = eng::Group::create();
  chalengesBox_->insert(challengeRows_);
  gameOverGroup_->insert(chalengesBox_);

  // The daily leaders box.
  leadersBox_ = eng::Group::create();
  leadersBox_->setName("leadersBox");
  auto leadersTable = eng::Image::create("images/ChallengeScreenTable.png");
  if (leadersTable->width() > 0) {
    leadersTable->setScale(w * 0.5 / leadersTable->width(), w * 0.5 / leadersTable->width());
  }
  leadersTable->setPosition(240, 160);
  leadersBox_->insert(leadersTable);
  boxTitle(*leadersBox_, "Daily Leaders", true);
  auto wins = makeText("#1 WINS ", 15, kGold, 200, 117, "UnitedSansRgHv", eng::TextAlign::Left);
  leadersBox_->insert(wins);
  auto pack = imageAt("images/album/PackEpic.png", 0, 117, 0.08);
  // Images are placed by their centre, so half the shown width is added: a text 60 wide and a pack
  // 20 wide give 200 + 60 + 5 + 10 = 275.
  pack->setX(200 + wins->width() + 5 + shownWidth(*pack) / 2);
  leadersBox_->insert(pack);
  countdown_ = makeText("00:00:00", 15, kCream, 350, 117);
  countdown_->setName("leadersCountdown");
  leadersBox_->insert(countdown_);
  leaderRows_ = eng::Group::create();
  leadersBox_->insert(leaderRows_);
  spinner_ = imageAt("images/LoadingSpinner.png", 240, 180);
  // Hidden until startSpinner(); it lies over the area that the leader rows fill.
  spinner_->setVisible(false);
  leadersBox_->insert(spinner_);
  gameOverGroup_->insert(leadersBox_);
}

// Lays out the experience bar in three pieces: a fixed start cap, a middle stretched by its
// horizontal scale, and an end cap that travels with it. barLeft_ and barInner_ are kept because
// barAt() and the barTo callback compute each later position from them.
void GameOverScene::buildBar() {
  barBackground_ = imageAt("BlueSet/End/XPBarBG.png", 240, 240, 0.5);
  scoreBox_->insert(barBackground_);
  const double bw = shownWidth(*barBackground_);
  barLeft_ = 240 - bw / 2;
  // Five units stay free at each end of the background, so one 210 wide leaves 200 to fill.
  barInner_ = bw - 10;
  barStart_ = imageAt("BlueSet/End/XPBarStart.png", 0, 240, 0.5);
  // Anchored at its right end, the cap ends exactly where the fill, anchored at its left end,
  // begins. Stretching the fill then makes it grow to the right only.
  barStart_->setAnchor(1, 0.5);
  barStart_->setX(barLeft_ + 5);
  barFill_ = imageAt("BlueSet/End/XPBarMiddle.png", barLeft_ + 5, 240, 0.5);
  barFill_->setAnchor(0, 0.5);
  barEnd_ = imageAt("BlueSet/End/XPBarFinish.png", barLeft_ + 5, 240, 0.5);
  barEnd_->setAnchor(0, 0.5);
  scoreBox_->insert(barStart_);
  scoreBox_->insert(barFill_);
  scoreBox_->insert(barEnd_);
  fire_ = eng::Emitter::load("fire1.json");
  // The flame is optional: when it does not load, fire_ is null, and later uses test for that. It
  // is stopped here and started by show().
  if (fire_) {
    fire_->setScale(0.05, 0.005);
    fire_->setPosition(barLeft_ + 5, 240);
    fire_->stop();
    scoreBox_->insert(fire_);
  }
  levelLabel_ =
      makeText("LVL 1", 10, kCream, barLeft_ - 15, 240, "UnitedSansRgHv", eng::TextAlign::Right);
  nextLevelLabel_ =
      makeText("2", 10, kCream, barLeft_ + bw + 15, 240, "UnitedSansRgHv", eng::TextAlign::Left);
  scoreBox_->insert(levelLabel_);
  scoreBox_->insert(nextLevelLabel_);
  // Needs the three pieces and both measures from above; it gives the bar its empty state before
  // results arrive.
  barAt(0);
}

void GameOverScene::buildButtons() {
  const double w = app_.actualContentWidth();
  // Play's width follows the fixed content width, while the buttons below follow the actual
  // screen. The -100 shifts the label vertically, and no width limit is given for it.
  play_ = button(
      "BlueSet/End/TryAgainUp.png", "BlueSet/End/TryAgainDown.png", getTransaltedText("Play"), 50,
      0.15 * eng::App::kContentWidth, "gameOverPlay", [this] { play(); }, -100);
  // The centre is the panel's right edge less 10 plus half the button's own width, so button and
  // panel overlap by 10 units whatever their sizes.
  play_->setPosition(240 + shownWidth(*background_) / 2 - 10 + shownWidth(*play_) / 2, 180);
  // The three bottom buttons' boxes overlap on every screen (a quarter of the width each, 120
  // units either side of Main menu's 28 %): their art keeps to the middle of each box, and so
  // does each label.
  const double sideLabel = w * 0.25 * 0.45;
  share_ = button("BlueSet/End/EGShareUp.png", "BlueSet/End/EGShareDown.png",
                  getTransaltedText("ShareScore"), 40, w * 0.25, "gameOverShare",
                  [this] { shareScore(); }, 0, sideLabel);
  share_->setPosition(120, 278);
  packs_ =
      button("BlueSet/End/EGPacksUp.png", "BlueSet/End/EGPacksDown.png", getTransaltedText("Packs"),
             40, w * 0.25, "gameOverPacks", [this] { toScene("album"); }, 0, sideLabel);
  packs_->setPosition(360, 278);
  // A second look of the same button at the same place, transparent at first. The packsLook
  // callback swaps the two by alpha, and both lead to the album, so a tap has the same effect
  // whichever one takes it.
  packsActive_ = button("BlueSet/End/EGPacksActive.png", "BlueSet/End/EGPacksDown.png",
                        getTransaltedText("Packs"), 40, w * 0.25, "gameOverPacksActive",
                        [this] { toScene("album"); }, 0, sideLabel);
  packsActive_->setPosition(360, 278);
  packsActive_->setAlpha(0);
  mainMenu_ = button(
      "BlueSet/End/EGMainMenuUp.png", "BlueSet/End/EGMainMenuDown.png",
      getTransaltedText("MainMenu"), 40, w * 0.28, "gameOverMainMenu", [this] { toScene("menu"); },
      0, w * 0.28 * 0.68);
  mainMenu_->setPosition(240, 280);
  // Main menu lies beneath its neighbours: on wide screens they overlap its ends, never its
  // label, while their own labels stay whole.
  for (const auto& b : {mainMenu_, play_, share_, packs_, packsActive_}) gameOverGroup_->insert(b);
}

// The popup has two layers over its dimming: the actor in popupActor_, and popupContent_ with the
// texts and buttons. They are kept apart because showPrizeNotification() starts the actor at once
// and lets the content appear later.
void GameOverScene::buildPopup() {
  const double w = app_.actualContentWidth(), h = app_.actualContentHeight();
  popup_ = eng::Group::create();
  popup_->setName("gameOverPopup");
  popup_->setX((w - eng::App::kContentWidth) / 2);
  // The popup group is shifted by half the extra screen width; subtracting that shift centres the
  // dimming on the screen again, and 1.3 times the size takes it well past the edges.
  auto dim = eng::Rect::create(240 - popup_->x(), 160, w * 1.3, h * 1.3);
  dim->setFillColor(kBlack);
  dim->setAlpha(0.7);
  dim->setTouchHandler([](const eng::TouchEvent&) { return true; });
  popup_->insert(dim);
  popupActor_ = std::make_unique<BoosterMsg>();
  popupActor_->group().setPosition(190, 320);
  popup_->insert(popupActor_->groupPtr());
  popupContent_ = eng::Group::create();
  popupContent_->setX(15);
  popup_->insert(popupContent_);
  popupHeader_ = makeText("", 25, kLightBlue, 190, 60, "UnitedSansRgStencil");
  popupBody_ = eng::Text::create(eng::TextDef{
      .text = "", .font = "UnitedSansRgHv", .size = 15, .wrapWidth = 300, .color = kLightBlue});
  popupBody_->setPosition(190, 225);
  popupContent_->insert(popupHeader_);
  popupContent_->insert(popupBody_);
  popupOk_ = button("images/OKUp.png", "images/OKDown.png", {}, 40, w * 0.2, "popupOk",
                    [this] { closePopup(); });
  popupOk_->setPosition(190, 280);
  popupCancel_ =
      button("BlueSet/End/EGMainMenuUp.png", "BlueSet/End/EGMainMenuDown.png",
             getTransaltedText("Cancel"), 40, w * 0.3, "popupCancel", [this] { closePopup(); });
  // Cancel ends at x = 170 and the rating OK begins there, so the two meet without overlapping
  // whatever the screen's width.
  popupCancel_->setPosition(170 - shownWidth(*popupCancel_) / 2, 280);
  // One action shared by the rating OK and the picture, each of which holds its own copy.
  auto review = [this] {
    buttonSound();
    app_.service<eng::SystemUi>().requestReview(eng::ReviewRequest{
        .iosAppId = config::iosAppStoreId,
        .androidPackageName = config::androidAppStoreId,
        .androidStores = {config::androidReviewStores},
    });
  };
  rateUsOk_ = button("BlueSet/End/EGMainMenuUp.png", "BlueSet/End/EGMainMenuDown.png",
                     getTransaltedText("OK"), 40, w * 0.3, "rateUsOk", review);
  rateUsOk_->setPosition(170 + shownWidth(*rateUsOk_) / 2, 280);
  // Made here but not inserted: showRateUs() adds it to the content when it is wanted.
  rateImage_ = imageAt("images/Rate.png", 190, 140, 0.7);
  rateImage_->setName("rateImage");
  rateImage_->setTouchHandler([review](const eng::TouchEvent& e) {
    // The request goes out when the touch ends; the other phases must not send one too, or a
    // single tap would ask several times.
    if (e.phase == eng::TouchPhase::Ended) review();
    return true;
  });
  for (const auto& o : std::vector<eng::DisplayObjectPtr>{popupOk_, popupCancel_, rateUsOk_}) {
    popupContent_->insert(o);
  }
  gameOverGroup_->insert(popup_);
  closePopup();
}

void GameOverScene::buildLevelUpPanel(eng::Group& view) {
  const double w = app_.actualContentWidth(), h = app_.actualContentHeight();
  newLevelGroup_ = eng::Group::create();
  newLevelGroup_->setName("newLevelGroup");
  addBackdrop(*newLevelGroup_, app_);
  // The backdrop's panel is 0.7 h tall and centred at 160, so its top is at 160 - 0.35 h and the
  // title stands 18 below: with h = 320 that is 66.
  const double top = 160 - h * 0.35 + 18;
  newLevelGroup_->insert(makeText(getTransaltedText("levelUp"), 25, kCream, 240, top));
  levelNumber_ = makeText("2", 35, kGold, 240, 115);
  newLevelGroup_->insert(levelNumber_);
  levelCaption_ =
      makeText(getTransaltedText("levelNewItems"), 15, kCream, 240, 170, "UnitedItalicRgHv");
  shrinkTo(*levelCaption_, w * 0.6);
  newLevelGroup_->insert(levelCaption_);
  auto ok = button("BlueSet/End/EGMainMenuUp.png", "BlueSet/End/EGMainMenuDown.png",
                   getTransaltedText("OK"), 40, w * 0.3, "levelUpOk", [this] {
                     buttonSound();
                     // The result panel was built together with this one, so OK only has to switch
                     // visibility.
                     showPanel("result");
                   });
  ok->setPosition(240, 280);
  newLevelGroup_->insert(ok);
  // The items stand in front of OK: a tall item picture keeps its name in sight.
  itemRow_ = eng::Group::create();
  newLevelGroup_->insert(itemRow_);
  view.insert(newLevelGroup_);
}

void GameOverScene::buildVictoryPanel(eng::Group& view) {
  const double w = app_.actualContentWidth(), h = app_.actualContentHeight();
  victoryGroup_ = eng::Group::create();
  victoryGroup_->setName("victoryGroup");
  addBackdrop(*victoryGroup_, app_);
  victoryGroup_->insert(makeText("VICTORY", 25, kCream, 240, 160 - h * 0.35 + 18));
  // The pack leans up to the text; the text stays in front so it reads whole.
  auto pack = imageAt("images/album/PackCommon.png", 240, 225, 0.4);
  pack->setRotation(20);
  victoryGroup_->insert(pack);
  victoryGroup_->insert(makeText("You won card pack", 15, kCream, 240, 170, "UnitedItalicRgHv"));
  auto ok = button("BlueSet/End/EGMainMenuUp.png", "BlueSet/End/EGMainMenuDown.png",
                   getTransaltedText("OK"), 40, w * 0.3, "victoryOk", [this] {
                     buttonSound();
                     // The panel itself is not closed here; the pack scene is laid over it as an
                     // overlay.
                     openTutorialPack();
                   });
  ok->setPosition(240, 280);
  victoryGroup_->insert(ok);
  view.insert(victoryGroup_);
}

// Gives the settlement its access to the view. The callbacks read the members at the moment they
// run, so once create() has rebuilt the view they reach the new objects and not the old ones.
void GameOverScene::wireSettlement() {
  SettlementView v;
  v.showVictory = [this] { showPanel("victory"); };
  v.startClock = [this] { startClock(); };
  // An empty name matches no panel, so all three disappear; the popup is closed as well because it
  // has its own state, which showPanel() does not touch.
  v.hideAll = [this] {
    showPanel("");
    closePopup();
  };
  v.hand = [this](bool place) { placeHand(place); };
  v.scoreText = [this](const std::string& t) {
    score_->setText(t);
    scoreShadow_->setText(t);
  };
  v.buildChallenges = [this] { buildChallengesPart(); };
  v.hideRateUsOk = [this] { rateUsOk_->setAlpha(0); };
  v.startSpinner = [this] { startSpinner(); };
  v.stopSpinner = [this] { stopSpinner(); };
  // The answer tells the caller whether there are rows to work with: false without a view or a row
  // group. buildLeadersRows() only adds, so this has to run before it, or the rows would be
  // doubled.
  v.clearLeaders = [this] {
    if (!hasView() || !leaderRows_) return false;
    leaderRows_->removeAll();
    return true;
  };
  v.buildLeaders = [this] { buildLeadersRows(); };
  v.leadersToFront = [this] {
    activeScreen_ = kLeadersBox;
    showActiveScreen();
  };
  v.clearConfetti = [this] { clearConfetti(); };
  v.startConfetti = [this] { startConfetti(); };
  // The alpha is restored too, because play() makes the title and its copy transparent before the
  // next run.
  v.scoreTitle = [this](const std::string& t) {
    scoreTitle_->setText(t);
    scoreTitleShadow_->setText(t);
    scoreTitle_->setAlpha(1);
    scoreTitleShadow_->setAlpha(1);
  };
  // The request is passed on to the runner, and dropped when there is none behind this scene.
  v.refreshCoins = [this] {
    if (GameScene* g = runner()) g->outerRefreshCoins();
  };
  v.trophyBurst = [this](double x, double y) {
    if (GameScene* g = runner()) g->outerTrophieReward(x, y);
  };
  // Sets the bar at once, without animation; this is the position from which a later barTo moves.
  v.barStart = [this](int level, double f) {
    levelLabel_->setText("LVL " + std::to_string(level));
    nextLevelLabel_->setText(std::to_string(level + 1));
    barAt(f);
  };
  v.showLevelUp = [this](int level) { showLevelUp(level); };
  v.showResult = [this] { showPanel("result"); };
  // The animated twin of barAt(): the same positions, reached in 500 ms, so a change to one
  // formula must be made in the other. With barInner_ 200 and f 0.5 the fill grows to 100 units
  // and the end cap goes to barLeft_ + 5 + 100 - 1, overlapping the fill by one unit.
  v.barTo = [this](double f) {
    auto& tr = app_.service<eng::Transitions>();
    const double length = std::max(barInner_ * f, 0.0);
    // The transition wants a scale and not a length, so the length is divided by the picture's own
    // width. The floor of 0.01 keeps the scale above zero when f is 0.
    const double fillScale = barFill_->width() > 0 ? std::max(length, 0.01) / barFill_->width() : 0;
    tr.to(barFill_, {.time = 500, .xScale = fillScale, .owner = owner()});
    const double endX = barLeft_ + 5 + length - 1;
    tr.to(barEnd_, {.time = 500, .x = endX, .owner = owner()});
    if (fire_) tr.to(fire_, {.time = 500, .x = endX + shownWidth(*barEnd_) / 2, .owner = owner()});
  };
  v.comboLine = [this](int combo) {
    const std::string t = getTransaltedText("HighestCombo") + ": " + std::to_string(combo);
    combo_->setText(t);
    comboShadow_->setText(t);
    // play() made the line transparent, so new text alone would not show it.
    combo_->setAlpha(1);
    comboShadow_->setAlpha(1);
  };
  v.showRateUs = [this] { showRateUs(); };
  // Both alphas are set on each call, so exactly one of the two looks is opaque afterwards.
  v.packsLook = [this](bool active) {
    packsActive_->setAlpha(active ? 1 : 0);
    packs_->setAlpha(active ? 0 : 1);
  };
  v.highScoreCorner = [this](const std::string& t) {
    highScoreValue_->setText(t);
    highScoreShadow_->setText(t);
  };
  v.showBox = [this](int box) {
    activeScreen_ = box;
    showActiveScreen();
  };
  settlement_.setView(std::move(v));
}

// Works in two phases. Before the scene appears, the panels are hidden and the parent is
// remembered; in the other phase the results are settled, and by then the callbacks can reach the
// runner through parent_. Without a results parameter nothing is settled.
void GameOverScene::show(const eng::SceneEvent& e) {
  if (e.phase == eng::ScenePhase::Will) {
    showPanel("");
    if (fire_) fire_->start();
    parent_ = e.parent;
    popupActor_->group().setVisible(false);
    closePopup();
    return;
  }
  if (const auto* results = eng::sceneParam<GameStats>(e.params, GAME_OVER_RESULTS)) {
    // The run number is optional; without it the settlement receives nullopt instead of an
    // invented number.
    const auto* run = eng::sceneParam<std::uint64_t>(e.params, GAME_OVER_RUN);
    settlement_.settle(*results, run ? std::optional<std::uint64_t>(*run) : std::nullopt);
  }
}

// Acts once, as the scene starts to leave. The clock and spinner repeat without end and would
// otherwise go on changing a view that is no longer shown.
void GameOverScene::hide(const eng::SceneEvent& e) {
  if (e.phase != eng::ScenePhase::Will) return;
  if (popupActor_) popupActor_->pause();
  if (hand_) hand_->pause();
  stopSpinner();
  stopClock();
  if (fire_) fire_->stop();
}

// Serves later runs, when the scene still exists and play() has merely made its view transparent.
// If settle() refuses the results the view is left as it is; otherwise it fades back in.
void GameOverScene::outerRefreshResults(const GameStats& gameResult, std::uint64_t run) {
  if (!hasView()) return;
  if (!settlement_.settle(gameResult, run)) return;
  eng::Group& v = *view();
  v.setAlpha(kFadeStart);
  auto& timers = app_.service<eng::Timers>();
  // A fade still under way is ended first, or two timers would brighten the view at double speed.
  timers.cancel(fadeTimer_);
  fadeTimer_ = timers.performWithDelay(
      kFadeStepMs,
      [this](const eng::TimerEvent& t) {
        if (!hasView()) return;
        eng::Group& g = *view();
        // Play made the view transparent meanwhile: it stays so for the run.
        if (g.alpha() <= 0) return;
        // Repeatedly adding 0.05 can miss 1.0 by a rounding error, so the last step sets it
        // exactly and the earlier ones are capped.
        g.setAlpha(t.count == kFadeSteps ? 1.0 : std::min(1.0, g.alpha() + kFadeStart));
      },
      kFadeSteps, owner());
}

// Reads the answer from the groups' visibility, so there is no separate state to keep in step.
// Before the panels are built, and while all are hidden, it is an empty string.
std::string GameOverScene::shownPanel() const {
  if (!gameOverGroup_) return {};
  if (victoryGroup_->isVisible()) return "victory";
  if (newLevelGroup_->isVisible()) return "levelUp";
  if (gameOverGroup_->isVisible()) return "result";
  return {};
}

// Any name other than these three, the empty one included, hides every panel; at most one is
// visible afterwards.
void GameOverScene::showPanel(const std::string& panel) {
  gameOverGroup_->setVisible(panel == "result");
  newLevelGroup_->setVisible(panel == "levelUp");
  victoryGroup_->setVisible(panel == "victory");
}

void GameOverScene::showActiveScreen() {
  scoreBox_->setVisible(activeScreen_ == kScoreBox);
  chalengesBox_->setVisible(activeScreen_ == kChallengesBox);
  // Any value other than the first two falls to the leaders, so one box is visible whatever
  // activeScreen_ holds.
  leadersBox_->setVisible(activeScreen_ != kScoreBox && activeScreen_ != kChallengesBox);
}

void GameOverScene::arrow(int step) {
  buttonSound();
  // A connection state that is not yet known is passed to arrowBox() as not connected.
  activeScreen_ = arrowBox(activeScreen_, step, commonData().gpgsConnected.value_or(false));
  showActiveScreen();
}

// Hides the view by transparency instead of leaving the scene, so that outerRefreshResults() can
// bring the same view back. The score title and combo line are made transparent on their own as
// well: they return when the settlement writes them again, not with the fade.
void GameOverScene::play() {
  buttonSound();
  scoreTitle_->setAlpha(0);
  scoreTitleShadow_->setAlpha(0);
  combo_->setAlpha(0);
  comboShadow_->setAlpha(0);
  view()->setAlpha(0);
  if (GameScene* g = runner()) g->outerRestartGame();
  stopClock();
  stopSpinner();
}

void GameOverScene::toScene(const std::string& name) {
  buttonSound();
  app_.service<eng::SceneManager>().gotoScene(name, gameDataParams());
}

void GameOverScene::openTutorialPack() {
  auto& scenes = app_.service<eng::SceneManager>();
  // The pack opening arrives with the album; until it is there the OK leaves the panel as is.
  if (!scenes.isRegistered("openPack")) return;
  // The count of games doubles as the card index handed to the pack scene.
  const int card = eng::readWholeCount(commonData().gameData, "gamesCount");
  scenes.showOverlay("openPack",
                     eng::OverlayOptions{
                         .params = {{"packType", std::string("tutorial")}, {"cardIdx", card}},
                         .fadeMs = 400,
                     });
}

// Shows the panel and plays the sound before it looks for items, since a level without items ends
// the method early. The row is emptied on each call because the same panel serves every later
// level.
void GameOverScene::showLevelUp(int level) {
  itemRow_->removeAll();
  itemRow_->setX(0);
  levelNumber_->setText(std::to_string(level));
  showPanel("levelUp");
  auto& audio = app_.service<eng::Audio>();
  const eng::Sound sound = audio.loadSound("sounds/LevelUpSound.mp3");
  // playSound may be unset; the level-up is then silent.
  if (const auto& playSound = commonData().playSound) playSound(sound, {});
  const Catalog* catalog = commonData().catalog;
  // Gives null both without a catalog and for a level with no entry, so one test below covers the
  // two cases.
  const auto* items = [&]() -> const std::vector<CatalogItemPtr>* {
    if (!catalog) return nullptr;
    auto it = catalog->itemsByLevel().find(level);
    return it == catalog->itemsByLevel().end() ? nullptr : &it->second;
  }();
  levelCaption_->setVisible(items != nullptr);
  if (!items) return;
  int k = 0;
  for (const CatalogItemPtr& item : *items) {
    auto picture = eng::Image::create(item->image);
    if (!picture->loaded()) continue;
    // Counted after the load test, so an item whose picture does not load leaves no gap in the
    // row.
    ++k;
    auto bracket = eng::Image::create("images/ItemBracket.png");
    if (bracket->width() > 0) bracket->setScale(65 / bracket->width(), 65 / bracket->width());
    bracket->setPosition(70 * k, 225);
    if (picture->width() > 0) picture->setScale(60 / picture->width(), 60 / picture->width());
    picture->setPosition(70 * k, 225);
    itemRow_->insert(bracket);
    itemRow_->insert(picture);
  }
  const eng::Bounds b = itemRow_->localBounds();
  // Centres the row for any number of items. Three brackets 65 wide at 70, 140 and 210 span 37.5
  // to 242.5, a width of 205, so x becomes 97.5 and the middle one stands at 237.5. A single
  // bracket gives x = 167.5 and ends up at the same 237.5.
  itemRow_->setX(200 - (b.xMax - b.xMin) / 2);
}

// With false the hand is paused and made transparent but kept; with true it is made on first need
// and then reused until create() drops it.
void GameOverScene::placeHand(bool place) {
  if (!place) {
    if (hand_) {
      hand_->pause();
      hand_->group().setAlpha(0);
    }
    return;
  }
  if (!hand_) {
    hand_ = std::make_unique<Hand>();
    hand_->group().setName("gameOverHand");
    gameOverGroup_->insert(hand_->groupPtr());
  }
  // Started afresh each time, because an earlier call or hide() may have paused it.
  hand_->init();
  hand_->tapLeft();
  hand_->group().setAlpha(1);
  // Three quarters of Play's height below its centre is a quarter of its height past the lower
  // edge. Read from the button, so the hand follows when Play is moved or resized.
  hand_->group().setPosition(play_->x(), play_->y() + shownHeight(*play_) * 0.75);
  eng::toFront(hand_->group());
}

// Rebuilds the rows from the challenges as they are now and clears the old ones first, so it may
// be called repeatedly. Each row is laid out from both panel edges inward: bullet and name from
// the left, coin and amount from the right.
void GameOverScene::buildChallengesPart() {
  if (!hasView() || !challengeRows_) return;
  challengeRows_->removeAll();
  const double bgLeft = 240 - shownWidth(*background_) / 2;
  const double bgRight = 240 + shownWidth(*background_) / 2;
  const double half = shownWidth(*background_) / 2;
  int i = 0;
  for (const Challenge& c : getChalenges()) {
    ++i;
    // i is 1 for the first row, so the rows stand at 117, 139, 161 and so on.
    const double y = 95 + 22 * i;
    const eng::Color color = c.isUnlocked ? kGold : kWhite;
    auto bullet =
        imageAt(c.isUnlocked ? "images/ChallengeBulletComplete.png" : "images/ChallengeBullet.png",
                bgLeft + 35, y, 0.5);
    auto name = makeText(getTransaltedText(c.name), 15, color, bgLeft + 50, y, "UnitedSansRgHv",
                         eng::TextAlign::Left);
    // Limits a long translation to half the panel's width; its left end stays in line with the
    // other rows.
    shrinkTo(*name, half);
    auto coin = imageAt("Coin/Coin.png", bgRight - 35, y, 0.15);
    auto coins =
        makeText(std::to_string(c.coins), 15, color, bgRight - 35 - shownWidth(*coin) / 2 - 10, y,
                 "UnitedSansRgHv", eng::TextAlign::Right);
    for (const auto& o : std::vector<eng::DisplayObjectPtr>{bullet, name, coin, coins}) {
      challengeRows_->insert(o);
    }
  }
}

void GameOverScene::buildLeadersRows() {
  const CommonData& hub = commonData();
  // Until a leader list has arrived, nothing is drawn.
  if (!hub.leaderboard.top) return;
  const double bgLeft = 240 - shownWidth(*background_) / 2;
  const double bgRight = 240 + shownWidth(*background_) / 2;
  const double half = shownWidth(*background_) / 2;
  std::string own;
  if (hub.leaderboard.single && !hub.leaderboard.single->empty() &&
      hub.leaderboard.single->front().player) {
    own = hub.leaderboard.single->front().player->id;
  }
  int i = 0;
  for (const eng::LeaderboardEntry& entry : *hub.leaderboard.top) {
    ++i;
    // The first leader stands at 95 + 22 x 2 = 139, one row below the heading and countdown at
    // 117.
    const double y = 95 + 22 * (i + 1);
    // Goes by the entry's rank and not by its place in the list, so entries sharing rank 1 are all
    // gold.
    const eng::Color color = entry.rank == 1 ? kGold : kCream;
    // The player's own row gets another font. The test for an empty own id keeps a leader with an
    // empty id from being taken for the player when the own entry is unknown.
    const bool mine = entry.player && !own.empty() && entry.player->id == own;
    auto name =
        makeText(entry.formattedRank + ". " + (entry.player ? entry.player->name : ""), 15, color,
                 bgLeft + 60, y, mine ? "UnitedSansRgBk" : "UnitedSansRgMd", eng::TextAlign::Left);
    shrinkTo(*name, half);
    leaderRows_->insert(name);
    // Only a skin of the catalog names a picture: tags come from other players.
    if (entry.tag && hub.catalog && hub.catalog->skills().count(*entry.tag) != 0) {
      auto icon = eng::Image::create("images/shop/skins/small/" + *entry.tag + ".png");
      // A picture that does not load leaves the row without an icon; a loaded one is brought to 23
      // units high, about the 22 units between rows.
      if (icon->loaded() && icon->height() > 0) {
        icon->setScale(23 / icon->height(), 23 / icon->height());
        icon->setPosition(bgLeft + 40, y);
        leaderRows_->insert(icon);
      }
    }
    auto trophy = imageAt("TrophieReward/Trophie.png", 0, y, 0.08);
    trophy->setX(bgRight - 35 - shownWidth(*trophy) / 2);
    // Though hidden, the trophy still fixes the place from which the score's right end is
    // measured.
    trophy->setVisible(false);
    leaderRows_->insert(trophy);
    leaderRows_->insert(makeText(entry.formattedScore, 15, color,
                                 trophy->x() - shownWidth(*trophy) / 2 - 10, y, "UnitedSansRgHv",
                                 eng::TextAlign::Right));
  }
}

// Ends an earlier clock first, so there is at most one. The text is written at once because the
// first tick comes only after a second. Each tick computes the remaining time from the wall clock,
// so late ticks do not add up to an error.
void GameOverScene::startClock() {
  stopClock();
  countdown_->setText(leaderCountdown(app_.wallTimeMs() / 1000));
  clockTimer_ = app_.service<eng::Timers>().performWithDelay(
      1000,
      [this](const eng::TimerEvent&) {
        if (hasView()) countdown_->setText(leaderCountdown(app_.wallTimeMs() / 1000));
      },
      0, owner());
}

void GameOverScene::stopClock() {
  app_.service<eng::Timers>().cancel(clockTimer_);
  // Zero stands for no timer, which isClockRunning() tests before it asks the timer service.
  clockTimer_ = 0;
}

bool GameOverScene::isClockRunning() const {
  return clockTimer_ != 0 && app_.findService<eng::Timers>()->isActive(clockTimer_);
}

const std::string& GameOverScene::countdownText() const {
  return countdown_->text();
}

// Turns 10 degrees every 30 ms, a full turn in 36 x 30 = 1080 ms. Stopping first keeps a second
// call from adding another timer, which would double the speed.
void GameOverScene::startSpinner() {
  stopSpinner();
  spinner_->setRotation(0);
  spinner_->setVisible(true);
  spinnerTimer_ = app_.service<eng::Timers>().performWithDelay(
      30, [this](const eng::TimerEvent&) { spinner_->setRotation(spinner_->rotation() + 10); }, 0,
      owner());
}

void GameOverScene::stopSpinner() {
  app_.service<eng::Timers>().cancel(spinnerTimer_);
  spinnerTimer_ = 0;
  if (spinner_) spinner_->setVisible(false);
}

bool GameOverScene::isSpinnerRunning() const {
  return spinnerTimer_ != 0 && app_.findService<eng::Timers>()->isActive(spinnerTimer_);
}

void GameOverScene::clearConfetti() {
  confetti_->removeAll();
}

// One emitter near each side, at the bottom of the content area. Each call adds two more, so
// clearConfetti() has to run first when old ones should go; an emitter that does not load is
// skipped.
void GameOverScene::startConfetti() {
  for (double x : {20.0, 460.0}) {
    if (auto e = eng::Emitter::load("confetti.json")) {
      e->setScale(0.05, 0.05);
      e->setPosition(x, 320);
      confetti_->insert(e);
    }
  }
}

// Places fill, end cap and flame at once for the fraction f of the bar. A negative f counts as 0,
// while an f above 1 would carry the end cap past the background, so callers have to stay within
// 1.
void GameOverScene::barAt(double f) {
  const double length = std::max(barInner_ * f, 0.0);
  if (barFill_->width() > 0) barFill_->setXScale(std::max(length, 0.01) / barFill_->width());
  barEnd_->setX(barLeft_ + 5 + length - 1);
  // Follows the end cap, so it must come after the cap has been moved.
  if (fire_) fire_->setX(barEnd_->x() + shownWidth(*barEnd_) / 2);
}

// Opens the popup with a picture and empty texts. The rating OK can be made opaque right away,
// since its parent popupContent_ is transparent until the delay in showPrizeNotification() is
// over. Passing false brings Cancel in place of the plain OK.
void GameOverScene::showRateUs() {
  popupContent_->insert(rateImage_);
  rateUsOk_->setAlpha(1);
  showPrizeNotification("", "", false);
}

// The contents are made transparent while popupActor_ starts, and appear after 1.5 seconds. ok
// chooses the button that comes with them: the plain OK when true, Cancel when false.
void GameOverScene::showPrizeNotification(const std::string& header, const std::string& body,
                                          bool ok) {
  popupHeader_->setText(header);
  popupBody_->setText(body);
  popupHeader_->setAlpha(0);
  popupBody_->setAlpha(0);
  popupContent_->setAlpha(0);
  popupOk_->setAlpha(0);
  popupCancel_->setAlpha(0);
  popupActor_->group().setVisible(true);
  popupActor_->init();
  popup_->setAlpha(1);
  auto& timers = app_.service<eng::Timers>();
  timers.performWithDelay(
      1500,
      [this, ok](const eng::TimerEvent&) {
        // The view can be gone by the time the delay ends.
        if (!hasView()) return;
        popupHeader_->setAlpha(1);
        popupBody_->setAlpha(1);
        popupContent_->setAlpha(1);
        if (!ok) {
          popupCancel_->setAlpha(1);
          return;
        }
        app_.service<eng::Timers>().performWithDelay(
            1, [this](const eng::TimerEvent&) { popupOk_->setAlpha(1); }, 1, owner());
      },
      1, owner());
}

// Making the whole group transparent is enough: the content's own alpha is left as it is and is
// reset by showPrizeNotification() at the next opening.
void GameOverScene::closePopup() {
  popup_->setAlpha(0);
  if (popupActor_) popupActor_->group().setVisible(false);
}

// Collects what shareResult() needs, with the picture, the alert and the reward as functions, so
// that the flow decides when each of them runs. The achievement hangs on the shared callback and
// not on the tap.
void GameOverScene::shareScore() {
  buttonSound();
  GameScene* g = runner();
  eng::Group* runnerView = g ? g->view() : nullptr;
  const bool isAndroid = app_.service<eng::SystemInfo>().isAndroid();
  ResultShare flow{
      .isAndroid = isAndroid,
      .share = &eng::shareService(app_),
      .systemUi = &app_.service<eng::SystemUi>(),
      .capture =
          [this, runnerView](const std::filesystem::path& file) {
            // The runner's view is drawn at content scale so the picture shows the whole run,
            // then it goes back exactly as it was.
            double sx = 1, sy = 1, x = 0, y = 0;
            // How far the screen exceeds the content area on each axis. A screen 1.25 times as
            // wide gives rx = 1.25, so the runner is drawn at 0.8 of its horizontal scale and its
            // position is moved to match.
            const double rx = app_.actualContentWidth() / eng::App::kContentWidth;
            const double ry = app_.actualContentHeight() / eng::App::kContentHeight;
            if (runnerView) {
              sx = runnerView->xScale(), sy = runnerView->yScale();
              x = runnerView->x(), y = runnerView->y();
              runnerView->setScale(sx / rx, sy / ry);
              runnerView->setPosition(
                  x + (app_.actualContentWidth() - eng::App::kContentWidth) / 2 / rx,
                  y + (app_.actualContentHeight() - eng::App::kContentHeight) / 2 / ry);
            }
            const bool ok = eng::captureContent(app_, file);
            // Put back whether or not the capture succeeded, and before returning, so the run is
            // not left shrunk on the screen.
            if (runnerView) {
              runnerView->setScale(sx, sy);
              runnerView->setPosition(x, y);
            }
            return ok;
          },
      .file = app_.tmpDir() / "result.png",
      .anchor = share_->contentBounds(),
      .cannotShare =
          [this] {
            eng::showAlert(app_, eng::AlertDef{
                                     .title = "Cannot send message.",
                                     .message = "Please setup your account or check your "
                                                "network connection.",
                                     .buttons = {"OK"},
                                 });
          },
      .shared = [] { unlockAchivment("LittleBragger", true); },
  };
  shareResult(flow);
}

void registerGameOverScene(eng::App& app) {
  // Only a factory is registered; the scene object is made when the factory is called. It holds
  // the app by reference, so the app must outlive the registration.
  app.service<eng::SceneManager>().registerScene(
      GAME_OVER_SCENE, [&app] { return std::make_unique<GameOverScene>(app); });
}

}  // namespace game
