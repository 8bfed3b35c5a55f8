// The runner's keys on the menu: the arrows and Space are thumbs on the halves of the screen,
// heard only by screen-wide handlers, so on the menu (which has none) they press nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/commonData.h"
#include "core/main.h"
#include "engine/app/app.h"
#include "engine/display/group.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "engine/widget/button.h"
#include "tests/support/desktop_events.h"
#include "tests/support/run_game.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::pushKey;

// The names of the buttons under o that are held pressed.
void pressedButtons(const eng::DisplayObjectPtr& o, std::vector<std::string>& out) {
  if (auto* b = dynamic_cast<eng::Button*>(o.get()); b && b->isPressed()) out.push_back(b->name());
  if (auto g = std::dynamic_pointer_cast<eng::Group>(o)) {
    for (const auto& c : g->children()) pressedButtons(c, out);
  }
}

TEST(MenuKeys, ArrowsAndSpacePressNoMenuButton) {
  testing_support::TempDir dir;
  // A player who has finished a game, so the launch stays on the menu.
  ASSERT_EQ(testing_support::runGame(dir.path(), 90), 0);
  testing_support::updateRecord(dir.path(), {{"gamesCount", 1}});
  game::resetCommonData();
  {
    eng::App app(testing_support::headlessConfig(dir.path()));
    game::startGame(app);
    app.stepFrames(90);  // past the splash
    auto& driver = app.service<eng::ScriptDriver>();
    ASSERT_EQ(app.service<eng::SceneManager>().currentSceneName(), "menu");
    ASSERT_NE(driver.find("menuShop"), nullptr);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    for (SDL_Keycode key : {SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE, SDLK_UP}) {
      SCOPED_TRACE(SDL_GetKeyName(key));
      pushKey(key, true);
      for (int frame = 0; frame < 5; ++frame) {
        app.step();
        std::vector<std::string> pressed;
        pressedButtons(app.stagePtr(), pressed);
        EXPECT_EQ(pressed, std::vector<std::string>{});
      }
      pushKey(key, false);
      app.stepFrames(3);
      EXPECT_EQ(app.service<eng::SceneManager>().currentSceneName(), "menu");
    }

    // A finger on Shop does press it, the way the keys once did.
    ASSERT_TRUE(driver.tapName("menuShop"));
    app.stepFrames(30);
    EXPECT_EQ(app.service<eng::SceneManager>().currentSceneName(), "shop");
  }
  game::resetCommonData();
}

}  // namespace
