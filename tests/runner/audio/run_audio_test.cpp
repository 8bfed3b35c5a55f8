// The runner's audio rules over a recording sound output: the three music tracks and the
// active one with a scripted draw, mute at a pause, the sound table, the skin voices and the
// two held ultra-mode channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "runner/run_audio.h"
#include "tests/support/test_app.h"

namespace {

using game::RunAudio;
using game::RunSound;

// Loads through the app's mixer (so handles carry their paths) and notes everything else.
class RecordingOut : public game::SoundOut {
 public:
  // The mixer is held by reference, so it has to outlive this output; AudioFixture gets that by
  // declaring its app first.
  explicit RecordingOut(eng::Audio& audio) : audio_(audio) {}

  // One accepted play. The options are kept whole, callback included, so a test can fire
  // onComplete long after the call returned.
  struct Play {
    std::string path;
    eng::PlayOptions options;
    int channel = 0;
  };
  std::vector<Play> plays;
  std::vector<std::string> controls;  // "pause 3", "rewind 2", ...
  bool mute = false;
  // Numbering starts at 1 because 0 is the answer for a play that was refused.
  int nextChannel = 1;
  // Channels the mixer would hand out next, before counting on.
  std::deque<int> reuse;

  eng::Sound loadSound(const std::string& path) override { return audio_.loadSound(path); }
  eng::Sound loadStream(const std::string& path) override { return audio_.loadStream(path); }
  // Refuses muted output and empty sounds with 0 and records nothing, so a test reads "no sound"
  // as an empty plays list.
  int play(const eng::Sound& sound, const eng::PlayOptions& options) override {
    if (mute || sound.empty()) return 0;
    // The counter moves on even when a channel from reuse replaces the number, so later numbers
    // skip. With the counter at 7 and one reused channel, the next ordinary play gets 8.
    int channel = nextChannel++;
    if (!reuse.empty()) {
      channel = reuse.front();
      reuse.pop_front();
    }
    plays.push_back({sound.path(), options, channel});
    return channel;
  }
  void pause(int c) override { controls.push_back("pause " + std::to_string(c)); }
  void resume(int c) override { controls.push_back("resume " + std::to_string(c)); }
  void rewind(int c) override { controls.push_back("rewind " + std::to_string(c)); }
  void stop(int c) override { controls.push_back("stop " + std::to_string(c)); }
  bool isMute() override { return mute; }

  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const Play& p : plays) out.push_back(p.path);
    return out;
  }
  // Ends a play as the mixer reports it in the input step.
  void complete(const std::string& path, bool completed = true) {
    // Fires the callback of every recorded play of this path, and the plays stay recorded, so a
    // second call reports them again. A callback must not start a play: push_back could move the
    // vector under this loop.
    for (const Play& p : plays) {
      if (p.path == path && p.options.onComplete) {
        p.options.onComplete({.channel = p.channel, .completed = completed});
      }
    }
  }

 private:
  eng::Audio& audio_;
};

// Member order matters here: audio refers to out, out refers to the app's mixer, and the draw
// lambda reads draws, so they are built in that order and destroyed in reverse.
struct AudioFixture {
  testing_support::HeadlessApp app;
  RecordingOut out{app->service<eng::Audio>()};
  std::deque<std::int64_t> draws;
  // The scripted draw takes the front of draws and clamps it into the asked range. With the script
  // used up it returns lo, so an unscripted pick stays predictable.
  RunAudio audio{out, [this](std::int64_t lo, std::int64_t hi) {
                   std::int64_t d = lo;
                   if (!draws.empty()) {
                     d = draws.front();
                     draws.pop_front();
                   }
                   return std::clamp(d, lo, hi);
                 }};
};

TEST(RunAudioMusic, TracksStartLoopingWithAFadeAndPausedTheFirstActive) {
  AudioFixture f;
  f.audio.create();
  ASSERT_EQ(f.out.plays.size(), 3u);
  // The counter is fresh, so track t sits on channel t; the plays list counts from 0, hence t - 1.
  for (int t = 1; t <= 3; ++t) {
    const auto& play = f.out.plays[t - 1];
    EXPECT_EQ(play.path, "sounds/generic" + std::to_string(t) + ".mp3");
    EXPECT_EQ(play.options.loops, -1);
    EXPECT_EQ(play.options.fadeInMs, 5000);
    EXPECT_EQ(f.audio.musicChannel(t), t);
  }
  EXPECT_EQ(f.out.controls, (std::vector<std::string>{"pause 1", "pause 2", "pause 3"}));
  EXPECT_EQ(f.audio.activeMusic(), 1);
}

