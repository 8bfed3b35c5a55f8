/*
 * Loads the runner's sounds, plays them through SoundOut and remembers the channels it must
 * control later. create has to run first, because the play methods use the sounds it loads.
 * One-shot effects drop their channel, the music tracks keep theirs paused between uses, and the
 * two ultra sounds sit in slots that are zeroed when they end, are silenced or are forgotten.
 * Channel 0 stands for no channel, so it is tested before a pause, resume, rewind or stop.
 */
#include "runner/run_audio.h"

#include <algorithm>

#include "runner/runner_hub.h"

namespace game {
namespace {

constexpr int kMusicFadeInMs = 5000;
constexpr double kGroundFadeMs = 400;

// Plays and the mute test go to the hub, while loading and channel controls go straight to the
// mixer. It keeps only a reference, so the mixer has to outlive it.
class HubSoundOut : public SoundOut {
 public:
  explicit HubSoundOut(eng::Audio& audio) : audio_(audio) {}
  eng::Sound loadSound(const std::string& path) override { return audio_.loadSound(path); }
  eng::Sound loadStream(const std::string& path) override { return audio_.loadStream(path); }
  int play(const eng::Sound& sound, const eng::PlayOptions& options) override {
    return runner_hub::playSound(sound, options);
  }
  void pause(int channel) override { audio_.pause(channel); }
  void resume(int channel) override { audio_.resume(channel); }
  void rewind(int channel) override { audio_.rewind(channel); }
  void stop(int channel) override { audio_.stop(channel); }
  bool isMute() override { return runner_hub::isMute(); }

