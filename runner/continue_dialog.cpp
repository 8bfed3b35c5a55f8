/*
 * Builds the whole dialog in its constructor, from back to front: dim, countdown, coach, buttons,
 * then the icons over the buttons. It starts transparent, and show and hide switch the group's
 * alpha together with the countdown. The class decides nothing: a released button only runs the
 * function the caller passed in, and hiding the dialog afterwards is left to the caller.
 */
#include "runner/continue_dialog.h"

#include <algorithm>
#include <string>

#include "actors/continueGame.h"
#include "core/look.h"
#include "core/translation.h"
#include "engine/display/shapes.h"

namespace game {
namespace {

constexpr double kDimAlpha = 0.7;
constexpr double kCountdownScale = 0.3;
constexpr double kButtonScale = 0.4;
constexpr double kAcceptX = 210, kDeclineX = 270, kButtonY = 235, kIconY = 225;
// In the button's own units, before its scale.
constexpr double kLabelSize = 40, kLabelBelow = 30;

// The release handler owns act and calls it without the touch event. act must hold a function,
// since calling an empty std::function throws.
std::shared_ptr<eng::Button> dialogButton(const std::string& label, const char* name,
                                          std::function<void()> act) {
  eng::ButtonDef def{.defaultFile = "images/Continue/BtnBg.png",
                     .label = getTransaltedText(label),
                     .font = "UnitedItalicRgHv",
                     .fontSize = kLabelSize,
                     .labelColor = eng::Paint::vertical(eng::Color{}, kCream),
                     .labelOverColor = eng::Paint::solid(kCream),
                     .labelYOffset = kLabelBelow,
                     .name = name,
                     .onRelease = [act = std::move(act)](const eng::TouchEvent&) { act(); }};
  auto button = eng::Button::create(def);
  // The label may run wider than the button, but never into its neighbour 60 units away.
  button->setScale(kButtonScale, kButtonScale);
  return button;
}

// The icon scaled to `share` of the button's drawn width, over it at the icon line.
std::shared_ptr<eng::Image> iconOver(const char* file, const eng::Button& button, double share,
                                     double x) {
  auto icon = eng::Image::create(file);
  // An image without width would make the division below fail, so it keeps its own scale.
  if (icon->width() > 0) {
    // The button's width is taken before its scale, hence the factor kButtonScale. With share 0.5,
    // a button 200 wide is drawn 80 wide, and an icon 100 wide gets scale 0.4 and covers 40.
    const double scale = share * button.width() * kButtonScale / icon->width();
    icon->setScale(scale, scale);
  }
  icon->setPosition(x, kIconY);
  return icon;
}

}  // namespace

ContinueDialog::ContinueDialog(const ContinueScreen& screen, std::function<void()> accept,
                               std::function<void()> decline)
    : group_(eng::Group::create()), countdown_(std::make_unique<ContinueGame>(kCountdownScale)) {
  group_->setName("gameContinue");

  // A tenth larger than the screen, so it overlaps each edge: at 480 wide it is 528 and reaches
  // from -24 to 504.
  auto dim = eng::Rect::create(0, 0, screen.width * 1.1, screen.height * 1.1);
  dim->setPosition(240, 160);
  dim->setFillColor(eng::Color::rgb255(0, 0, 0));
  dim->setAlpha(kDimAlpha);
  group_->insert(dim);

  countdown_->group().setPosition(240, 160);
  group_->insert(countdown_->groupPtr());

  // The coach stands on the actual bottom edge, 15 units inside the actual right edge.
  auto coach = eng::Image::create("images/Continue/CoachImg.png");
  if (coach->height() > 0) {
    // The coach takes nine tenths of the screen's height. On the default 480 by 320 screen he is
    // 288 tall with his centre at y 176; if that makes him 200 wide, his centre is at x 365.
    const double scale = 0.9 * screen.height / coach->height();
    coach->setScale(scale, scale);
    const double w = coach->width() * scale, h = coach->height() * scale;
    coach->setPosition(480 + screen.margin - 15 - w / 2, screen.top + screen.height - h / 2);
  }
  group_->insert(coach);

  accept_ = dialogButton("Yes", "continueGame", std::move(accept));
  accept_->setPosition(kAcceptX, kButtonY);
  decline_ = dialogButton("No", "continueClose", std::move(decline));
  decline_->setPosition(kDeclineX, kButtonY);
  group_->insert(accept_);
  group_->insert(decline_);
  // Needs accept_ to exist, as the icon is sized from it, and is inserted after the buttons so
  // that it is drawn on top.
  auto adIcon = iconOver("images/Continue/AdIcon.png", *accept_, 0.5, kAcceptX);
  adIcon->setName("continueAdIcon");
  group_->insert(adIcon);
  auto xIcon = iconOver("images/Continue/XIcon.png", *decline_, 0.3, kDeclineX);
  xIcon->setName("continueXIcon");
  group_->insert(xIcon);

  // Until the first show the dialog is in the scene but isShown gives false.
  group_->setAlpha(0);
}

// Defined here because ContinueGame is an incomplete type in the header.
ContinueDialog::~ContinueDialog() = default;

// The length goes back to the caller for its own time-out; nothing in this class hides the dialog
// when the countdown ends.
double ContinueDialog::show() {
  group_->setAlpha(1);
  countdown_->init();
  return countdown_->count();
}

// Has no check for a shown dialog, so the countdown is paused even if no offer was up.
void ContinueDialog::hide() {
  group_->setAlpha(0);
  countdown_->pause();
}

// Read from the group's alpha, with no flag of its own, so code that changes the alpha through
// group() changes this answer too.
bool ContinueDialog::isShown() const {
  return group_->alpha() > 0;
}

}  // namespace game
