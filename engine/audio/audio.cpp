#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/app/quiet_stderr.h"

namespace eng {

struct SoundData {
  std::string path;
  std::vector<Uint8> samples;  // the chunk's samples, when it does not own them
  Mix_Chunk* chunk = nullptr;
  double ms = 0;
  ~SoundData() {
    // Freeing a chunk also halts any channel still mixing it; the samples go after it.
    if (chunk) Mix_FreeChunk(chunk);
  }
};

namespace {

// A frame's share of decoding ahead: the splash draws in well under a millisecond, so a few
// more keep its frames far inside their 33 ms.
constexpr double kAheadMsPerFrame = 4;

// The mixer's buffer in sample frames. A device plays 1024 (23 ms at 44.1 kHz) without gaps.
// The silent driver mixes into nothing, and its thread sleeps a buffer's length between mixes
// and twice that when the mixer closes, so a short buffer keeps leaving the game quick.
constexpr int kDeviceBufferSamples = 1024;
constexpr int kSilentBufferSamples = 128;

// Opens SDL's audio with the given driver (null: SDL's own choice) and the mixer on it.
bool openMixer(const char* driver) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  const int samples = driver ? kSilentBufferSamples : kDeviceBufferSamples;
  if (ok && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, samples) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ok = false;
  }
  // The hint is process-wide; it only had to steer this one opening.
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

}  // namespace

MixerDevice openMixerDevice(bool silentOnly) {
  if (!silentOnly) {
    bool opened = false;
    {
      // SDL's own choice of device; what the sound libraries say while it fails is theirs.
      QuietStderr quiet;
      opened = openMixer(nullptr);
    }
    if (opened) return {.open = true, .silent = false};
  }
  const std::string noDevice =
      silentOnly ? "" : "no sound device (" + std::string(Mix_GetError()) + ")";
  const bool opened = openMixer("dummy");
  if (!opened) {
    std::fprintf(stderr, "warning: audio: %s%sthe mixer cannot open (%s); no sounds\n",
                 noDevice.c_str(), silentOnly ? "" : " and ", Mix_GetError());
  } else if (!silentOnly) {
    std::fprintf(stderr, "warning: audio: %s; playing silently\n", noDevice.c_str());
  }
  return {.open = opened, .silent = true};
}

void closeMixerDevice() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::vector<std::string> soundAssetPaths() {
  std::set<std::string> found;
  for (const auto& root : assetRoots()) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext != ".mp3" && ext != ".wav" && ext != ".ogg") continue;
      if (!it->is_regular_file(ec)) continue;
      found.insert(it->path().lexically_relative(root).generic_string());
    }
  }
  return {found.begin(), found.end()};
}

// SDL_mixer calls this on its audio thread (or inside a halt); all it may do is post the end
// for the next input step. The app and its audio outlive the callback: the audio takes it off
// the mixer before it goes.
void onMixerChannelFinished(int mixChannel) {
  if (App* app = App::get()) {
    app->postFromAnyThread([ch = mixChannel + 1] {
      if (App* a = App::get()) {
        if (Audio* audio = a->findService<Audio>()) audio->onChannelEnded(ch);
      }
    });
  }
}

const std::string& Sound::path() const {
  static const std::string none;
  return data_ ? data_->path : none;
}

double Sound::durationMs() const {
  return data_ ? data_->ms : 0;
}

Audio::Audio(App& app) : app_(app) {
  const MixerDevice device = openMixerDevice(app_.isHeadless());
  open_ = device.open;
  silent_ = device.silent;
  if (!open_) return;
  // The dummy driver mixes in real time, which a headless run outpaces; there the frame clock
  // decides when a sound ends, from the sound's length.
  frameClock_ = silent_;
  Mix_AllocateChannels(kChannels);
  // On the frame clock the dummy driver's own ends mean nothing.
  if (!frameClock_) Mix_ChannelFinished(&onMixerChannelFinished);
}

Audio::~Audio() {
  if (aheadHook_) app_.removeStepHook(aheadHook_);
  if (!open_) return;
  Mix_ChannelFinished(nullptr);
  Mix_HaltChannel(-1);
  for (auto& c : channels_) c = Channel{};
  ahead_.clear();
  closeMixerDevice();
}

