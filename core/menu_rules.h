// The main menu's rules, apart from its view: which button the hint hand points at, what the
// hardware back key does in each scene, and where the menu's controls stand on the real screen.
// Plain functions, so they run without an app.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace game {

// The button the hint hand taps on the menu.
enum class MenuHint { Play, Packs, None };

// Play until it has been pressed once, then Packs until it has been pressed once, then nothing.
MenuHint menuHintTarget(const nlohmann::json& gameData);

// What the released back key does, by the current scene (an overlay counts as the scene
// beneath it): leave the app on the menu, ask the runner to pause on "game", else go to the menu.
enum class BackKeyAction { ExitApp, AskRunner, GoToMenu };
BackKeyAction backKeyAction(std::string_view currentScene);

// A control's box in content units: centre and size.
struct MenuBox {
  double x = 0, y = 0, width = 0, height = 0;
  double left() const { return x - width / 2; }
  double right() const { return x + width / 2; }
  double top() const { return y - height / 2; }
  double bottom() const { return y + height / 2; }
};

// The natural proportions (height over width) of the menu's pictures; the layout keeps them.
struct MenuAspects {
  double bigButton = 120.0 / 520.0;   // "MainMenu/EmptyBtnUp.png"
  double levelBar = 40.0 / 300.0;     // "MainMenu/MainMenuLelBar.png"
  double logo = 120.0 / 240.0;        // "ExtrasMenu/Logo.png"
  double languageBar = 28.0 / 300.0;  // "ExtrasMenu/LangBar.png"
  double smallButton = 1;             // the bottom row's square buttons
};

// Where the menu's controls stand on a screen of the given actual size (content units; the
// content area is 480x320 centred in it). Controls pinned to the left or right edge use the real
// edges; sizes given as shares of the screen use the real screen.
struct MenuLayout {
  MenuBox screen;
  MenuBox play, shop, packs;
  MenuBox levelBar;
  MenuBox stats, leaderboard, achievements, mute, social, language;
  MenuBox logo;
  MenuBox languageBar;
  double heroX = 390;
};
MenuLayout menuLayout(double actualWidth, double actualHeight, const MenuAspects& aspects = {});

// The centre x of the n-th flag (from 1) on the language bar: 25 units per flag from its left end.
double languageFlagX(const MenuBox& languageBar, int n);

}  // namespace game
