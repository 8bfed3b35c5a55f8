// The whole game booted headless with a returning player's records (the shop tests' fixture),
// then taken to the scene "packs" through the scene manager, as nothing in the game goes there.
// The prize draw may be fixed first.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/menu.h"
#include "engine/scene/scene_manager.h"
#include "meta/packs.h"
#include "tests/meta/packs/fixed_draw.h"
#include "tests/meta/shop/shop_game.h"

namespace packs_test {

using nlohmann::json;

class PacksGame : public shop_test::ShopGame {
 public:
  using ShopGame::ShopGame;

  // The prize draw of the scene, when it is made after this call.
  template <typename Draw>
  void fixDraw(Draw& draw) {
    eng::App& a = app();
    a.service<eng::SceneManager>().registerScene(
        "packs", [&a, fn = drawFrom(draw)] { return std::make_unique<game::PacksScene>(a, fn); });
  }

  // Past the splash, into "packs" with the menu's {gameData}.
  game::PacksScene& toPacks() {
    frames(70);
    app().service<eng::SceneManager>().gotoScene("packs", game::gameDataParams());
    frames(2);
    game::PacksScene* packs = game::packsScene(app());
    EXPECT_TRUE(packs);
    EXPECT_EQ(app().service<eng::SceneManager>().currentSceneName(), "packs");
    return *packs;
  }
  game::PacksScene& packs() { return *game::packsScene(app()); }
  json& record() { return game::commonData().gameData; }

  // A finger down and up on an empty spot of the stage (the box's middle, away from buttons).
  void tapStage() {
    driver().tap(240, 160);
    frames(2);
  }
  // The frames of `ms` milliseconds (30 a second), rounded up.
  void wait(double ms) { frames(static_cast<int>((ms * 30 + 999) / 1000)); }
  bool tap(const std::string& name) {
    const bool found = driver().tapName(name);
    frames(2);
    return found;
  }
};

}  // namespace packs_test
