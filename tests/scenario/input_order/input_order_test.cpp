// The input step's one order: touches, keys, system events, then completions (stand-in
// replies, sound ends, anything posted), whichever of the services was made first.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/app/assets.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/standins.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::HeadlessApp;
using testing_support::TempDir;

struct Heard {
  std::string what;
  std::int64_t frame;
};

TEST(InputStep, TouchesKeysSystemEventsThenCompletionsWhateverOrderTheServicesWereMade) {
  TempDir assets;
  const auto savedRoots = eng::assetRoots();
  std::filesystem::create_directories(assets.path() / "sounds");
  testing_support::writeTestWav(assets.path() / "sounds" / "blip.wav", 120);
  eng::setAssetRoots({assets.path()});

  for (bool inputFirst : {false, true}) {
    SCOPED_TRACE(inputFirst ? "input made first" : "stand-ins and audio made first");
    HeadlessApp h;
    std::filesystem::create_directories(h->platformDir());
    std::ofstream(h->platformDir() / "standins.json") << R"({"signIn": {"delayFrames": 3}})";
    eng::Input* input = inputFirst ? &h->service<eng::Input>() : nullptr;
    eng::Standins& standins = h->service<eng::Standins>();
    eng::Audio& audio = h->service<eng::Audio>();
    if (!input) input = &h->service<eng::Input>();

    std::vector<Heard> heard;
    auto note = [&](const std::string& what) { heard.push_back({what, h->frameNumber()}); };
    input->addTouchListener([&](const eng::TouchEvent&) {
      note("touch");
      return true;
    });
    input->addKeyListener([&](const eng::KeyEvent&) {
      note("key");
      return true;
    });
    h->addSystemListener([&](const eng::SystemEvent& e) {
      if (e.type == eng::SystemEventType::ApplicationSuspend) note("system");
    });

    h->step();  // frame 0
    // Asked between frames 0 and 1: the reply is due in frame 1 + 3, and the 120 ms sound
    // started at 0 ms ends on the frame clock in frame 4 too (frame 3 starts at 100 ms).
    standins.complete("signIn", [&](bool) { note("signIn"); });
    eng::Sound blip = audio.loadSound("sounds/blip.wav");
    ASSERT_FALSE(blip.empty());
    audio.play(blip, {.onComplete = [&](const eng::AudioCompletion&) { note("sound"); }});
    h->stepFrames(3);  // frames 1 to 3
    EXPECT_TRUE(heard.empty());

    // Frame 4's input: queued the other way round from the order they must be heard in.
    h->post([&] { note("posted"); });
    h->postSystemEvent(eng::SystemEventType::ApplicationSuspend);
    input->queueKey("back", eng::KeyPhase::Down);
    input->queueTouch(eng::TouchPhase::Began, 50, 240, 160);
    h->step();

    std::vector<std::string> order;
    for (const Heard& e : heard) {
      order.push_back(e.what);
      EXPECT_EQ(e.frame, 4) << e.what;
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"touch", "key", "system", "signIn", "sound", "posted"}));
  }
  eng::setAssetRoots(savedRoots);
}

}  // namespace
