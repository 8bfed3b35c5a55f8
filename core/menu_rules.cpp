#include "core/menu_rules.h"

#include <nlohmann/json.hpp>

#include "core/translation.h"
#include "engine/util/json_util.h"

namespace game {

MenuHint menuHintTarget(const nlohmann::json& gameData) {
  if (!eng::readFlag(gameData, "isPlayPressed")) return MenuHint::Play;
  if (!eng::readFlag(gameData, "isPacksPressed")) return MenuHint::Packs;
  return MenuHint::None;
}

BackKeyAction backKeyAction(std::string_view currentScene) {
  if (currentScene == "menu") return BackKeyAction::ExitApp;
  if (currentScene == "game") return BackKeyAction::AskRunner;
  return BackKeyAction::GoToMenu;
}

namespace {

// The gap between stacked buttons and between the bottom row's buttons.
constexpr double kGap = 10;
// The bottom row's centre line.
constexpr double kBottomRowY = 280;

MenuBox box(double x, double y, double w, double h) {
  return MenuBox{x, y, w, h};
}

}  // namespace

MenuLayout menuLayout(double actualWidth, double actualHeight, const MenuAspects& aspects) {
  MenuLayout l;
  const double w = actualWidth, h = actualHeight;
  l.screen = box(240, 160, w, h);
  const double left = l.screen.left();

  // The three big buttons hang from the left edge, Play a quarter down the screen and the other
  // two stacked under it, each narrower than the one above.
  const double playW = 0.45 * w, shopW = 0.32 * w, packsW = 0.25 * w;
  l.play = box(left + playW / 2, l.screen.top() + 0.25 * h, playW, playW * aspects.bigButton);
  const double shopH = shopW * aspects.bigButton;
  l.shop = box(left + shopW / 2, l.play.bottom() + kGap + shopH / 2, shopW, shopH);
  const double packsH = packsW * aspects.bigButton;
  l.packs = box(left + packsW / 2, l.shop.bottom() + kGap + packsH / 2, packsW, packsH);

  // The level bar sits on top of Play, against the left edge.
  const double barW = 0.35 * w, barH = barW * aspects.levelBar;
  l.levelBar = box(left + barW / 2, l.play.top() - barH / 2, barW, barH);

  // The bottom row, left to right, 10 units apart, a tenth of the screen tall.
  const double rowH = 0.1 * h, rowW = rowH / aspects.smallButton;
  double x = left + rowW / 2;
  for (MenuBox* b : {&l.stats, &l.leaderboard, &l.achievements, &l.mute, &l.social, &l.language}) {
    *b = box(x, kBottomRowY, rowW, rowH);
    x += rowW + kGap;
  }

  // The logo fills the bottom-right corner; the hero stands right of centre, following the edge.
  const double logoH = 0.2 * h, logoW = logoH / aspects.logo;
  l.logo = box(l.screen.right() - logoW / 2, l.screen.bottom() - logoH / 2, logoW, logoH);
  l.heroX = 390 + (w - 480) / 2;

  // The language bar: 27 units per language, centred just above the language button.
  const double langW = 27.0 * static_cast<double>(allLanguages.size());
  const double langH = langW * aspects.languageBar;
  l.languageBar = box(l.language.x, l.language.top() - langH / 2, langW, langH);
  return l;
}

double languageFlagX(const MenuBox& languageBar, int n) {
  return languageBar.left() + 25.0 * n;
}

}  // namespace game