std::shared_ptr<SoundData> Audio::decode(const std::string& path,
                                         const std::filesystem::path& file) const {
  // Mix_LoadWAV_RW tells the format from the data (RIFF, Ogg, MP3...), not from the name.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file.string().c_str(), "rb"), 1);
  if (!chunk) {
    std::fprintf(stderr, "warning: audio: cannot read %s: %s\n", path.c_str(), Mix_GetError());
    return nullptr;
  }
  auto d = std::make_shared<SoundData>();
  d->path = path;
  // The mixer converts into a buffer sized for every step of the conversion (several times
  // the result, for a rate change) and keeps it whole; the sound keeps only its samples.
  if (chunk->alen > 0) {
    d->samples.assign(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    chunk = Mix_QuickLoad_RAW(d->samples.data(), static_cast<Uint32>(d->samples.size()));
    if (!chunk) {
      std::fprintf(stderr, "warning: audio: cannot hold %s: %s\n", path.c_str(), Mix_GetError());
      return nullptr;
    }
  }
  d->chunk = chunk;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
    double bytesPerSecond = double(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    d->ms = chunk->alen / bytesPerSecond * 1000.0;
  }
  return d;
}

std::shared_ptr<SoundData> Audio::known(const std::string& path) const {
  for (const auto& w : loaded_) {
    if (auto d = w.lock(); d && d->path == path) return d;
  }
  for (const auto& d : ahead_) {
    if (d->path == path) return d;
  }
  return nullptr;
}

Sound Audio::load(const std::string& path) {
  if (!open_) return {};
  std::erase_if(loaded_, [](const auto& w) { return w.expired(); });
  if (auto d = known(path)) {
    // One decoded ahead is the loader's from now on, held as long as its handles are.
    if (std::erase(ahead_, d) > 0) loaded_.push_back(d);
    return Sound(d);
  }
  std::erase(aheadQueue_, path);
  auto file = resolveAsset(path);  // warns about a missing or refused path
  if (!file) return {};
  auto d = decode(path, *file);
  if (!d) return {};
  loaded_.push_back(d);
  return Sound(d);
}

void Audio::decodeAhead(const std::vector<std::string>& paths) {
  if (!open_) return;
  for (const std::string& path : paths) {
    if (known(path) || std::find(aheadQueue_.begin(), aheadQueue_.end(), path) != aheadQueue_.end())
      continue;
    aheadQueue_.push_back(path);
  }
  if (aheadQueue_.empty() || aheadHook_) return;
  aheadAskedInFrame_ = app_.frameNumber();
  aheadHook_ = app_.addStepHook(FrameStep::Animations, [this] { decodeSomeAhead(); });
}

void Audio::decodeSomeAhead() {
  // The frame that asked has its own work; decoding starts with the next.
  if (app_.frameNumber() <= aheadAskedInFrame_) return;
  const auto start = std::chrono::steady_clock::now();
  auto spentMs = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
  };
  while (!aheadQueue_.empty() && spentMs() < kAheadMsPerFrame) {
    const std::string path = std::move(aheadQueue_.front());
    aheadQueue_.pop_front();
    if (known(path)) continue;
    auto file = findAsset(path);
    if (!file) continue;
    if (auto d = decode(path, *file)) ahead_.push_back(std::move(d));
  }
  if (aheadQueue_.empty()) {
    app_.removeStepHook(aheadHook_);
    aheadHook_ = 0;
  }
}

Sound Audio::loadSound(const std::string& path) {
  return load(path);
}

Sound Audio::loadStream(const std::string& path) {
  return load(path);
}

double Audio::totalMs(const Channel& c) const {
  if (c.loops < 0) return -1;
  return c.sound.durationMs() * (c.loops + 1);
}

int Audio::play(const Sound& sound, PlayOptions options) {
  if (!open_ || sound.empty()) return 0;
  int ch = options.channel;
  if (ch != 0 && !valid(ch)) {
    std::fprintf(stderr, "warning: audio: there is no channel %d\n", ch);
    return 0;
  }
  if (ch == 0) {
    for (int i = 1; i <= kChannels && ch == 0; ++i) {
      if (!channels_[i].busy) ch = i;
    }
    if (ch == 0) {
      std::fprintf(stderr, "warning: audio: every channel is busy; %s not played\n",
                   sound.path().c_str());
      return 0;
    }
  }
  Channel& c = channels_[ch];
  c = Channel{};  // whatever played here ends unreported
  c.sound = sound;
  c.loops = std::max(-1, options.loops);
  c.onComplete = std::move(options.onComplete);
  c.busy = true;
  startOn(ch, options.fadeInMs > 0, options.fadeInMs);
  return ch;
}

