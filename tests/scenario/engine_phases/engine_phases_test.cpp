// A small app of two scenes and an overlay, each logging its phases, driven headless by an
// input script the way a player would drive the game: buttons tapped by name and the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/script.h"
#include "engine/scene/scene_manager.h"
#include "engine/widget/button.h"
#include "tests/support/test_app.h"

namespace {

using Log = std::vector<std::string>;

// A scene with one button that runs `act` when released.
class ButtonScene : public eng::Scene {
 public:
  ButtonScene(Log& log, std::string button, std::function<void(eng::SceneManager&)> act)
      : log_(log), button_(std::move(button)), act_(std::move(act)) {}
  void create(const eng::SceneEvent&) override {
    note("create");
    auto b = eng::Button::create(eng::ButtonDef{
        .shapeFill = eng::Paint::solid(eng::Color{0.2f, 0.4f, 1, 1}),
        .width = 120,
        .height = 40,
        .label = button_,
        .name = button_,
        .onRelease = [this](const eng::TouchEvent&) { act_(*manager()); },
    });
    b->setPosition(240, 160);
    view()->insert(b);
  }
  void show(const eng::SceneEvent& e) override { note(std::string("show ") + phase(e)); }
  void hide(const eng::SceneEvent& e) override { note(std::string("hide ") + phase(e)); }
  void destroy(const eng::SceneEvent&) override { note("destroy"); }

 private:
  static const char* phase(const eng::SceneEvent& e) {
    return e.phase == eng::ScenePhase::Will ? "will" : "did";
  }
  void note(const std::string& what) { log_.push_back(name() + ":" + what); }
  Log& log_;
  std::string button_;
  std::function<void(eng::SceneManager&)> act_;
};

// Two scenes and an overlay, each with one button: "next" goes to the second scene, "open"
// shows the overlay, "close" hides it.
void registerScenes(eng::SceneManager& scenes, Log& log) {
  scenes.registerScene("first", [&log] {
    return std::make_unique<ButtonScene>(log, "next", [](auto& m) { m.gotoScene("second"); });
  });
  scenes.registerScene("second", [&log] {
    return std::make_unique<ButtonScene>(
        log, "open", [](auto& m) { m.showOverlay("popup", {.params = {}, .fadeMs = 100}); });
  });
  scenes.registerScene("popup", [&log] {
    return std::make_unique<ButtonScene>(log, "close", [](auto& m) { m.hideOverlay(); });
  });
}

TEST(EnginePhasesScenario, ScriptDrivesScenesOverlayAndBackKey) {
  testing_support::HeadlessApp app;
  Log log;
  auto& scenes = app->service<eng::SceneManager>();
  registerScenes(scenes, log);
  // The back key goes back to the first scene, as the game's one back handler would.
  app->service<eng::Input>().addKeyListener([&](const eng::KeyEvent& e) {
    if (e.keyName != "back" || e.phase != eng::KeyPhase::Down) return false;
    scenes.gotoScene("first");
    return true;
  });
  scenes.gotoScene("first");

  // The script is read from a file, as the game binary's --script option reads it.
  const std::filesystem::path file = app.dataDir() / "phases.script";
  std::ofstream(file) << "# next, open the popup, close it once it has faded in, then back\n"
                         "100 tapname next\n"
                         "300 tapname open\n"
                         "600 tapname close\n"
                         "800 key back\n"
                         "# again, and this time back while the popup is up\n"
                         "1000 tapname next\n"
                         "1200 tapname open\n"
                         "1500 key back\n"
                         "1700 quit\n";
  auto parsed = eng::loadInputScript(file);
  ASSERT_TRUE(parsed.script) << parsed.error;
  auto& driver = app->service<eng::ScriptDriver>();
  driver.play(*parsed.script);
  driver.runScript();
  EXPECT_EQ(driver.failure(), std::nullopt);
  EXPECT_TRUE(app->isExiting());

  EXPECT_EQ(log, (Log{
                     "first:create",
                     "first:show will",
                     "first:show did",
                     // next
                     "second:create",
                     "first:hide will",
                     "second:show will",
                     "first:hide did",
                     "second:show did",
                     // open: the overlay's "did" follows its fade
                     "popup:create",
                     "popup:show will",
                     "popup:show did",
                     // close
                     "popup:hide will",
                     "popup:hide did",
                     "popup:destroy",
                     // back
                     "second:hide will",
                     "first:show will",
                     "second:hide did",
                     "first:show did",
                     // next: the second scene kept its view
                     "first:hide will",
                     "second:show will",
                     "first:hide did",
                     "second:show did",
                     // open
                     "popup:create",
                     "popup:show will",
                     "popup:show did",
                     // back with the popup up: it goes first, then the scenes change
                     "popup:hide will",
                     "popup:hide did",
                     "popup:destroy",
                     "second:hide will",
                     "first:show will",
                     "second:hide did",
                     "first:show did",
                 }));
  EXPECT_EQ(scenes.getSceneName("current"), "first");
  EXPECT_EQ(scenes.getSceneName("overlay"), "");
}

TEST(EnginePhasesScenario, TapOnAHiddenSceneButtonFailsTheScript) {
  testing_support::HeadlessApp app;
  Log log;
  auto& scenes = app->service<eng::SceneManager>();
  registerScenes(scenes, log);
  scenes.gotoScene("first");
  // Once on the second scene, the first one's button is out of sight and cannot be tapped.
  auto parsed = eng::parseInputScript("0 tapname next\n200 tapname next\n");
  ASSERT_TRUE(parsed.script);
  auto& driver = app->service<eng::ScriptDriver>();
  driver.play(*parsed.script);
  driver.runScript();
  ASSERT_TRUE(driver.failure());
  EXPECT_EQ(*driver.failure(), "line 2: no shown object named \"next\"");
  EXPECT_EQ(app->exitCode(), 1);
}

}  // namespace
