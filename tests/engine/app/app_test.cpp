/*
 * Exercises the frame loop, letterbox geometry, option parsing, asset lookup and per-app services.
 * The loop tests register hooks and listeners that append to a log, call step(), and compare the
 * log with the expected order; each step moves a virtual clock by 1000/30 ms. Asset roots are
 * shared by the whole process, so the test that replaces them puts the old ones back.
 */
#include "engine/app/app.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/assets.h"
#include "tests/support/test_app.h"

using testing_support::headlessConfig;
using testing_support::HeadlessApp;

namespace {

TEST(FrameLoop, StepsRunInTheFixedOrderWithAVirtualClock) {
  HeadlessApp h;
  std::vector<std::string> log;
  // The hooks are registered out of order on purpose: the log must follow the FrameStep order, not
  // the order of registration.
  h->addStepHook(eng::FrameStep::Render, [&] { log.push_back("render"); });
  h->addStepHook(eng::FrameStep::Animations, [&] { log.push_back("animations"); });
  h->addStepHook(eng::FrameStep::Physics, [&] { log.push_back("physics"); });
  h->addFrameListener([&](const eng::FrameEvent&) { log.push_back("listener"); });
  h->addStepHook(eng::FrameStep::Transitions, [&] { log.push_back("transitions"); });
  h->addStepHook(eng::FrameStep::Timers, [&] { log.push_back("timers"); });
  h->addStepHook(eng::FrameStep::Input, [&] { log.push_back("input"); });
  // Work posted before the step runs between the input and timers steps of that frame.
  h->post([&] { log.push_back("completion"); });
  h->requestRender();
  h->step();
  EXPECT_EQ(log, (std::vector<std::string>{"input", "completion", "timers", "transitions",
                                           "listener", "physics", "animations", "render"}));
  std::vector<double> times;
  // Frame 0 has already run above, so the three times belong to frames 1 to 3: 33.3, 66.7 and 100
  // ms.
  h->addFrameListener([&](const eng::FrameEvent& e) { times.push_back(e.time); });
  h->stepFrames(3);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_DOUBLE_EQ(times[0], 1000.0 / 30);
  EXPECT_DOUBLE_EQ(times[2], 3000.0 / 30);
}

TEST(FrameLoop, ListenersAddedOrRemovedDuringDispatch) {
  HeadlessApp h;
  std::vector<std::string> log;
  // Both ids are captured by reference, because b gets its value only after the first listener,
  // which removes it, has been registered.
  eng::ListenerId b = 0, added = 0;
  h->addFrameListener([&](const eng::FrameEvent&) {
    log.push_back("a");
    h->removeFrameListener(b);  // b was registered after a: it must not run this frame
    // A listener added during dispatch waits for the next frame. The check on added keeps the
    // second frame from adding another one.
    if (!added) added = h->addFrameListener([&](const eng::FrameEvent&) { log.push_back("new"); });
  });
  b = h->addFrameListener([&](const eng::FrameEvent&) { log.push_back("b"); });
  h->step();
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  log.clear();
  h->step();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "new"}));
  EXPECT_FALSE(h->hasFrameListener(b));
}

TEST(FrameLoop, ThrowingHandlerIsReportedOnceAndTheLoopGoesOn) {
  HeadlessApp h;
  std::vector<std::string> errors;
  h->setUnhandledErrorHandler([&](const std::string& msg, const std::string& stack) {
    errors.push_back(msg);
    EXPECT_FALSE(stack.empty());
  });
  int after = 0;
  bool thrown = false;
  h->addFrameListener([&](const eng::FrameEvent&) {
    if (!thrown) {
      // Set before the throw, so that only the first frame throws and one report is expected from
      // three frames.
      thrown = true;
      throw std::runtime_error("boom");
    }
  });
  h->addFrameListener([&](const eng::FrameEvent&) { ++after; });
  h->stepFrames(3);
  ASSERT_EQ(errors.size(), 1u);
  // Looks for the text inside the message, which leaves room for context around it.
  EXPECT_NE(errors[0].find("boom"), std::string::npos);
  // The count includes the throwing frame: an exception in one listener must not keep later ones
  // from running.
  EXPECT_EQ(after, 3);
}

TEST(FrameLoop, StartEventInFirstFrameAndExitThenHooks) {
  HeadlessApp h;
  std::vector<std::string> log;
  h->addSystemListener([&](const eng::SystemEvent& e) {
    if (e.type == eng::SystemEventType::ApplicationStart) log.push_back("start");
    if (e.type == eng::SystemEventType::ApplicationExit) log.push_back("exit");
  });
  // Exit hooks run after the listeners have heard ApplicationExit, so a flush here also covers
  // what those listeners changed.
  h->addExitHook([&] { log.push_back("flush"); });
  h->step();
  h->exit(0);
  h->step();
  h->step();  // nothing runs after the exit finished
  EXPECT_EQ(log, (std::vector<std::string>{"start", "exit", "flush"}));
}

