// Everything the runner plays: the sound of each event, the skin voices, the two ultra-mode
// sounds and the three music tracks with their one active track. Every play goes through the
// hub's playSound, which plays nothing and gives no channel while sounds are off.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "runner/run_context.h"

namespace game {

// Where the runner's sounds go: the app's mixer for loading and channel controls, the hub for
// plays and the sound switch. Tests give their own.
class SoundOut {
 public:
  virtual ~SoundOut() = default;
  virtual eng::Sound loadSound(const std::string& path) = 0;
  virtual eng::Sound loadStream(const std::string& path) = 0;
  // The hub's playSound: the channel, 0 when nothing plays (sounds off).
  virtual int play(const eng::Sound& sound, const eng::PlayOptions& options) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void rewind(int channel) = 0;
  virtual void stop(int channel) = 0;
  virtual bool isMute() = 0;
};

// The app's mixer and the hub's playSound and switch.
std::unique_ptr<SoundOut> hubSoundOut(eng::Audio& audio);

// The events with a fixed sound, loaded once with the scene.
enum class RunSound {
  Coin,          // a coin, a letter or a fireball picked up
  KickBad,       // a ground kick rated early or late
  KickPerfect,   // any other kick outside ultra mode
  Challenge,     // a challenge completed in the run
  CoinsGoal,     // a goal pays its coins; outerRefreshCoins
  TrophieGoal,   // outerTrophieReward
  Flip,          // a flip
  CoachLookout,  // the referee comes up from behind
  ConeHit,       // the cone or the flying obstacle ends the run
  BucketHit,     // the barrel ends the run
  GameOver,      // a kid touches the ball (150 ms after the contact)
  Count
};

// The file of an event's sound.
const char* soundFile(RunSound sound);
// A skin's voice prefix ("Kolani" for Kolani...); none for skins without voices.
std::optional<std::string> voicePrefix(const std::string& skin);

class RunAudio {
 public:
  RunAudio(SoundOut& out, RangeDraw draw);

  // The scene's creation: every event's sound is loaded, and the three tracks start looping
  // with a 5000 ms fade-in and are paused at once. With sounds off no track gets a channel,
  // and there is no music for the rest of the launch.
  void create();

  // ---- Events ----
  void play(RunSound sound);
  // Spree unit n (1 to 8) lit outside ultra mode.
  void playMultiplier(int unit);
  // The ball hits the ground at this downward speed (units per second): it fades in over
  // 400 less that speed ms, at once when that is not positive.
  void playGroundHit(double downwardSpeed);
  // The booster's kick sound for ultra mode; an empty file means "fireballKick.mp3".
  void setBoosterKickSound(const std::string& file);
  void playUltraKick();

  // ---- Voices ----
  // Show "will": the skin's jump and fall voices; a skin without voices, or whose files do not
  // load, keeps the ones loaded last ("Kid_Jump.mp3" and no fall voice until then).
  void loadSkinVoices(const std::string& skin);
  void playJumpVoice();
  void playFallVoice();
  // Show "did": one of the skin's two starter voices, drawn 1 to 2.
  void playStarterVoice(const std::string& skin);

  // ---- Music ----
  // A run start or an accepted continue: a track drawn 1 to 3 is rewound, resumed and made
  // active when it has a channel and sounds are on; otherwise the active track stays paused.
  void pickMusic();
  // A pause, the start of ultra mode while sounds are on, the end of a run.
  void pauseMusic();
  // A resume, the end of ultra mode: the active track goes on where it stopped, sounds on.
  void resumeMusic();

  // ---- Ultra mode ----
  // The fire sound, then the combo and crowd sounds, whose channels are held.
  void startUltraSounds();
  // Ultra mode's end: the two play on to their end, no longer held.
  void forgetUltraSounds();
  // A pause: the two are silenced for good and forgotten, so they never come back.
  void silenceUltraSounds();
  // The end of a run: the combo sound is silenced and forgotten.
  void silenceComboSound();

  // ---- For the tests ----
  int musicChannel(int track) const { return music_[track - 1]; }
  int activeMusic() const { return activeMusicHdl_; }
  int ultraMusic() const { return ultraMusicHdl_; }
  int ultraMusic4() const { return ultraMusicHdl4_; }
  const eng::Sound& jumpVoice() const { return jump_; }
  const eng::Sound& fallVoice() const { return fall_; }

 private:
  // Plays a sound whose channel is held in `slot` until it ends.
  void playHeld(const eng::Sound& sound, int& slot);
  void silence(int& slot);

  SoundOut& out_;
  RangeDraw draw_;
  std::array<eng::Sound, static_cast<int>(RunSound::Count)> sounds_;
  std::array<eng::Sound, 8> multipliers_;
  eng::Sound groundHit_, spreeFire_, combo_, crowd_, boosterKick_;
  eng::Sound jump_, fall_;
  std::array<int, 3> music_{};
  int activeMusicHdl_ = 0;
  int ultraMusicHdl_ = 0;   // the combo sound
  int ultraMusicHdl4_ = 0;  // the crowd sound
  // Completions of held channels hold this weakly, so none reaches a gone scene.
  std::shared_ptr<RunAudio*> self_ = std::make_shared<RunAudio*>(this);
};

}  // namespace game
