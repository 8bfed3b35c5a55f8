// The small pieces the card screens build their views from: labelled buttons in the game's look,
// texts and counters in gold over a darker copy.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/look.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/widget/button.h"

namespace game {

inline constexpr eng::Color kCardsWhite = eng::Color::rgb255(255, 255, 255);
inline constexpr eng::Color kCardsCream = kCream;
inline constexpr eng::Color kCardsGold = kGold;
inline constexpr eng::Color kCardsGoldShadow = kGoldShadow;

// A button of two pictures with a label in the game's button look (already translated, or a
// fixed English text), acting on release.
std::shared_ptr<eng::Button> cardsButton(const std::string& up, const std::string& down,
                                         const std::string& label, double fontSize,
                                         const std::string& name, std::function<void()> action);

// Scales an object uniformly so that it is `width` wide.
void scaleToWidth(eng::DisplayObject& object, double width);
double shownWidth(const eng::DisplayObject& object);
double shownHeight(const eng::DisplayObject& object);

// A text in the screens' small font, centred at (x, y).
std::shared_ptr<eng::Text> cardsText(const std::string& text, double size, eng::Color color,
                                     double x, double y);

// A number in gold over its darker copy 2 units lower, both centred at (x, y).
struct GoldCounter {
  std::shared_ptr<eng::Text> shadow, number;
  void insertInto(eng::Group& group) const;
  void setText(const std::string& text) const;
  void setName(const std::string& name) const { number->setName(name); }
};
GoldCounter goldCounter(const std::string& text, double size, double x, double y);

}  // namespace game
