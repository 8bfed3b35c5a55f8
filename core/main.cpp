#include "core/main.h"

#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace game {

void startGame(eng::App& app) {
  // Until the menu exists, a plain title screen: a pitch-green gradient stretched to the real
  // screen, with a white centre line and circle.
  auto bg = eng::Rect::create(240, 160, app.actualContentWidth(), app.actualContentHeight());
  bg->setFill(
      eng::Paint::vertical(eng::Color::rgb255(40, 150, 60), eng::Color::rgb255(10, 80, 30)));
  app.stage().insert(bg);
  auto line = eng::Rect::create(240, 160, 4, 320);
  line->setFillColor(eng::Color::rgb255(255, 255, 255, 200));
  app.stage().insert(line);
  auto circle = eng::Circle::create(240, 160, 50);
  circle->setFillColor(eng::Color{0, 0, 0, 0});
  circle->setStroke(eng::Color::rgb255(255, 255, 255, 200), 4);
  app.stage().insert(circle);
}

}  // namespace game
