/*
 * Builds labelled buttons and texts for the card screens and measures objects as they are drawn.
 * goldCounter() pairs two equal texts, and GoldCounter then inserts and changes them together, so
 * that the darker copy cannot fall out of step with the number.
 */
#include "meta/card_widgets.h"

#include <cmath>

namespace game {

std::shared_ptr<eng::Button> cardsButton(const std::string& up, const std::string& down,
                                         const std::string& label, double fontSize,
                                         const std::string& name, std::function<void()> action) {
  return eng::Button::create(eng::ButtonDef{
      .defaultFile = up,
      .overFile = down,
      .label = label,
      .font = "UnitedItalicRgHv",
      .fontSize = fontSize,
      .labelColor = eng::Paint::vertical(kCardsWhite, kCardsCream),
      .labelOverColor = eng::Paint::solid(kCardsCream),
      .name = name,
      .onRelease = [action = std::move(action)](const eng::TouchEvent&) { action(); },
  });
}

void scaleToWidth(eng::DisplayObject& object, double width) {
  // An object that measures 0 wide gets scale 1 in place of a division by zero; 200 units brought
  // to 50 give 0.25 both ways.
  const double scale = object.width() > 0 ? width / object.width() : 1;
  object.setScale(scale, scale);
}

double shownWidth(const eng::DisplayObject& object) {
  // A mirrored object has a negative scale, hence the absolute value.
  return object.width() * std::abs(object.xScale());
}

double shownHeight(const eng::DisplayObject& object) {
  return object.height() * std::abs(object.yScale());
}

std::shared_ptr<eng::Text> cardsText(const std::string& text, double size, eng::Color color,
                                     double x, double y) {
  auto t = eng::Text::create(
      eng::TextDef{.text = text, .font = "UnitedSansRgHv", .size = size, .color = color});
  t->setPosition(x, y);
  return t;
}

void GoldCounter::insertInto(eng::Group& group) const {
  // The copy goes in first so that the gold number is drawn over it.
  group.insert(shadow);
  group.insert(number);
}

void GoldCounter::setText(const std::string& text) const {
  shadow->setText(text);
  number->setText(text);
}

GoldCounter goldCounter(const std::string& text, double size, double x, double y) {
  return GoldCounter{cardsText(text, size, kCardsGoldShadow, x, y + 2),
                     cardsText(text, size, kCardsGold, x, y)};
}

}  // namespace game
