#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "tests/support/test_app.h"

using testing_support::HeadlessApp;
using testing_support::TempDir;

namespace {

void writeWav(const std::filesystem::path& file, int ms) {
  testing_support::writeTestWav(file, ms);
}

// A headless app whose asset root holds a 500 ms sound named like an MP3 (its content is WAV)
// and a 200 ms one.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = eng::assetRoots();
    std::filesystem::create_directories(assets_.path() / "sounds");
    writeWav(assets_.path() / "sounds" / "half.mp3", 500);
    writeWav(assets_.path() / "sounds" / "short.wav", 200);
    eng::setAssetRoots({assets_.path()});
  }
  void TearDown() override { eng::setAssetRoots(saved_); }

  // Runs frames until the condition holds; gives how many it took (-1 after `limit`).
  int framesUntil(const std::function<bool()>& done, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      h->step();
      if (done()) return i;
    }
    return -1;
  }

  TempDir assets_;
  std::vector<std::filesystem::path> saved_;
  HeadlessApp h;
  eng::Audio& audio = h->service<eng::Audio>();
};

TEST_F(AudioTest, ASoundCompletesOnTheFrameClockInTheInputStep) {
  ASSERT_TRUE(audio.isOpen());
  EXPECT_TRUE(audio.isSilent());
  eng::Sound s = audio.loadSound("sounds/half.mp3");
  ASSERT_FALSE(s.empty());
  EXPECT_NEAR(s.durationMs(), 500, 0.1);

  std::vector<std::string> log;
  h->addStepHook(eng::FrameStep::Timers, [&] { log.push_back("timers"); });
  std::vector<eng::AudioCompletion> done;
  h->step();
  int ch = audio.play(s, {.onComplete = [&](const eng::AudioCompletion& c) {
                        done.push_back(c);
                        log.push_back("complete");
                      }});
  ASSERT_GE(ch, 1);
  ASSERT_LE(ch, eng::Audio::kChannels);
  EXPECT_TRUE(audio.isPlaying(ch));
  int frames = framesUntil([&] { return !done.empty(); });
  EXPECT_EQ(frames, 15);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].channel, ch);
  EXPECT_TRUE(done[0].completed);
  EXPECT_EQ(done[0].sound.path(), "sounds/half.mp3");
  EXPECT_FALSE(audio.isPlaying(ch));
  // Delivered in the input step, before the frame's timers.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "complete");
  EXPECT_EQ(log.back(), "timers");
}

TEST_F(AudioTest, PauseResumeAndRewindMoveTheEnd) {
  eng::Sound s = audio.loadStream("sounds/half.mp3");
  int completions = 0;
  h->step();  // sounds started during a frame end a whole number of frames later
  int ch = audio.play(s, {.onComplete = [&](const eng::AudioCompletion&) { ++completions; }});

  h->stepFrames(5);
  audio.pause(ch);
  EXPECT_TRUE(audio.isPaused(ch));
  h->stepFrames(30);
  EXPECT_EQ(completions, 0);
  audio.resume(ch);
  EXPECT_EQ(framesUntil([&] { return completions > 0; }), 10);

  ch = audio.play(s, {.onComplete = [&](const eng::AudioCompletion&) { ++completions; }});
  h->stepFrames(10);
  audio.rewind(ch);  // starts over: the interrupted play reports nothing
  EXPECT_EQ(framesUntil([&] { return completions > 1; }), 15);
  h->stepFrames(20);
  EXPECT_EQ(completions, 2);

  // A paused channel stays paused when rewound.
  ch = audio.play(s, {});
  audio.pause(ch);
  audio.rewind(ch);
  EXPECT_TRUE(audio.isPaused(ch));
}