TEST(FrameLoop, SystemListenersAddedOrRemovedDuringAnEvent) {
  // A suspend handler that takes down a screen removes that screen's own listener, which may
  // be registered after it: the removed one must not hear the event it no longer belongs to.
  HeadlessApp h;
  std::vector<std::string> log;
  eng::ListenerId screen = 0, added = 0;
  h->addSystemListener([&](const eng::SystemEvent& e) {
    // The first step delivers ApplicationStart as well, which must stay out of the log.
    if (e.type != eng::SystemEventType::ApplicationSuspend) return;
    log.push_back("game");
    // Runs again on the second suspend, when the id is already gone; removing it twice must do no
    // harm.
    h->removeSystemListener(screen);
    if (!added) {
      added = h->addSystemListener([&](const eng::SystemEvent& e2) {
        if (e2.type == eng::SystemEventType::ApplicationSuspend) log.push_back("new");
      });
    }
  });
  screen = h->addSystemListener([&](const eng::SystemEvent& e) {
    if (e.type == eng::SystemEventType::ApplicationSuspend) log.push_back("screen");
  });
  h->postSystemEvent(eng::SystemEventType::ApplicationSuspend);
  h->step();
  EXPECT_EQ(log, (std::vector<std::string>{"game"}));
  log.clear();
  h->postSystemEvent(eng::SystemEventType::ApplicationSuspend);
  h->step();
  EXPECT_EQ(log, (std::vector<std::string>{"game", "new"}));
}

TEST(Letterbox, ScaleOriginAndActualContentSize) {
  struct Case {
    int w, h;
    // Sizes and origin are in content units: the area the whole window covers, and where its top
    // left corner lies relative to the 480x320 content.
    double scale, actualW, actualH, originX, originY;
  };
  // The scale is the smaller of w / 480 and h / 320. For 1136x640 that is min(2.37, 2) = 2, so the
  // window spans 568 units across and the 88 spare ones are split evenly, giving origin x = -44.
  // For 1024x768 the width decides, and the spare 40 units of height give origin y = -20.
  const Case cases[] = {
      {480, 320, 1.0, 480, 320, 0, 0},
      {1136, 640, 2.0, 568, 320, -44, 0},
      {2400, 1080, 3.375, 2400 / 3.375, 320, -(2400 / 3.375 - 480) / 2, 0},
      {1024, 768, 1024 / 480.0, 480, 768 / (1024 / 480.0), 0, -(768 / (1024 / 480.0) - 320) / 2},
  };
  for (const auto& c : cases) {
    // Declared before the app so that the directory outlives it.
    testing_support::TempDir dir;
    auto cfg = headlessConfig(dir.path());
    cfg.windowWidth = c.w;
    cfg.windowHeight = c.h;
    eng::App app(cfg);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_DOUBLE_EQ(app.contentScale(), c.scale);
    EXPECT_NEAR(app.actualContentWidth(), c.actualW, 1e-9);
    EXPECT_NEAR(app.actualContentHeight(), c.actualH, 1e-9);
    EXPECT_NEAR(app.screenOriginX(), c.originX, 1e-9);
    EXPECT_NEAR(app.screenOriginY(), c.originY, 1e-9);
    double cx = 0, cy = 0;
    app.windowToContent(c.w / 2.0, c.h / 2.0, cx, cy);
    // The window's centre maps to the content's centre (480 / 2, 320 / 2) in each case, since the
    // spare space is shared equally between opposite sides.
    EXPECT_NEAR(cx, 240, 1e-9);
    EXPECT_NEAR(cy, 160, 1e-9);
  }
}

TEST(Options, BadOptionsExitWithCodeTwoNamingTheOption) {
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "x"},
      {"--window", "100"},
      {"--platform", "windows"},
      {"--seed", "-3"},
      {"--time", "soon"},
      // Past what the clock and the surface can hold, or not what the option names.
      {"--time", "9223372036854775807"},
      {"--time", "253402300800"},
      {"--window", "8193x100"},
      {"--window", "100x8193"},
      {"--window", "16384x16384"},
      {"--window", "0x100"},
      {"--tz", "Mars/Olympus"},
      {"--tz", "Europe"},
      {"--tz", "../zoneinfo/UTC"},
      {"--tz", "/usr/share/zoneinfo/UTC"},
      {"--tz", "zone.tab"},
      {"--capture", "shot.jpg"},
      {"--capture", ".png"},
      {"--capture", "shot.png.txt"}};
  for (const auto& args : bad) {
    auto parsed = eng::parseOptions(args);
    EXPECT_FALSE(parsed.config) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(parsed.exitCode, 2);
    EXPECT_NE(parsed.message.find(args[0]), std::string::npos) << parsed.message;
    // One line, naming the value refused.
    EXPECT_EQ(parsed.message.find('\n'), std::string::npos) << parsed.message;
    // The first two cases have no value, so there is no args[1] to look for.
    if (args.size() > 1) {
      EXPECT_NE(parsed.message.find(args[1]), std::string::npos) << parsed.message;
    }
  }
  // The edges themselves are taken.
  auto edges = eng::parseOptions(
      {"--time", "253402300799", "--window", "8192x8192", "--tz", "UTC", "--capture", "a.png"});
  ASSERT_TRUE(edges.config) << edges.message;
  // The largest time accepted is one below the 253402300800 refused above, just as 8192 is one
  // below the refused 8193.
  EXPECT_EQ(*edges.config->timeEpoch, eng::maxTimeEpoch);
  EXPECT_EQ(edges.config->windowWidth, 8192);
  EXPECT_EQ(edges.config->windowHeight, 8192);
  // Mixes both spellings, "--window=800x600" and an option followed by its value, which must parse
  // alike.
  auto ok = eng::parseOptions({"--headless", "--frames", "30", "--window=800x600", "--platform",
                               "ios", "--time", "1700000000", "--tz", "Asia/Jerusalem"});
  ASSERT_TRUE(ok.config);
  EXPECT_TRUE(ok.config->headless);
  EXPECT_EQ(ok.config->frames, 30);
  EXPECT_EQ(ok.config->windowWidth, 800);
  EXPECT_EQ(ok.config->platform, "ios");
  EXPECT_EQ(*ok.config->timeEpoch, 1700000000);
  // Help also ends the run with a message, but with code 0, which sets it apart from a refused
  // option.
  auto help = eng::parseOptions({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.message.find("--capture"), std::string::npos);
}