TEST(RunAudioMusic, ARunStartRewindsAndResumesThePickedTrack) {
  AudioFixture f;
  f.audio.create();
  // Drops the three pauses that create() recorded, so that the list below holds what pickMusic
  // did.
  f.out.controls.clear();
  f.draws = {3};
  f.audio.pickMusic();
  EXPECT_EQ(f.audio.activeMusic(), 3);
  EXPECT_EQ(f.out.controls, (std::vector<std::string>{"rewind 3", "resume 3"}));

  // Muted at a pause: the countdown's resume brings no music back.
  f.audio.pauseMusic();
  f.out.mute = true;
  // Cleared after pauseMusic, so whatever the pause itself recorded does not count against the
  // muted resume.
  f.out.controls.clear();
  f.audio.resumeMusic();
  EXPECT_TRUE(f.out.controls.empty());
  // A run started while muted keeps the earlier track, paused.
  f.draws = {2};
  // The draw offers track 2, yet the active track must stay 3: under mute the pick changes
  // nothing.
  f.audio.pickMusic();
  EXPECT_EQ(f.audio.activeMusic(), 3);
  EXPECT_TRUE(f.out.controls.empty());
  // Unmuted at a later pause: the track goes on where it stopped, not rewound.
  f.out.mute = false;
  f.audio.resumeMusic();
  EXPECT_EQ(f.out.controls, std::vector<std::string>{"resume 3"});
}

TEST(RunAudioMusic, SoundsOffAtCreationMeanNoMusicAllLaunch) {
  AudioFixture f;
  // Muted during create(), the output answers 0 for the tracks, so there is no channel to rewind
  // or resume later. Turning the sound back on does not start them, and activeMusic stays 0.
  f.out.mute = true;
  f.audio.create();
  f.out.mute = false;
  f.draws = {2};
  f.audio.pickMusic();
  f.audio.pauseMusic();
  f.audio.resumeMusic();
  EXPECT_EQ(f.audio.activeMusic(), 0);
  EXPECT_TRUE(f.out.controls.empty());
  EXPECT_TRUE(f.out.plays.empty());
}

TEST(RunAudioSounds, EveryEventPlaysItsFile) {
  AudioFixture f;
  f.audio.create();
  // create() has already played the three music tracks, which would spoil the counts below.
  f.out.plays.clear();
  const std::map<RunSound, std::string> table = {
      {RunSound::Coin, "coin.mp3"},
      {RunSound::KickBad, "Ball_Kick_Bad.mp3"},
      {RunSound::KickPerfect, "Ball_Kick_Perfect.mp3"},
      {RunSound::Challenge, "sounds/challenge.mp3"},
      {RunSound::CoinsGoal, "CoinsGoal.mp3"},
      {RunSound::TrophieGoal, "TrophieGoal.mp3"},
      {RunSound::Flip, "sounds/FlipWhoosh.mp3"},
      {RunSound::CoachLookout, "sounds/players/CoachLookout01.mp3"},
      {RunSound::ConeHit, "trafficConeHit.mp3"},
      {RunSound::BucketHit, "Bucket Hit.mp3"},
      {RunSound::GameOver, "sounds/GameOverSFX.mp3"},
  };
  for (const auto& [sound, file] : table) {
    f.out.plays.clear();
    f.audio.play(sound);
    ASSERT_EQ(f.out.plays.size(), 1u) << file;
    EXPECT_EQ(f.out.plays[0].path, file);
  }
  // The file name has a fixed 0 before the number, which suits the single digits 1 to 8 tested
  // here.
  for (int n = 1; n <= 8; ++n) {
    f.out.plays.clear();
    f.audio.playMultiplier(n);
    ASSERT_EQ(f.out.plays.size(), 1u);
    EXPECT_EQ(f.out.plays[0].path, "sounds/Multiplier0" + std::to_string(n) + ".mp3");
  }
  f.out.plays.clear();
  // The same call is made twice: first with the default kick sound, then after setBoosterKickSound
  // has replaced it.
  f.audio.playUltraKick();
  f.audio.setBoosterKickSound("sounds/players/CoachLookout01.mp3");
  f.audio.playUltraKick();
  EXPECT_EQ(f.out.paths(),
            (std::vector<std::string>{"fireballKick.mp3", "sounds/players/CoachLookout01.mp3"}));
}

TEST(RunAudioSounds, TheGroundHitFadesInOver400LessTheFallSpeed) {
  AudioFixture f;
  f.audio.create();
  // The fade is 400 less the speed and never below 0: 100 gives 300, 399 gives 1, and 650 gives 0
  // instead of -250.
  for (const auto& [speed, fade] :
       std::vector<std::pair<double, int>>{{100, 300}, {0, 400}, {399, 1}, {400, 0}, {650, 0}}) {
    f.out.plays.clear();
    f.audio.playGroundHit(speed);
    ASSERT_EQ(f.out.plays.size(), 1u);
    EXPECT_EQ(f.out.plays[0].path, "sounds/BallHitGround.mp3");
    EXPECT_EQ(f.out.plays[0].options.fadeInMs, fade) << speed;
  }
}