TEST_F(AudioTest, LoopsStopsAndChannels) {
  eng::Sound half = audio.loadSound("sounds/half.mp3");
  eng::Sound shortSound = audio.loadSound("sounds/short.wav");
  std::vector<eng::AudioCompletion> done;
  auto record = [&](const eng::AudioCompletion& c) { done.push_back(c); };
  h->step();

  int twice = audio.play(half, {.loops = 1, .onComplete = record});
  int endless = audio.play(shortSound, {.loops = -1, .fadeInMs = 300, .onComplete = record});
  int chosen = audio.play(shortSound, {.channel = 7, .fadeInMs = 0, .onComplete = record});
  EXPECT_NE(twice, endless);
  EXPECT_EQ(chosen, 7);

  EXPECT_EQ(framesUntil([&] { return !done.empty(); }), 6);  // 200 ms: 6 frames
  EXPECT_EQ(done[0].channel, 7);
  EXPECT_EQ(framesUntil([&] { return done.size() > 1; }), 24);  // 1000 ms in all
  EXPECT_EQ(done[1].channel, twice);

  h->stepFrames(60);
  EXPECT_EQ(done.size(), 2u);
  EXPECT_TRUE(audio.isPlaying(endless));
  audio.stop(endless);
  EXPECT_FALSE(audio.isPlaying(endless));
  EXPECT_EQ(done.size(), 2u);  // never inside the call
  h->step();
  ASSERT_EQ(done.size(), 3u);
  EXPECT_FALSE(done[2].completed);

  // Controls on idle or impossible channels do nothing.
  for (int ch : {0, -1, 33, endless}) {
    audio.pause(ch);
    audio.resume(ch);
    audio.rewind(ch);
    audio.stop(ch);
  }
  EXPECT_EQ(audio.play(half, {.channel = 40}), 0);
}

TEST_F(AudioTest, MissingFilesGiveEmptyHandlesThatPlayNothing) {
  eng::Sound missing = audio.loadSound("sounds/none.mp3");
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(audio.play(missing), 0);
  EXPECT_TRUE(audio.loadSound("../outside.wav").empty());
  EXPECT_EQ(missing.durationMs(), 0);
  eng::clearMissingAssets();

  // Loads of one file share their data.
  EXPECT_EQ(audio.loadSound("sounds/short.wav").path(),
            audio.loadStream("sounds/short.wav").path());
}

TEST_F(AudioTest, VolumePerChannelAndForAll) {
  audio.setVolume(0.5);
  EXPECT_DOUBLE_EQ(audio.volume(), 0.5);
  audio.setVolume(0.25, 3);
  EXPECT_NEAR(audio.volume(3), 0.25, 0.01);
  audio.setVolume(7, 3);
  EXPECT_DOUBLE_EQ(audio.volume(3), 1.0);
}

// The sound files of every root, each path once, and sounds decoded ahead of their loads: from
// the frame after the asking one, taken ready by their loads (even once the file has gone),
// while one loaded before its turn is decoded then and leaves the queue, and a path no root has
// is dropped without a warning.
TEST_F(AudioTest, SoundsDecodedAheadAreTakenReadyByTheirLoads) {
  TempDir second;
  std::filesystem::create_directories(second.path() / "sounds");
  writeWav(second.path() / "sounds" / "short.wav", 300);  // the first root's wins
  writeWav(second.path() / "coin.mp3", 100);
  std::ofstream(second.path() / "sounds" / "cover.png") << "not a sound";
  eng::setAssetRoots({assets_.path(), second.path()});
  EXPECT_EQ(eng::soundAssetPaths(),
            (std::vector<std::string>{"coin.mp3", "sounds/half.mp3", "sounds/short.wav"}));

  eng::clearMissingAssets();
  audio.decodeAhead({"sounds/half.mp3", "sounds/none.mp3", "sounds/short.wav", "sounds/half.mp3"});
  EXPECT_EQ(audio.aheadWaiting(), 3u);
  h->step();
  EXPECT_EQ(audio.aheadWaiting(), 3u);
  eng::Sound shortSound = audio.loadSound("sounds/short.wav");
  EXPECT_NEAR(shortSound.durationMs(), 200, 0.1);
  EXPECT_EQ(audio.aheadWaiting(), 2u);
  EXPECT_GT(framesUntil([&] { return audio.aheadWaiting() == 0; }), 0);
  EXPECT_TRUE(eng::missingAssets().empty());

  std::filesystem::remove(assets_.path() / "sounds" / "half.mp3");
  eng::Sound half = audio.loadStream("sounds/half.mp3");
  ASSERT_FALSE(half.empty());
  EXPECT_NEAR(half.durationMs(), 500, 0.1);
  std::vector<eng::AudioCompletion> done;
  ASSERT_GT(audio.play(half, {.onComplete = [&](const auto& c) { done.push_back(c); }}), 0);
  EXPECT_GT(framesUntil([&] { return !done.empty(); }), 0);
  EXPECT_TRUE(done.front().completed);
  // Asked again once loaded: nothing waits.
  audio.decodeAhead({"sounds/half.mp3", "sounds/short.wav"});
  EXPECT_EQ(audio.aheadWaiting(), 0u);
}

}  // namespace