TEST(Assets, OnlyRelativePathsInsideTheRootsResolve) {
  testing_support::TempDir a, b;
  std::filesystem::create_directories(a.path() / "images");
  std::filesystem::create_directories(b.path() / "images");
  // x.png exists in both roots and y.png only in the second, which shows that the first root wins
  // and that later ones are still searched.
  std::ofstream(a.path() / "images" / "x.png") << "committed";
  std::ofstream(b.path() / "images" / "x.png") << "generated";
  std::ofstream(b.path() / "images" / "y.png") << "generated";
  auto saved = eng::assetRoots();
  eng::setAssetRoots({a.path(), b.path()});
  EXPECT_EQ(eng::resolveAsset("images/x.png"), a.path() / "images" / "x.png");
  EXPECT_EQ(eng::resolveAsset("images/y.png"), b.path() / "images" / "y.png");
  EXPECT_FALSE(eng::resolveAsset("images/none.png"));
  EXPECT_FALSE(eng::resolveAsset("../images/x.png"));
  EXPECT_FALSE(eng::resolveAsset("images/../../x.png"));
  // An absolute path is refused even though the file exists inside a root.
  EXPECT_FALSE(eng::resolveAsset((a.path() / "images" / "x.png").string()));
  EXPECT_FALSE(eng::resolveAsset(""));
  // The name is joined to the directory of the first path, then looked up through the roots again.
  // So x.png comes from the first root although y.png itself lies in the second.
  EXPECT_EQ(eng::resolveAssetBeside("images/y.png", "x.png"), a.path() / "images" / "x.png");
  auto missing = eng::missingAssets();
  // Failed lookups are recorded under the path asked for. The list may hold other entries too, so
  // this searches it instead of comparing it whole.
  EXPECT_NE(std::find(missing.begin(), missing.end(), "images/none.png"), missing.end());
  // The checks above are EXPECTs, which carry on after a failure, so a failed one still reaches
  // this restore.
  eng::setAssetRoots(saved);
}

}  // namespace

namespace {

// A minimal service: it is built from the App that owns it and counts constructions and
// destructions.
struct Counter {
  explicit Counter(eng::App& app) : owner(&app) { ++made; }
  ~Counter() { ++destroyed; }
  eng::App* owner;
  // The counts belong to the process and are never reset, so the exact values expected below hold
  // for one app making one Counter.
  static inline int made = 0;
  static inline int destroyed = 0;
};

TEST(Services, MadeOnceOnFirstUseAndDestroyedWithTheApp) {
  {
    HeadlessApp h;
    // findService only looks: it gives null and must not create the service, or the made count
    // would not show first use.
    EXPECT_EQ(h->findService<Counter>(), nullptr);
    Counter& a = h->service<Counter>();
    Counter& b = h->service<Counter>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.owner, &h.app());
    EXPECT_EQ(Counter::made, 1);
  }
  // Read after the inner scope has closed, because the service lives until the app is destroyed.
  EXPECT_EQ(Counter::destroyed, 1);
}

}  // namespace

namespace {

TEST(FrameLoop, CompletionAskedDuringInputArrivesInALaterFrame) {
  HeadlessApp h;
  std::int64_t askedIn = -1, answeredIn = -1;
  // Completions run right after input in the same frame, so work posted from here could be picked
  // up at once. It must wait for frame 1, so that an answer never arrives in the frame that asked.
  h->addStepHook(eng::FrameStep::Input, [&] {
    if (askedIn < 0) {
      askedIn = h->frameNumber();
      h->post([&] { answeredIn = h->frameNumber(); });
    }
  });
  h->stepFrames(3);
  EXPECT_EQ(askedIn, 0);
  EXPECT_EQ(answeredIn, 1);
}

}  // namespace