void Audio::startOn(int ch, bool fade, int fadeMs) {
  Channel& c = channels_[ch];
  int r = fade ? Mix_FadeInChannel(ch - 1, c.sound.data_->chunk, c.loops, fadeMs)
               : Mix_PlayChannel(ch - 1, c.sound.data_->chunk, c.loops);
  if (r < 0 && !frameClock_) {
    // The mixer refused it: the sound is over before it began.
    std::fprintf(stderr, "warning: audio: cannot play %s: %s\n", c.sound.path().c_str(),
                 Mix_GetError());
    finish(ch, true);
    return;
  }
  double total = totalMs(c);
  c.dueMs = total < 0 ? -1 : app_.now() + total;
  postEnd(ch);
}

void Audio::postEnd(int ch) {
  Channel& c = channels_[ch];
  if (!frameClock_ || c.dueMs < 0) return;
  c.play = ++plays_;
  app_.postAtTime(c.dueMs, [this, ch, play = c.play] { endOnClock(ch, play); });
}

void Audio::endOnClock(int ch, std::uint64_t play) {
  Channel& c = channels_[ch];
  // A pause, a rewind or a new play since has moved or cancelled this end.
  if (!c.busy || c.paused || c.play != play) return;
  Mix_HaltChannel(ch - 1);
  finish(ch, true, true);
}

void Audio::onChannelEnded(int ch) {
  // A rewind or a new play on the channel also reports the old play's end: the channel is
  // playing again then, and that end is not the sound's.
  if (valid(ch) && channels_[ch].busy && !Mix_Playing(ch - 1)) finish(ch, true, true);
}

void Audio::pause(int ch) {
  if (!valid(ch) || !channels_[ch].busy || channels_[ch].paused) return;
  Channel& c = channels_[ch];
  Mix_Pause(ch - 1);
  c.paused = true;
  c.remainingMs = c.dueMs < 0 ? -1 : std::max(0.0, c.dueMs - app_.now());
}

void Audio::resume(int ch) {
  if (!valid(ch) || !channels_[ch].busy || !channels_[ch].paused) return;
  Channel& c = channels_[ch];
  Mix_Resume(ch - 1);
  c.paused = false;
  c.dueMs = c.remainingMs < 0 ? -1 : app_.now() + c.remainingMs;
  postEnd(ch);
}

void Audio::rewind(int ch) {
  if (!valid(ch) || !channels_[ch].busy) return;
  Channel& c = channels_[ch];
  bool wasPaused = c.paused;
  // SDL_mixer cannot seek a channel: the chunk starts over. The halt of the old play reaches
  // the finished queue, where the channel is found playing again and the entry is dropped.
  c.paused = false;
  startOn(ch, false, 0);
  if (wasPaused && channels_[ch].busy) pause(ch);
}

void Audio::stop(int ch) {
  if (!valid(ch) || !channels_[ch].busy) return;
  Mix_HaltChannel(ch - 1);
  finish(ch, false);
}

bool Audio::isPlaying(int ch) const {
  return valid(ch) && channels_[ch].busy;
}

bool Audio::isPaused(int ch) const {
  return valid(ch) && channels_[ch].busy && channels_[ch].paused;
}

void Audio::setVolume(double v, int ch) {
  v = std::clamp(std::isfinite(v) ? v : 1.0, 0.0, 1.0);
  if (ch != 0 && !valid(ch)) return;
  if (ch == 0) volume_ = v;
  if (open_) Mix_Volume(ch - 1, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

double Audio::volume(int ch) const {
  if (!open_) return volume_;
  if (ch != 0 && !valid(ch)) return 0;
  if (ch == 0) return volume_;
  return Mix_Volume(ch - 1, -1) / double(MIX_MAX_VOLUME);
}

void Audio::finish(int ch, bool completed, bool amongCompletions) {
  Channel& c = channels_[ch];
  AudioCompletion done{ch, c.sound, completed};
  auto fn = std::move(c.onComplete);
  c = Channel{};
  if (!fn) return;
  if (amongCompletions) {
    app_.guard("audio completion", [&] { fn(done); });
  } else {
    app_.post([fn = std::move(fn), done] { fn(done); });
  }
}

}  // namespace eng
