#include "engine/platform/standins.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/platform_fixture.h"

namespace {

using platform_test::PlatformApp;

// The frame in which the completion ran, or -1 while it has not.
struct Arrival {
  std::int64_t frame = -1;
  bool ok = false;
};

TEST(Standins, CompletionArrivesInALaterFrameNeverInsideTheCall) {
  PlatformApp app;
  auto& s = app->service<eng::Standins>();
  app->stepFrames(3);  // frames 0..2 done
  Arrival a;
  s.complete("signIn", [&](bool ok) { a = {app->frameNumber(), ok}; });
  EXPECT_EQ(a.frame, -1);
  app->step();
  EXPECT_EQ(a.frame, 3);
  EXPECT_TRUE(a.ok);
}

TEST(Standins, DelayAndFailureFollowTheSettingsFile) {
  PlatformApp app(R"({"signIn": {"fail": true, "delayFrames": 4},
                      "leaderboardLoad": {"delayFrames": 1}})");
  auto& s = app->service<eng::Standins>();
  Arrival signIn, load, other;
  // Asked from inside a frame (a timer or listener), as the game does.
  eng::ListenerId id = app->addFrameListener([&](const eng::FrameEvent& ev) {
    if (ev.frame != 2) return;
    s.complete("signIn", [&](bool ok) { signIn = {app->frameNumber(), ok}; });
    s.complete("leaderboardLoad", [&](bool ok) { load = {app->frameNumber(), ok}; });
    s.complete("snapshotOpen", [&](bool ok) { other = {app->frameNumber(), ok}; });
  });
  app->stepFrames(10);
  app->removeFrameListener(id);
  EXPECT_EQ(other.frame, 3);  // no entry: next frame, success
  EXPECT_TRUE(other.ok);
  EXPECT_EQ(load.frame, 4);  // one frame later than without delay
  EXPECT_TRUE(load.ok);
  EXPECT_EQ(signIn.frame, 7);
  EXPECT_FALSE(signIn.ok);
}

TEST(Standins, DelayCountsFromTheUndelayedArrivalWhereverTheFrameAsks) {
  // A touch handler asks in the input step, maybe before the stand-ins' own turn in it; a timer
  // or listener asks later in the frame; entry code asks between frames. In each, a delay of n
  // frames lands exactly n frames after the undelayed completion.
  enum class From { InputBeforeStandins, InputAfterStandins, Listener, BetweenFrames };
  for (From from :
       {From::InputBeforeStandins, From::InputAfterStandins, From::Listener, From::BetweenFrames}) {
    SCOPED_TRACE(static_cast<int>(from));
    PlatformApp app(R"({"signIn": {"delayFrames": 1}, "leaderboardLoad": {"delayFrames": 3}})");
    Arrival plain, one, three;
    bool asked = false;
    auto ask = [&](eng::Standins& s) {
      if (asked || app->frameNumber() != 2) return;
      asked = true;
      s.complete("snapshotOpen", [&](bool ok) { plain = {app->frameNumber(), ok}; });
      s.complete("signIn", [&](bool ok) { one = {app->frameNumber(), ok}; });
      s.complete("leaderboardLoad", [&](bool ok) { three = {app->frameNumber(), ok}; });
    };
    eng::Standins* standins = nullptr;
    if (from == From::InputBeforeStandins) {
      app->addStepHook(eng::FrameStep::Input, [&] { ask(*standins); });
    }
    standins = &app->service<eng::Standins>();
    if (from == From::InputAfterStandins) {
      app->addStepHook(eng::FrameStep::Input, [&] { ask(*standins); });
    }
    if (from == From::Listener) {
      app->addFrameListener([&](const eng::FrameEvent&) { ask(*standins); });
    }
    if (from == From::BetweenFrames) {
      app->stepFrames(2);
      ask(*standins);
    }
    app->stepFrames(10);
    ASSERT_GE(plain.frame, 2);
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(one.frame, plain.frame + 1);
    EXPECT_EQ(three.frame, plain.frame + 3);
  }
}

TEST(Standins, UnreadableFileMeansEverythingSucceeds) {
  for (const char* text :
       {"{not json", "[1,2]", R"({"signIn": "fail"})", R"({"signIn": {"delayFrames": -5}})"}) {
    PlatformApp app(text);
    auto& s = app->service<eng::Standins>();
    EXPECT_FALSE(s.outcome("signIn").fail) << text;
    EXPECT_EQ(s.outcome("signIn").delayFrames, 0) << text;
  }
}

TEST(Standins, SafeFileNames) {
  for (const char* ok : {"zunoPro.dat", "shopPro.dat", "a-b_c.1"})
    EXPECT_TRUE(eng::isSafeFileName(ok));
  for (const char* bad : {"", ".", "..", ".hidden", "../x", "a/b", "a\\b", "a b", "x\n"}) {
    EXPECT_FALSE(eng::isSafeFileName(bad)) << bad;
  }
  EXPECT_FALSE(eng::isSafeFileName(std::string(200, 'a')));
}

}  // namespace
