/*
 * Builds the tip panel once, hidden, with its pieces ready in place, and afterwards shows or hides
 * things mostly by switching alpha. A piece is seen only when its own alpha and that of the group
 * holding it are both up, so a tip is made by clearing the pieces with resetPanel, turning on the
 * wanted ones and then calling showPanel. The welcome dialog reuses the panel, with its extra
 * pieces in a group of their own. The tapping hands and the marker live outside the panel and are
 * switched separately. Freezing and pausing are passed on to the scene's callbacks.
 */
#include "runner/guidance_screen.h"

#include "actors/boosterMsg.h"
#include "actors/hand.h"
#include "config/build_settings.h"
#include "core/look.h"
#include "core/translation.h"
#include "engine/platform/native_alert.h"
#include "engine/platform/system_info.h"
#include "engine/platform/system_ui.h"
#include "runner/hud.h"

namespace game {
namespace {

constexpr eng::Color kLinkBlue = eng::Color::rgb255(0, 0, 255);
constexpr double kHandY = 280;

std::shared_ptr<eng::Text> creamText(const std::string& text, double size, double wrap) {
  return eng::Text::create(eng::TextDef{
      .text = text, .font = "UnitedSansRgHv", .size = size, .wrapWidth = wrap, .color = kCream});
}

}  // namespace

// The order of the inserts sets what is drawn over what: the dim first, then the pop-up, pictures,
// texts, welcome group and OK button. Both hand pointers must be non-null, since they are
// dereferenced here, and the scene must keep the hands alive as long as this object uses them.
GuidanceScreen::GuidanceScreen(eng::App& app, double screenWidth, double screenHeight,
                               double margin, std::array<Hand*, 2> hands, GuidanceCalls calls)
    : app_(app),
      screenHeight_(screenHeight),
      hands_(hands),
      calls_(std::move(calls)),
      popup_(std::make_unique<BoosterMsg>()) {
  notification_ = eng::Group::create();
  notification_->setName("gameTipPanel");
  notification_->setX(margin);

  // The dim takes every touch while the panel shows.
  auto dim = eng::Rect::create(0, 0, 700, 400);
  dim->setPosition(240, 160);
  // Oversized and centred on 240, 160 so that no edge is left uncovered: a screen of 480 by 320
  // gets a dim of 624 by 416.
  dim->setWidth(1.3 * screenWidth);
  dim->setHeight(1.3 * screenHeight);
  dim->setFillColor(eng::Color::rgb255(0, 0, 0));
  dim->setAlpha(0.7);
  dim->setTouchHandler([](const eng::TouchEvent&) { return true; });
  notification_->insert(dim);

  popup_->group().setPosition(190, 320);
  notification_->insert(popup_->groupPtr());

  // The order must follow the values of TipPicture, because showPicture uses the enum as an index;
  // the names below follow the same order.
  pictures_ = {hudImage("images/KickBallOver.png", 0.7, 200, 140),
               hudImage("images/JumpOver.png", 0.7, 200, 140),
               hudImage("images/album/TipZuno.png", 0.6, 200, 140),
               hudImage("images/TipCircle.png", 0.5, 200, 140)};
  const std::array<const char*, 4> pictureNames = {"gameTipKickOver", "gameTipJumpOver",
                                                   "gameTipCollectCards", "gameTipCircle"};
  for (std::size_t i = 0; i < pictures_.size(); ++i) {
    pictures_[i]->setName(pictureNames[i]);
    notification_->insert(pictures_[i]);
  }

  body_ = creamText("", 12, 300);
  body_->setPosition(190, 225);
  body_->setName("gameTipBody");
  header_ = creamText(getTransaltedText("ZunoTip"), 25, 0);
  header_->setPosition(190, 80);
  notification_->insert(body_);
  notification_->insert(header_);

  welcomeGroup_ = eng::Group::create();
  welcomeGroup_->setName("gameWelcome");
  welcomeGroup_->setAlpha(0);
  notification_->insert(welcomeGroup_);

  eng::ButtonDef ok = widthButton("BlueSet/End/EGMainMenuUp.png", "BlueSet/End/EGMainMenuDown.png",
                                  0.2 * screenWidth);
  ok.label = getTransaltedText("OK");
  ok.font = "UnitedSansRgHv";
  ok.fontSize = 40;
  ok.labelColor = eng::Paint::solid(kCream);
  ok.labelOverColor = eng::Paint::solid(kCream);
  ok.labelFitWidth = ok.width * 0.68;  // the art keeps to the middle three quarters
  ok.name = "boosterButton";
  // The handler holds this and reads calls_ at each press, so the button must not fire after the
  // screen is destroyed.
  ok.onRelease = [this](const eng::TouchEvent&) {
    if (calls_.pressOk) calls_.pressOk();
  };
  ok_ = eng::Button::create(ok);
  ok_->setPosition(190, 280);
  notification_->insert(ok_);

  eng::ButtonDef quit =
      widthButton("images/Continue/BtnBg.png", "images/Continue/BtnBg.png", 0.04 * screenWidth);
  quit.name = "gameWelcomeQuit";
  quit.onRelease = [this](const eng::TouchEvent&) { pressQuit(); };
  quit_ = eng::Button::create(quit);
  quit_->setPosition(380, 60);
  quitIcon_ = eng::Image::create("images/Continue/XIcon.png");
  // An image without a width would make the scale divide by zero. Otherwise the cross takes 70% of
  // the button's width: a button 20 wide gets an icon 14 wide.
  if (quitIcon_->width() > 0) {
    const double scale = 0.7 * quit_->width() / quitIcon_->width();
    quitIcon_->setScale(scale, scale);
  }
  quitIcon_->setPosition(380, 60);

  markerLayer_ = eng::Group::create();

  // The left hand stands over the left pad, mirrored; the right one over the right pad.
  hands_[0]->group().setPosition(60 - margin, kHandY);
  hands_[0]->group().setXScale(-1);
  hands_[1]->group().setPosition(420 + margin, kHandY);

  notification_->setAlpha(0);
}

// Defined here and not in the header, where BoosterMsg is only declared: destroying the unique_ptr
// needs the complete type.
GuidanceScreen::~GuidanceScreen() = default;

// Looks at the panel group alone. Pieces left at alpha 1 inside a hidden panel do not count as
// shown.
bool GuidanceScreen::isPanelShown() const {
  return notification_->isVisible() && notification_->alpha() > 0;
}

// Leaves the alpha of the panel and of the welcome group as it is, so it can run while the panel
// is hidden. The pop-up is the one piece that comes out visible, started afresh by init.
void GuidanceScreen::resetPanel() {
  ok_->setAlpha(0);
  quit_->setAlpha(0);
  quitIcon_->setAlpha(0);
  for (auto& picture : pictures_) picture->setAlpha(0);
  body_->setAlpha(0);
  header_->setAlpha(0);
  popup_->group().setAlpha(1);
  popup_->init();
}

void GuidanceScreen::showPanel() {
  notification_->setAlpha(1);
}

// Use this instead of hidePanel when the pop-up should stop too; hidePanel does not pause it.
void GuidanceScreen::closePanel() {
  // The pop-up never hides itself; the panel that holds it does.
  popup_->pause();
  popup_->group().setAlpha(0);
  hidePanel();
}

// The welcome group goes down with the panel, otherwise the next tip would open with the logo and
// link still in it.
void GuidanceScreen::hidePanel() {
  notification_->setAlpha(0);
  welcomeGroup_->setAlpha(0);
}

void GuidanceScreen::hideWelcomeGroup() {
  welcomeGroup_->setAlpha(0);
}

void GuidanceScreen::setBody(const std::string& text) {
  body_->setText(text);
}

void GuidanceScreen::showBody() {
  body_->setAlpha(1);
}

// Translates again at every show, so the header does not depend on the text looked up in the
// constructor.
void GuidanceScreen::showHeader() {
  header_->setText(getTransaltedText("ZunoTip"));
  header_->setAlpha(1);
}

// Does not hide the other pictures; without a resetPanel in between, two tips' pictures would lie
// over each other. The enum's value must be from 0 to 3, as the index is not checked.
void GuidanceScreen::showPicture(TipPicture picture) {
  pictures_[static_cast<int>(picture)]->setAlpha(1);
}

void GuidanceScreen::showOk(const std::string& label) {
  ok_->setLabel(label);
  ok_->setAlpha(1);
}

// Each call inserts a new logo, link and underline and removes none, so it belongs to a single
// call per screen. The group stays hidden until showWelcomeGroup.
void GuidanceScreen::makeWelcome() {
  auto logo = eng::Image::create("ExtrasMenu/Logo.png");
  if (logo->height() > 0) {
    // Fits the logo to 30% of the screen's height, so 96 units on a screen 320 high. The check
    // above keeps an image without a height from dividing by zero.
    const double scale = 0.3 * screenHeight_ / logo->height();
    logo->setScale(scale, scale);
  }
  logo->setPosition(180, 110);
  logo->setName("gameWelcomeLogo");
  welcomeGroup_->insert(logo);

  auto link = eng::Text::create(eng::TextDef{.text = "Terms Of Service & Privacy Policy",
                                             .font = "UnitedSansRgHv",
                                             .size = 15,
                                             .color = kLinkBlue});
  link->setPosition(200, 180);
  link->setName("gameTermsLink");
  link->setTouchHandler([this](const eng::TouchEvent& e) {
    // Only the end of a touch opens the page, so one tap opens it once; the other phases are still
    // taken.
    if (e.phase == eng::TouchPhase::Ended) pressTerms();
    return true;
  });
  welcomeGroup_->insert(link);
  // The line is measured from the text as drawn: a link 240 wide and 18 high is underlined from x
  // 80 to 320 at y 190, one unit below its lower edge.
  const double half = link->width() / 2;
  const double underY = 180 + link->height() / 2 + 1;
  auto underline = eng::Line::create(200 - half, underY, 200 + half, underY);
  underline->setStroke(kLinkBlue, 1);
  welcomeGroup_->insert(underline);

  // From here on the quit button and its cross need the group's alpha as well as their own, which
  // showQuit sets. The cross goes in second to lie on the button.
  welcomeGroup_->insert(quit_);
  welcomeGroup_->insert(quitIcon_);
  // The OK button stays above the group.
  ok_->removeSelf();
  notification_->insert(ok_);
}

void GuidanceScreen::showWelcomeGroup() {
  welcomeGroup_->setAlpha(1);
}

void GuidanceScreen::showQuit() {
  quit_->setAlpha(1);
  quitIcon_->setAlpha(1);
}

// Only prepares the hand; its alpha is left to showHand.
void GuidanceScreen::startHand(Side side) {
  hands_[side == Side::Left ? 0 : 1]->init();
}

void GuidanceScreen::showHand(Side side) {
  Hand& hand = *hands_[side == Side::Left ? 0 : 1];
  if (side == Side::Left) {
    hand.tapLeft();
  } else {
    hand.tapRight();
  }
  hand.group().setAlpha(1);
}

// Pausing comes with hiding because alpha 0 alone would not stop a hand's animation.
void GuidanceScreen::hideHands() {
  for (Hand* hand : hands_) {
    hand->pause();
    hand->group().setAlpha(0);
  }
}

// The sprite is made at the first call and reused later. Going back to frame 1 makes each showing
// start from the beginning, even after hideMarker paused it midway.
void GuidanceScreen::playMarker(double scale, double x, double y) {
  if (!marker_) {
    marker_ = eng::Sprite::create(
        eng::ImageSheet::load("images/BallOverMarker.png", 300, 313, 7),
        {eng::SpriteSequence{.name = "loop", .start = 1, .count = 7, .time = 1000}});
    marker_->setName("gameBallOverMarker");
    markerLayer_->insert(marker_);
  }
  marker_->setScale(scale, scale);
  marker_->setPosition(x, y);
  marker_->setFrame(1);
  marker_->play();
  marker_->setAlpha(1);
}

void GuidanceScreen::hideMarker() {
  if (!marker_) return;
  marker_->pause();
  marker_->setAlpha(0);
}

// This and the forwarding methods below test the callback first, since calling an empty
// std::function throws; a scene may leave out those it does not need.
void GuidanceScreen::freezeWorld() {
  if (calls_.freezeWorld) calls_.freezeWorld();
}
void GuidanceScreen::moveBall(double x, double y) {
  if (calls_.moveBall) calls_.moveBall(x, y);
}
void GuidanceScreen::showPerfectRings() {
  if (calls_.showPerfectRings) calls_.showPerfectRings();
}
void GuidanceScreen::hidePauseControls() {
  if (calls_.hidePauseControls) calls_.hidePauseControls();
}
void GuidanceScreen::pauseGame() {
  if (calls_.pauseGame) calls_.pauseGame();
}
void GuidanceScreen::resumeGame() {
  if (calls_.resumeGame) calls_.resumeGame();
}
void GuidanceScreen::logEvent(const std::string& name) {
  if (calls_.logEvent) calls_.logEvent(name);
}
std::string GuidanceScreen::translate(const std::string& key) {
  return getTransaltedText(key);
}

void GuidanceScreen::pressQuit() {
  eng::showAlert(
      app_,
      eng::AlertDef{
          .title = "Quit", .message = "Do you want to leave the game?", .buttons = {"YES", "NO"}},
      [this](int button) {
        // Buttons are counted from 1 in the order of the list, so 1 is "YES"; any other result
        // leaves the game running.
        if (button == 1) app_.service<eng::SystemInfo>().exitApp();
      });
}

void GuidanceScreen::pressTerms() {
  app_.service<eng::SystemUi>().openUrl(config::termsOfUseUrl);
}

}  // namespace game
