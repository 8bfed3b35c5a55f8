/*
 * Shows praise words with a voice, and a resume word with its own sound. Both go through start,
 * which readies the figure, and then set a timer that pauses it after one run of the looped
 * animation. Sounds are loaded when the actor is built and played through the hub.
 */
#include "actors/comments.h"

#include <string>
#include <utility>

#include "core/commonData.h"

namespace game {

namespace {

// The two sounds every praise actor shares, loaded once per app.
struct CommentsSounds {
  explicit CommentsSounds(eng::App& app)
      : swoosh(app.service<eng::Audio>().loadSound("Comments/WordSwoosh.mp3")),
        resume(app.service<eng::Audio>().loadSound("Comments/ResumeSound.mp3")) {}
  eng::Sound swoosh;
  eng::Sound resume;
};

// Null without an app, so callers test the result before playing.
const CommentsSounds* sharedSounds() {
  eng::App* app = eng::App::get();
  return app == nullptr ? nullptr : &app->service<CommentsSounds>();
}

// Every sound of the game goes through the hub, which keeps it silent while muted.
void play(const eng::Sound& sound) {
  CommonData& hub = commonData();
  if (hub.playSound) hub.playSound(sound, eng::PlayOptions{});
}

}  // namespace

// Keeps a word from coming twice running: with a last pick of 4, a draw of 4 becomes 5, and a
// repeated 6 wraps round to 1.
int praisePick(std::int64_t draw, std::optional<int> lastPick) {
  int r = static_cast<int>(draw);
  if (lastPick && r == *lastPick) r = r % 6 + 1;
  return r;
}

Comments::Comments(RandomDraw draw)
    : HidingActor({.file = "Comments/comments.json",
                   .scale = 0.15,
                   .imageFolder = "Comments/",
                   .guard = true}),
      draw_(drawOrApp(std::move(draw))) {
  // Called only to load the shared sounds now, not at the first word.
  sharedSounds();
  if (eng::App* app = eng::App::get()) {
    auto& audio = app->service<eng::Audio>();
    for (std::size_t i = 0; i < voices_.size(); ++i) {
      voices_[i] = audio.loadSound(std::string(praiseEntries[i].voice));
    }
  }
}

void Comments::start(std::string_view animation, double speed) {
  SkeletalActor::init();
  setGuard();
  setSpeedFactor(speed);
  skeleton().setToSetupPose();
  group().setAlpha(1);
  setAnimation(animation, true);
}

void Comments::showReward(bool soundOnly) {
  int r = praisePick(draw_(6), lastPick_);
  lastPick_ = r;
  const PraiseEntry& entry = praiseEntries[static_cast<std::size_t>(r - 1)];
  // r is captured by value, so a later pick can't change which voice this timer plays. It is set
  // before the soundOnly return because the voice is wanted either way.
  after(kVoiceDelayMs, [this, r] { play(voices_[static_cast<std::size_t>(r - 1)]); });
  if (soundOnly) return;
  if (const CommentsSounds* sounds = sharedSounds()) play(sounds->swoosh);
  start(entry.word, 1);
  // Not cancelled by a newer word: an older word's time hides whatever shows then.
  after(duration(entry.word) * 1000, [this] { pause(); });
}

double Comments::resume() {
  start("Resume", kResumeSpeed);
  after(1, [] {
    if (const CommentsSounds* sounds = sharedSounds()) play(sounds->resume);
  });
  // At a speed factor above 1 the word ends sooner, so its length is divided by that factor.
  double seconds = duration("Resume") / kResumeSpeed;
  after(seconds * 1000, [this] { pause(); });
  return seconds;
}

}  // namespace game
