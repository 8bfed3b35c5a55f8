/*
 * Changes scenes in a headless app and compares the phases the scenes log with the exact order
 * expected. All scenes write to the one log in Rig, so the phases of different scenes interleave
 * in a single list. A typical test brings the manager to a starting state, empties the log with
 * take, makes one change and checks what was added. Changes without a fade finish inside the call
 * and can be checked at once, while a fade needs frames to be stepped. A hook on a LogScene lets a
 * test look, ask for another change or throw from within a phase.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "tests/support/test_app.h"

namespace {

using eng::SceneEvent;
using eng::ScenePhase;

using Log = std::vector<std::string>;

// A scene that logs its phases as "name:phase" and can run a hook in any phase.
struct LogScene : eng::Scene {
  Log& log;
  std::function<void(const std::string& phase, LogScene&, const SceneEvent&)> hook;
  explicit LogScene(Log& l) : log(l) {}
  void note(const std::string& phase, const SceneEvent& e) {
    // Logs before the hook runs, so a phase whose hook throws or asks for another scene is still
    // recorded, in its right place.
    log.push_back(name() + ":" + phase);
    if (hook) hook(phase, *this, e);
  }
  // The leading space is part of the result: it makes "show will", the form that hooks and
  // expected logs compare with.
  static std::string ph(const SceneEvent& e) { return e.phase == ScenePhase::Will ? " will" : " did"; }
  void create(const SceneEvent& e) override { note("create", e); }
  void show(const SceneEvent& e) override { note("show" + ph(e), e); }
  void hide(const SceneEvent& e) override { note("hide" + ph(e), e); }
  void destroy(const SceneEvent& e) override { note("destroy", e); }
};

// A headless app whose scene manager knows five logging scenes.
struct Rig {
  // Has to be declared before scenes, whose initializer asks it for the service; members are
  // initialized in the order of declaration.
  testing_support::HeadlessApp app;
  eng::SceneManager& scenes = app->service<eng::SceneManager>();
  Log log;
  Rig() {
    for (const char* n : {"menu", "game", "shop", "gameOver", "openPack"}) {
      // The factory holds this to reach the log, so a Rig must stay where it was built and not be
      // copied or moved.
      scenes.registerScene(n, [this] { return std::make_unique<LogScene>(log); });
    }
  }
  // Neither the pointer nor the cast is checked, and getScene gives null for an unknown name. Pass
  // only names of scenes that exist and were made as LogScene.
  LogScene& scene(const std::string& n) { return static_cast<LogScene&>(*scenes.getScene(n)); }
  // Returns the log and leaves it empty, so the next check sees only what came after.
  Log take() { return std::exchange(log, {}); }
};

// The test framework builds a new fixture for each test, so no scene or log entry carries over.
struct SceneManagerTest : ::testing::Test, Rig {};

TEST(ScenePhases, OrderTable) {
  struct Case {
    const char* what;
    // Brings the manager to the starting state. Its phases are thrown away; only those of act are
    // compared.
    std::function<void(Rig&)> setup;
    std::function<void(Rig&)> act;
    Log expected;
  };
  const std::vector<Case> cases = {
      {"first goto", [](auto&) {}, [](auto& t) { t.scenes.gotoScene("menu"); },
       {"menu:create", "menu:show will", "menu:show did"}},
      {"goto replaces", [](auto& t) { t.scenes.gotoScene("menu"); },
       [](auto& t) { t.scenes.gotoScene("game"); },
       {"game:create", "menu:hide will", "game:show will", "menu:hide did", "game:show did"}},
      {"revisit keeps the view",
       [](auto& t) {
         // Visiting both scenes first gives each a view, which is why going back to menu logs no
         // create.
         t.scenes.gotoScene("menu");
         t.scenes.gotoScene("game");
       },
       [](auto& t) { t.scenes.gotoScene("menu"); },
       {"game:hide will", "menu:show will", "game:hide did", "menu:show did"}},
      {"overlay show and hide", [](auto& t) { t.scenes.gotoScene("game"); },
       [](auto& t) {
         // Hiding an overlay destroys its view, so the second show has to create it again, unlike
         // a scene left through gotoScene.
         t.scenes.showOverlay("gameOver");
         t.scenes.hideOverlay();
         t.scenes.showOverlay("gameOver");
       },
       {"gameOver:create", "gameOver:show will", "gameOver:show did", "gameOver:hide will",
        "gameOver:hide did", "gameOver:destroy", "gameOver:create", "gameOver:show will",
        "gameOver:show did"}},
      {"overlay then goto",
       [](auto& t) {
         // The overlay must be hidden and destroyed completely before the next scene is even
         // created.
         t.scenes.gotoScene("game");
         t.scenes.showOverlay("gameOver");
       },
       [](auto& t) { t.scenes.gotoScene("menu"); },
       {"gameOver:hide will", "gameOver:hide did", "gameOver:destroy", "menu:create",
        "game:hide will", "menu:show will", "game:hide did", "menu:show did"}},
      {"another overlay replaces the first",
       [](auto& t) {
         // The scene underneath gets no phases while one overlay replaces another.
         t.scenes.gotoScene("game");
         t.scenes.showOverlay("gameOver");
       },
       [](auto& t) { t.scenes.showOverlay("openPack"); },
       {"gameOver:hide will", "gameOver:hide did", "gameOver:destroy", "openPack:create",
        "openPack:show will", "openPack:show did"}},
      {"goto current with overlay",
       [](auto& t) {
         // Going to the scene already current closes the overlay and then shows that scene again,
         // with no hide or create for it. Without an overlay, as in the next row, the same call
         // does nothing.
         t.scenes.gotoScene("game");
         t.scenes.showOverlay("gameOver");
       },
       [](auto& t) { t.scenes.gotoScene("game"); },
       {"gameOver:hide will", "gameOver:hide did", "gameOver:destroy", "game:show will",
        "game:show did"}},
      {"goto current alone changes nothing", [](auto& t) { t.scenes.gotoScene("game"); },
       [](auto& t) { t.scenes.gotoScene("game"); }, {}},
      {"load in background then goto", [](auto& t) { t.scenes.gotoScene("menu"); },
       [](auto& t) {
         // Loading creates the view but shows nothing. The second load finds the view there, so
         // only one create is logged, and the later goto adds none.
         t.scenes.loadScene("game");
         t.scenes.loadScene("game");
         t.scenes.gotoScene("game");
       },
       {"game:create", "menu:hide will", "game:show will", "menu:hide did", "game:show did"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig t;
    c.setup(t);
    t.take();
    c.act(t);
    EXPECT_EQ(t.log, c.expected);
  }
}

TEST_F(SceneManagerTest, NamesParentsAndViews) {
  scenes.gotoScene("game");
  EXPECT_EQ(scenes.getSceneName("current"), "game");
  EXPECT_EQ(scenes.getSceneName("overlay"), "");
  eng::Scene* parentSeen = nullptr;
  scenes.registerScene("pause", [this, &parentSeen] {
    auto s = std::make_unique<LogScene>(log);
    // The hook is set in the factory because create runs inside showOverlay, before the test could
    // reach the new scene.
    s->hook = [&parentSeen](const std::string& ph, LogScene&, const SceneEvent& e) {
      if (ph == "create") parentSeen = e.parent;
    };
    return s;
  });
  scenes.showOverlay("pause");
  // The parent is already known in create, so an overlay can use the scene beneath it while
  // building its view.
  EXPECT_EQ(parentSeen, scenes.getScene("game"));
  EXPECT_EQ(scenes.getScene("pause")->parent(), scenes.getScene("game"));
  EXPECT_EQ(scenes.getSceneName("current"), "game");
  EXPECT_EQ(scenes.getSceneName("overlay"), "pause");
  EXPECT_TRUE(scenes.getScene("game")->view()->isEffectivelyShown());
  scenes.hideOverlay();
  // Hiding takes away the overlay's view and parent, but the scene itself can still be looked up.
  EXPECT_FALSE(scenes.getScene("pause")->hasView());
  EXPECT_EQ(scenes.getScene("pause")->parent(), nullptr);
  scenes.gotoScene("menu");
  EXPECT_FALSE(scenes.getScene("game")->view()->isEffectivelyShown());
  EXPECT_TRUE(scenes.getScene("game")->hasView());  // kept between visits
  EXPECT_EQ(scenes.getScene("nowhere"), nullptr);
}

TEST_F(SceneManagerTest, ChangesAskedInsideHandlersRunAfterwards) {
  // Visiting game beforehand makes its view, so the sequence expected below has no create for it.
  scenes.gotoScene("menu");
  scenes.gotoScene("game");
  scenes.gotoScene("menu");
  take();
  // "game" asks for the shop from inside its own show will.
  scene("game").hook = [this](const std::string& ph, LogScene&, const SceneEvent&) {
    // The request waits until the running change has sent its last phase. Run on the spot, it
    // would hide game before its own show did.
    if (ph == "show will") scenes.gotoScene("shop");
  };
  scenes.gotoScene("game");
  EXPECT_EQ(take(), (Log{"menu:hide will", "game:show will", "menu:hide did", "game:show did",
                         "shop:create", "game:hide will", "shop:show will", "game:hide did",
                         "shop:show did"}));
  EXPECT_EQ(scenes.getSceneName("current"), "shop");
}

TEST_F(SceneManagerTest, ParamsReachTheHandlers) {
  const int* seen = nullptr;
  int copy = 0;
  scenes.registerScene("stats", [&] {
    auto s = std::make_unique<LogScene>(log);
    s->hook = [&](const std::string& ph, LogScene&, const SceneEvent& e) {
      if (ph == "show did") {
        seen = eng::sceneParam<int>(e.params, "score");
        // Copied while the handler runs, so the check afterwards does not depend on how long the
        // parameters live.
        if (seen) copy = *seen;
        // Asking for another type gives null; the number is not converted to text.
        EXPECT_EQ(eng::sceneParam<std::string>(e.params, "score"), nullptr);  // wrong type
      }
    };
    return s;
  });
  scenes.gotoScene("stats", {{"score", 250}});
  EXPECT_EQ(copy, 250);
}

TEST_F(SceneManagerTest, OverlayFadeRunsInAnimationsAndDidFollowsIt) {
  scenes.gotoScene("game");
  take();
  scenes.showOverlay("gameOver", {.params = {}, .fadeMs = 100});
  EXPECT_EQ(take(), (Log{"gameOver:create", "gameOver:show will"}));
  auto* view = scenes.getScene("gameOver")->view();
  EXPECT_DOUBLE_EQ(view->alpha(), 0);
  // The fade starts in frame 0 with alpha 0. Frame 1 is about 33.3 ms later, a third of the 100 ms
  // fade.
  app->stepFrames(2);  // 0 and 33 ms after
  EXPECT_NEAR(view->alpha(), 1.0 / 3, 1e-9);
  EXPECT_TRUE(log.empty());
  // These frames lie at about 67, 100 and 133 ms, so the fade ends among them and only then does
  // show did follow.
  app->stepFrames(3);
  EXPECT_DOUBLE_EQ(view->alpha(), 1);
  EXPECT_EQ(take(), (Log{"gameOver:show did"}));
}

TEST_F(SceneManagerTest, HidingDuringFadeStillPairsThePhases) {
  scenes.gotoScene("game");
  scenes.showOverlay("gameOver", {.params = {}, .fadeMs = 500});
  take();
  // Comes before any frame of the fade has run. The owed show did is sent first, so that each will
  // has its did before the hide begins.
  scenes.gotoScene("menu");
  EXPECT_EQ(take(), (Log{"gameOver:show did", "gameOver:hide will", "gameOver:hide did",
                         "gameOver:destroy", "menu:create", "game:hide will", "menu:show will",
                         "game:hide did", "menu:show did"}));
  // Twenty frames span over 600 ms, longer than the 500 ms fade. A fade left running would log a
  // second show did here.
  app->stepFrames(20);
  EXPECT_TRUE(log.empty());
}

TEST_F(SceneManagerTest, DestroyEndsWhatTheSceneTagged) {
  auto& timers = app->service<eng::Timers>();
  scenes.gotoScene("game");
  scenes.showOverlay("gameOver");
  int tagged = 0, untagged = 0;
  // Due after 10 ms, less than one frame, so it would soon fire if it outlived the overlay. It
  // shares its counter with the frame listener below, so a count of 0 proves that both ended.
  timers.performWithDelay(10, [&](const eng::TimerEvent&) { ++tagged; }, 0,
                          scenes.getScene("gameOver")->owner());
  timers.performWithDelay(100, [&](const eng::TimerEvent&) { ++untagged; });
  app->addFrameListener([&](const eng::FrameEvent&) { ++tagged; }, scenes.getScene("gameOver")->owner());
  scenes.hideOverlay();
  // The sixth frame is at about 167 ms, past the 100 ms of the untagged timer, which must still
  // fire.
  app->stepFrames(6);
  EXPECT_EQ(tagged, 0);
  EXPECT_EQ(untagged, 1);
}

TEST_F(SceneManagerTest, UnknownSceneIsReportedAndChangesNothing) {
  std::vector<std::string> errors;
  app->setUnhandledErrorHandler([&](const std::string& m, const std::string&) { errors.push_back(m); });
  scenes.gotoScene("menu");
  take();
  // Each of the two requests is reported once through the handler, and neither may log a phase or
  // move the current scene.
  scenes.gotoScene("nowhere");
  scenes.showOverlay("nowhere");
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_EQ(scenes.getSceneName("current"), "menu");
}

TEST_F(SceneManagerTest, ThrowingHandlerDoesNotStopTheChange) {
  app->setUnhandledErrorHandler([](const std::string&, const std::string&) {});
  scenes.gotoScene("menu");
  scene("menu").hook = [](const std::string& ph, LogScene&, const SceneEvent&) {
    // Thrown in the first phase of the change. The expected log is that of an ordinary goto, since
    // stopping here would leave menu told to go with nothing in its place.
    if (ph == "hide will") throw std::runtime_error("broken");
  };
  take();
  scenes.gotoScene("game");
  EXPECT_EQ(take(), (Log{"game:create", "menu:hide will", "game:show will", "menu:hide did",
                         "game:show did"}));
}

}  // namespace