 private:
  eng::Audio& audio_;
};

}  // namespace

std::unique_ptr<SoundOut> hubSoundOut(eng::Audio& audio) {
  return std::make_unique<HubSoundOut>(audio);
}

const char* soundFile(RunSound sound) {
  switch (sound) {
    case RunSound::Coin:
      return "coin.mp3";
    case RunSound::KickBad:
      return "Ball_Kick_Bad.mp3";
    case RunSound::KickPerfect:
      return "Ball_Kick_Perfect.mp3";
    case RunSound::Challenge:
      return "sounds/challenge.mp3";
    case RunSound::CoinsGoal:
      return "CoinsGoal.mp3";
    case RunSound::TrophieGoal:
      return "TrophieGoal.mp3";
    case RunSound::Flip:
      return "sounds/FlipWhoosh.mp3";
    case RunSound::CoachLookout:
      return "sounds/players/CoachLookout01.mp3";
    case RunSound::ConeHit:
      return "trafficConeHit.mp3";
    case RunSound::BucketHit:
      return "Bucket Hit.mp3";
    case RunSound::GameOver:
      return "sounds/GameOverSFX.mp3";
    case RunSound::Count:
      break;
  }
  return "";
}

std::optional<std::string> voicePrefix(const std::string& skin) {
  static const char* const kVoiced[] = {"Kolani",  "Brantu", "Sorvano", "Dravik",
                                        "Quillan", "Zephro", "Yusko"};
  for (const char* voiced : kVoiced) {
    // The whole name must match, case included.
    if (skin == voiced) return std::string(voiced);
  }
  return std::nullopt;
}

RunAudio::RunAudio(SoundOut& out, RangeDraw draw) : out_(out), draw_(std::move(draw)) {}

void RunAudio::create() {
  // The enum value doubles as the array index, so Count has to stay last in RunSound.
  for (int i = 0; i < static_cast<int>(RunSound::Count); ++i) {
    sounds_[i] = out_.loadSound(soundFile(static_cast<RunSound>(i)));
  }
  for (int n = 1; n <= 8; ++n) {
    multipliers_[n - 1] = out_.loadSound("sounds/Multiplier0" + std::to_string(n) + ".mp3");
  }
  groundHit_ = out_.loadSound("sounds/BallHitGround.mp3");
  spreeFire_ = out_.loadSound("Comments/SpreeFireSFX.mp3");
  combo_ = out_.loadSound("sounds/combo1.mp3");
  crowd_ = out_.loadSound("sounds/CroudSpree.mp3");
  jump_ = out_.loadSound("Kid_Jump.mp3");
  setBoosterKickSound("");

  for (int t = 1; t <= 3; ++t) {
    const eng::Sound track = out_.loadStream("sounds/generic" + std::to_string(t) + ".mp3");
    // Music loops for good and is never stopped, so its channels are never handed on.
    const int channel = out_.play(track, {.loops = -1, .fadeInMs = kMusicFadeInMs});
    // A track that got no channel is stored as 0, which makes pickMusic skip it later.
    if (channel) out_.pause(channel);
    music_[t - 1] = channel;
  }
  activeMusicHdl_ = music_[0];
}

void RunAudio::play(RunSound sound) {
  out_.play(sounds_[static_cast<int>(sound)], {});
}

void RunAudio::playMultiplier(int unit) {
  if (unit < 1 || unit > 8) return;
  out_.play(multipliers_[unit - 1], {});
}

void RunAudio::playGroundHit(double downwardSpeed) {
  // A speed of 150 gives a 250 ms fade; 400 or more gives none.
  const double fade = kGroundFadeMs - downwardSpeed;
  out_.play(groundHit_, {.fadeInMs = fade > 0 ? static_cast<int>(fade) : 0});
}

void RunAudio::setBoosterKickSound(const std::string& file) {
  boosterKick_ = out_.loadSound(file.empty() ? "fireballKick.mp3" : file);
}

void RunAudio::playUltraKick() {
  out_.play(boosterKick_, {});
}

void RunAudio::loadSkinVoices(const std::string& skin) {
  const auto prefix = voicePrefix(skin);
  if (!prefix) return;
  // Each voice is replaced on its own, so a skin with only one loadable file changes that voice
  // and leaves the other as it was.
  if (eng::Sound jump = out_.loadSound("sounds/players/" + *prefix + "Jump01.mp3")) jump_ = jump;
  if (eng::Sound fall = out_.loadSound("sounds/players/" + *prefix + "Fall01.mp3")) fall_ = fall;
}

void RunAudio::playJumpVoice() {
  out_.play(jump_, {});
}

void RunAudio::playFallVoice() {
  // Unlike the jump voice, this one has no default from create, so it may still be empty.
  if (fall_) out_.play(fall_, {});
}

void RunAudio::playStarterVoice(const std::string& skin) {
  const auto prefix = voicePrefix(skin);
  if (!prefix) return;
  const auto n = draw_ ? draw_(1, 2) : 1;
  out_.play(out_.loadSound("sounds/players/" + *prefix + "Starter0" + std::to_string(n) + ".mp3"),
            {});
}

void RunAudio::pickMusic() {
  const auto track = draw_ ? draw_(1, 3) : 1;
  // The clamp keeps the index within the array whatever the draw returns: 0 becomes track 1, and 3
  // reads index 2.
  const int channel = music_[std::clamp<int>(static_cast<int>(track), 1, 3) - 1];
  if (!channel || out_.isMute()) return;
  // The rewind makes the track start from its beginning instead of where it was paused. The
  // previously active track is not paused here, so it has to be paused already or two tracks would
  // sound together.
  out_.rewind(channel);
  out_.resume(channel);
  activeMusicHdl_ = channel;
}

void RunAudio::pauseMusic() {
  if (activeMusicHdl_) out_.pause(activeMusicHdl_);
}

void RunAudio::resumeMusic() {
  // The mute test is needed here because resume bypasses the hub's playSound, which is what keeps
  // new plays silent.
  if (activeMusicHdl_ && !out_.isMute()) out_.resume(activeMusicHdl_);
}

void RunAudio::playHeld(const eng::Sound& sound, int& slot) {
  // The callback holds a raw pointer into this object. Once the object is gone the weak pointer no
  // longer locks, and the callback returns before touching that pointer.
  std::weak_ptr<RunAudio*> self = self_;
  int* held = &slot;
  slot = out_.play(sound, {.onComplete = [self, held](const eng::AudioCompletion& done) {
                     // The completion comes before anything else can take the channel,
                     // so the slot still names this play when it matches.
                     // A stop's report comes a frame late: the runner forgot that
                     // channel at the stop, and it may already hold a newer play.
                     if (!self.lock() || !done.completed) return;
                     // If the slot holds 7, the end of channel 7 clears it; if it has moved on to
                     // 9, or is already 0, it is left alone.
                     if (*held == done.channel) *held = 0;
                   }});
}

void RunAudio::silence(int& slot) {
  // Paused for good is stopped: the channel goes back to the mixer instead of standing paused.
  if (slot) out_.stop(slot);
  // Zeroing at once makes a second call harmless and keeps the slot from naming a channel that may
  // be handed to another sound.
  slot = 0;
}

void RunAudio::startUltraSounds() {
  out_.play(spreeFire_, {});
  // Separate slots let silenceComboSound stop the combo while the crowd plays on.
  playHeld(combo_, ultraMusicHdl_);
  playHeld(crowd_, ultraMusicHdl4_);
}

void RunAudio::forgetUltraSounds() {
  // Only the numbers are dropped; nothing is stopped, and a later pause can no longer reach these
  // sounds.
  ultraMusicHdl_ = 0;
  ultraMusicHdl4_ = 0;
}

void RunAudio::silenceUltraSounds() {
  silence(ultraMusicHdl_);
  silence(ultraMusicHdl4_);
}

void RunAudio::silenceComboSound() {
  silence(ultraMusicHdl_);
}

}  // namespace game
