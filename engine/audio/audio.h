// Audio: the per-app sound service (app.service<eng::Audio>()) over SDL_mixer. Short sounds and
// streams are both decoded chunks played on 32 channels of their own, because the game plays
// three music streams at once and SDL_mixer has a single music stream. A decoded sound holds its
// samples in the mixer's format and nothing more. Channels are numbered 1 to 32; 0 means "any
// free channel" when asked for and "none" when given back.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/listener_list.h"

namespace eng {

class App;
struct SoundData;

// A loaded sound. An empty handle (missing file, no mixer) plays nothing.
class Sound {
 public:
  Sound() = default;
  bool empty() const { return !data_; }
  explicit operator bool() const { return !empty(); }
  // The asset path it was loaded from.
  const std::string& path() const;
  // Length of one play in milliseconds; 0 for an empty handle.
  double durationMs() const;

 private:
  friend class Audio;
  explicit Sound(std::shared_ptr<SoundData> d) : data_(std::move(d)) {}
  std::shared_ptr<SoundData> data_;
};

// What a finished channel reports: completed is false when stop() ended it.
struct AudioCompletion {
  int channel = 0;
  Sound sound;
  bool completed = true;
};

struct PlayOptions {
  int channel = 0;   // 1..32, or 0 for the first free one
  int loops = 0;     // extra plays after the first; -1 repeats until stopped
  int fadeInMs = 0;  // 0 or less plays at full volume at once
  std::function<void(const AudioCompletion&)> onComplete = nullptr;
};

// How SDL's sound and the mixer on it were opened.
struct MixerDevice {
  bool open = false;    // false: not even the dummy driver opened
  bool silent = false;  // mixed into SDL's dummy driver, heard by no one
};

// Opens SDL's sound and the mixer: the dummy driver alone when `silentOnly`, else SDL's own
// choice of device (SDL_AUDIODRIVER steers it), falling back to the dummy driver when no device
// opens. What the sound libraries print while a device fails is kept off stderr; the game says
// at most one line. Audio opens and closes the mixer through this pair.
MixerDevice openMixerDevice(bool silentOnly);
void closeMixerDevice();

// Every sound file under the asset roots (".mp3", ".wav", ".ogg"), by the relative path the game
// names it with, each once (the first root that has it wins), in path order.
std::vector<std::string> soundAssetPaths();

class Audio {
 public:
  static constexpr int kChannels = 32;

  // Opens the mixer: SDL's dummy driver when headless; a machine whose sound device cannot be
  // opened falls back to the dummy driver too, so everything plays silently instead of failing.
  explicit Audio(App& app);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Loads a short sound or a stream by asset path; the format is found from the file's content.
  // A missing or unreadable file gives an empty handle and a warning. Loads of one file share it.
  Sound loadSound(const std::string& path);
  Sound loadStream(const std::string& path);

  // Decodes these sounds ahead of their loads, from the next frame on, a few milliseconds of
  // each frame's animations step, on the main thread: the splash's idle frames pay for what the
  // scene after it loads. A load of one decoded already takes it as it is; a load of one not
  // reached yet decodes that one at once. Paths loaded or asked for already are skipped, and a
  // path no root has is dropped without a word (its load warns). Sounds decoded ahead are held
  // until loaded.
  void decodeAhead(const std::vector<std::string>& paths);
  // How many of the sounds asked for ahead are not decoded yet.
  std::size_t aheadWaiting() const { return aheadQueue_.size(); }

  // Plays on the asked channel (stopping what it played, unreported) or on the first free one.
  // Gives the channel, or 0 when nothing plays (empty handle, no free channel, no mixer).
  // onComplete is called among the completions of the input step after the sound ends.
  int play(const Sound& sound, PlayOptions options = {});

  // Channel controls; a channel that plays nothing ignores them.
  void pause(int channel);
  void resume(int channel);
  // Starts the channel's sound again from its beginning, keeping its loops and listener and its
  // pause; the end of the interrupted play is not reported.
  void rewind(int channel);
  // Ends the channel; its listener hears completed = false in the next input step.
  void stop(int channel);
  bool isPlaying(int channel) const;  // paused channels are still playing
  bool isPaused(int channel) const;

  // Volume 0..1 of one channel, or of every channel with 0.
  void setVolume(double volume, int channel = 0);
  double volume(int channel = 0) const;

  // True when sounds are mixed into SDL's dummy driver (headless, or no sound device).
  bool isSilent() const { return silent_; }
  // False when not even the dummy driver opened: every handle is empty.
  bool isOpen() const { return open_; }

 private:
  struct Channel {
    Sound sound;
    int loops = 0;
    std::function<void(const AudioCompletion&)> onComplete;
    bool busy = false;
    bool paused = false;
    double dueMs = 0;        // headless: frame-clock time of the end; < 0 never ends
    double remainingMs = 0;  // headless: what was left when paused
    std::uint64_t play = 0;  // headless: names the end posted for the current play
  };

  Sound load(const std::string& path);
  // Reads a file through the mixer into a sound of its own; null (with a warning) when it
  // cannot be read.
  std::shared_ptr<SoundData> decode(const std::string& path,
                                    const std::filesystem::path& file) const;
  // A loaded sound still held by someone, or one decoded ahead; null when neither.
  std::shared_ptr<SoundData> known(const std::string& path) const;
  // The animations step's share of decoding ahead.
  void decodeSomeAhead();
  bool valid(int channel) const { return channel >= 1 && channel <= kChannels; }
  void startOn(int channel, bool fade, int fadeMs);
  // Ends the channel's play. Found among the completions (the end on the frame clock, the
  // mixer's report), its listener hears it there and then; asked by a call (stop), it is
  // posted for the next frame.
  void finish(int channel, bool completed, bool amongCompletions = false);
  // On the frame clock: posts the end of the channel's current play for its due time.
  void postEnd(int channel);
  void endOnClock(int channel, std::uint64_t play);
  // The mixer reported the channel finished (posted from the audio thread).
  void onChannelEnded(int channel);
  friend void onMixerChannelFinished(int mixChannel);
  double totalMs(const Channel& c) const;

  App& app_;
  bool open_ = false;
  bool silent_ = false;
  bool frameClock_ = false;  // completions follow the frame clock instead of the mixer
  std::uint64_t plays_ = 0;
  Channel channels_[kChannels + 1];
  double volume_ = 1;
  std::vector<std::weak_ptr<SoundData>> loaded_;
  std::deque<std::string> aheadQueue_;
  std::vector<std::shared_ptr<SoundData>> ahead_;  // decoded ahead, not loaded yet
  ListenerId aheadHook_ = 0;
  std::int64_t aheadAskedInFrame_ = 0;
};

}  // namespace eng
