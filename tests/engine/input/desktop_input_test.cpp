// The desktop's stand-ins for the touch screen, driven through SDL's own event queue the way a
// window delivers them: the arrow keys and Space as the runner's thumbs, the mouse as a finger,
// and a resized window letterboxing the screen every layout was made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/renderer.h"
#include "engine/display/shapes.h"
#include "engine/input/input.h"
#include "tests/support/desktop_events.h"
#include "tests/support/test_app.h"

namespace {

using eng::TouchEvent;
using eng::TouchPhase;
using testing_support::pushKey;
using testing_support::pushMouse;

// A headless app in the default 1136x640 window, with a logging "button" that swallows
// whatever lands on it.
struct Desk : ::testing::Test {
  testing_support::HeadlessApp app;
  eng::Input& input = app->service<eng::Input>();
  std::vector<std::string> log;

  std::shared_ptr<eng::Rect> button(double x, double y, double w, double h) {
    auto r = eng::Rect::create(x, y, w, h);
    r->setTouchHandler([this](const TouchEvent& e) {
      log.push_back(std::string("button:") + (e.phase == TouchPhase::Began ? "began" : "other"));
      return true;
    });
    app->stage().insert(r);
    return r;
  }
  void screenListener() {
    input.addTouchListener([this](const TouchEvent& e) {
      log.push_back("screen:" + std::to_string(e.id) + (e.phase == TouchPhase::Began ? "+" : "-"));
      return true;
    });
  }
  void SetUp() override { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
};

TEST_F(Desk, KeyFingersReachScreenListenersOnlyAndNeverPressAButton) {
  // A button over the whole content area: wherever a key's finger lands, it lies beneath.
  button(240, 160, 480, 320);
  struct Case {
    SDL_Keycode key;
    std::vector<std::string> withListener;
  };
  const std::string left = std::to_string(eng::Input::kLeftKeyFinger);
  const std::string right = std::to_string(eng::Input::kRightKeyFinger);
  const std::string jumpA = std::to_string(eng::Input::kJumpFingerA);
  const std::string jumpB = std::to_string(eng::Input::kJumpFingerB);
  const Case cases[] = {
      {SDLK_LEFT, {"screen:" + left + "+", "screen:" + left + "-"}},
      {SDLK_RIGHT, {"screen:" + right + "+", "screen:" + right + "-"}},
      {SDLK_SPACE,
       {"screen:" + jumpA + "+", "screen:" + jumpB + "+", "screen:" + jumpA + "-",
        "screen:" + jumpB + "-"}},
      {SDLK_UP,
       {"screen:" + jumpA + "+", "screen:" + jumpB + "+", "screen:" + jumpA + "-",
        "screen:" + jumpB + "-"}},
  };
  for (bool listening : {false, true}) {
    if (listening) screenListener();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(SDL_GetKeyName(c.key)) + (listening ? " with a listener" : ""));
      log.clear();
      // Held for a few frames, the way a thumb holds a half of the screen.
      pushKey(c.key, true);
      app->stepFrames(4);
      pushKey(c.key, false);
      app->step();
      EXPECT_EQ(log, listening ? c.withListener : std::vector<std::string>{});
      EXPECT_EQ(input.fingersDown(), 0u);
    }
  }
  // The same events' queue brings the mouse to the button, so the keys above were heard.
  log.clear();
  pushMouse(568, 320, true);
  pushMouse(568, 320, false);
  app->step();
  EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:other"}));
}

TEST_F(Desk, ResizedWindowLetterboxesTheLaunchScreenAndTouchesFollow) {
  // The launch window is 1136x640: a 568x320 screen, its left edge at content x -44.
  ASSERT_DOUBLE_EQ(app->actualContentWidth(), 568);
  const double x0 = app->screenOriginX(), y0 = app->screenOriginY();
  // Buttons in the screen's corners, where a layout pins its edge controls.
  button(x0 + 15, y0 + 15, 20, 20);
  button(x0 + 568 - 15, y0 + 320 - 15, 20, 20);
  screenListener();
  struct Case {
    int w, h;
    double scale, barX, barY;  // the screen's scale and its bars' widths in window pixels
  };
  const Case cases[] = {
      {800, 800, 800 / 568.0, 0, (800 - 320 * 800 / 568.0) / 2},  // taller: bars above and below
      {2272, 640, 2, (2272 - 1136) / 2.0, 0},                     // wider: bars at the sides
      {568, 320, 1, 0, 0},                                        // same shape, smaller
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    app->onWindowResized(c.w, c.h);
    // The layout stays; only its scale and placement follow the window.
    EXPECT_DOUBLE_EQ(app->actualContentWidth(), 568);
    EXPECT_DOUBLE_EQ(app->actualContentHeight(), 320);
    EXPECT_DOUBLE_EQ(app->screenOriginX(), x0);
    EXPECT_NEAR(app->contentScale(), c.scale, 1e-12);
    const eng::Point topLeft = app->contentToWindow().apply(eng::Point{x0, y0});
    EXPECT_NEAR(topLeft.x, c.barX, 1e-9);
    EXPECT_NEAR(topLeft.y, c.barY, 1e-9);
    double cx = 0, cy = 0;
    app->windowToContent(c.w / 2.0, c.h / 2.0, cx, cy);
    EXPECT_NEAR(cx, 240, 1e-9);
    EXPECT_NEAR(cy, 160, 1e-9);
    // A click on each corner button's window place presses it; one in the middle presses none.
    log.clear();
    for (eng::Point p : {eng::Point{x0 + 15, y0 + 15}, eng::Point{x0 + 568 - 15, y0 + 320 - 15},
                         eng::Point{240, 160}}) {
      const eng::Point w = app->contentToWindow().apply(p);
      pushMouse(w.x, w.y, true);
      pushMouse(w.x, w.y, false);
      app->step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:other", "button:began",
                                             "button:other", "screen:1+", "screen:1-"}));
  }
}

TEST_F(Desk, ResizedWindowShowsBlackBarsBesideTheScreen) {
  // Content everywhere, far beyond the screen, so only the bars can make black.
  auto white = eng::Rect::create(240, 160, 4000, 4000);
  white->setFillColor(eng::Color{1, 1, 1, 1});
  app->stage().insert(white);
  // Headless, the surface stays 1136x640; the window's 1136x400 is its top part. The screen
  // there is 710 pixels wide (scale 1.25), centred: bars below x 213 and from x 923.
  app->onWindowResized(1136, 400);
  app->requestRender();
  app->step();
  const eng::PixelImage shot = app->renderer().readPixels();
  ASSERT_FALSE(shot.empty());
  auto red = [&](int x, int y) { return static_cast<int>(shot.at(x, y)[0]); };
  EXPECT_EQ(red(100, 200), 0);
  EXPECT_EQ(red(210, 200), 0);
  EXPECT_EQ(red(216, 200), 255);
  EXPECT_EQ(red(568, 200), 255);
  EXPECT_EQ(red(920, 200), 255);
  EXPECT_EQ(red(926, 200), 0);
  EXPECT_EQ(red(1100, 200), 0);
}

}  // namespace
