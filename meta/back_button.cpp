/*
 * Sizes everything from the screen: the button's scale follows from the actual content width, and
 * the arrow's size follows from the scaled button, so the button has to be measured first.
 */
#include "meta/back_button.h"

#include <cmath>
#include <utility>

#include "core/look.h"
#include "core/translation.h"
#include "engine/app/app.h"
#include "engine/display/image.h"
#include "engine/display/paint.h"

namespace game {

std::shared_ptr<eng::Button> addBackButton(eng::Group& view, const eng::App& app,
                                           const std::string& name, std::function<void()> action) {
  constexpr eng::Color kWhite = eng::Color::rgb255(255, 255, 255);
  const double left = app.screenOriginX();
  auto back = eng::Button::create(eng::ButtonDef{
      .defaultFile = "MainMenu/EmptyBtnUp.png",
      .overFile = "MainMenu/EmptyBtnDown.png",
      .label = getTransaltedText("Back"),
      .font = "UnitedItalicRgHv",
      .fontSize = 64,
      .labelColor = eng::Paint::vertical(kWhite, kCream),
      .labelOverColor = eng::Paint::solid(kCream),
      .name = name,
      .onRelease = [action = std::move(action)](const eng::TouchEvent&) { action(); },
  });
  const double width = app.actualContentWidth() * 0.25;
  // A button that measures 0 wide keeps its natural scale, which avoids a division by zero.
  const double scale = back->width() > 0 ? width / back->width() : 1;
  back->setScale(scale, scale);
  // The position is the button's centre, so adding half its scaled width puts its left end on the
  // screen edge.
  back->setPosition(left + back->width() * scale / 2, 20);
  view.insert(back);

  auto arrow = eng::Image::create("images/IcoBack.png");
  const double arrowH = back->height() * scale * 0.4;
  // Keeps the picture's own proportions: 40 by 20 at a height of 30 becomes 60 wide. Without a
  // natural height it is drawn square.
  const double arrowW =
      arrow->naturalHeight() > 0 ? arrowH * arrow->naturalWidth() / arrow->naturalHeight() : arrowH;
  arrow->setWidth(arrowW);
  arrow->setHeight(arrowH);
  arrow->setPosition(left + 3 + arrowW / 2, 20);
  view.insert(arrow);
  return back;
}

}  // namespace game