TEST(RunAudioVoices, ASkinWithoutVoicesKeepsTheLastOnes) {
  AudioFixture f;
  f.audio.create();
  EXPECT_EQ(f.audio.jumpVoice().path(), "Kid_Jump.mp3");
  EXPECT_TRUE(f.audio.fallVoice().empty());
  f.out.plays.clear();
  f.audio.playFallVoice();
  EXPECT_TRUE(f.out.plays.empty());  // no fall voice yet

  f.audio.loadSkinVoices("Dravik");
  // Turo has no voices, so loading it must leave Dravik's pair in place and not empty it.
  f.audio.loadSkinVoices("Turo");
  EXPECT_EQ(f.audio.jumpVoice().path(), "sounds/players/DravikJump01.mp3");
  EXPECT_EQ(f.audio.fallVoice().path(), "sounds/players/DravikFall01.mp3");

  // Picks the second starter line, which becomes the 02 in the file name.
  f.draws = {2};
  f.audio.playStarterVoice("Dravik");
  f.audio.playStarterVoice("Marosh");  // none
  EXPECT_EQ(f.out.paths(), std::vector<std::string>{"sounds/players/DravikStarter02.mp3"});
}

TEST(RunAudioVoices, AVoicelessSkinFirstLeavesTheKidsJump) {
  AudioFixture f;
  f.audio.create();
  f.audio.loadSkinVoices("Marosh");
  EXPECT_EQ(f.audio.jumpVoice().path(), "Kid_Jump.mp3");
  EXPECT_TRUE(f.audio.fallVoice().empty());
  // These skins give their own name as the file prefix. The two checked below give an empty
  // result, which is what makes loadSkinVoices keep the earlier voices.
  for (const char* skin : {"Kolani", "Brantu", "Sorvano", "Dravik", "Quillan", "Zephro", "Yusko"}) {
    EXPECT_EQ(game::voicePrefix(skin), skin);
  }
  EXPECT_FALSE(game::voicePrefix("Turo"));
  EXPECT_FALSE(game::voicePrefix("Marosh"));
}

TEST(RunAudioUltra, HeldChannelsAreForgottenWhenTheyEnd) {
  AudioFixture f;
  f.audio.create();
  f.out.plays.clear();
  f.audio.startUltraSounds();
  EXPECT_EQ(f.out.paths(),
            (std::vector<std::string>{"Comments/SpreeFireSFX.mp3", "sounds/combo1.mp3",
                                      "sounds/CroudSpree.mp3"}));
  // Music holds channels 1 to 3, so the three ultra sounds take 4, 5 and 6. The combo on 5 and the
  // crowd on 6 are held; the fire sound is not.
  const int combo = f.audio.ultraMusic();
  EXPECT_NE(combo, 0);
  EXPECT_NE(f.audio.ultraMusic4(), 0);
  // The combo sound ends; a kick sound takes its channel: a pause leaves the kick playing.
  f.out.complete("sounds/combo1.mp3");
  EXPECT_EQ(f.audio.ultraMusic(), 0);
  // Hands the finished combo's channel to the kick. Had the hold not been dropped, the silence
  // below would stop the kick.
  f.out.reuse = {combo};
  f.audio.play(RunSound::KickPerfect);
  f.out.controls.clear();
  f.audio.silenceUltraSounds();
  EXPECT_EQ(f.out.controls, std::vector<std::string>{"stop " + std::to_string(combo + 1)});
  EXPECT_EQ(f.audio.ultraMusic4(), 0);
}

TEST(RunAudioUltra, ALateReportOfAStopLeavesANewerPlayHeld) {
  AudioFixture f;
  f.audio.create();
  f.out.plays.clear();
  f.audio.startUltraSounds();
  const int combo = f.audio.ultraMusic();
  // Copied before the stop, as the first combo's own callback is needed after a second play has
  // taken its channel number.
  const auto stale = f.out.plays[1].options.onComplete;
  f.audio.silenceUltraSounds();
  // The next ultra mode takes the same channel before the stop's report arrives.
  f.out.reuse = {50, combo};
  f.audio.startUltraSounds();
  ASSERT_EQ(f.audio.ultraMusic(), combo);
  // The channel number matches the newer play, so the number alone cannot tell the two apart. The
  // report has to be tied to the play that it came from.
  stale({.channel = combo, .completed = false});
  EXPECT_EQ(f.audio.ultraMusic(), combo);
  // Ultra mode's end lets them play out; a pause then reaches neither.
  f.audio.forgetUltraSounds();
  f.out.controls.clear();
  f.audio.silenceUltraSounds();
  EXPECT_TRUE(f.out.controls.empty());
}

}  // namespace
