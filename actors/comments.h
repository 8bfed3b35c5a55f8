// The praise words shown after a spree of perfect kicks, with their voice lines, and the
// 3-2-1 countdown when the player ends a pause. Both hide themselves when their own time is up.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "actors/hiding_actor.h"
#include "actors/random_draw.h"
#include "engine/audio/audio.h"

namespace game {

// One praise entry: the word's animation and the voice that says it.
struct PraiseEntry {
  std::string_view word;
  std::string_view voice;
};

// The six entries, entry n at index n - 1. Two words have two voices each.
inline constexpr std::array<PraiseEntry, 6> praiseEntries = {{
    {"Amazing", "sounds/Amazing.mp3"},
    {"Superb", "sounds/OutterSpace.mp3"},
    {"Wow", "sounds/Unbelievable.mp3"},
    {"Nice", "sounds/OhMy.mp3"},
    {"Wow", "sounds/WowMarli.mp3"},
    {"Nice", "sounds/GameOnMarli.mp3"},
}};

// The entry for a draw of 1 to 6 after the last pick: the next one (6 going to 1) when the draw
// repeats it, so no entry comes twice in a row.
int praisePick(std::int64_t draw, std::optional<int> lastPick);

class Comments : public HidingActor {
 public:
  // The voice plays this long after the word appears.
  static constexpr double kVoiceDelayMs = 500;
  // The countdown runs this much faster than its animation.
  static constexpr double kResumeSpeed = 1.5;

  // Loads the six voice lines; draw gives the picks, the app's generator when empty.
  explicit Comments(RandomDraw draw = {});

  // Nothing: the verbs below start the actor.
  void init() override {}
  // A praise word with its voice half a second later, or the voice alone when soundOnly. The
  // word shows for exactly one run of its animation.
  void showReward(bool soundOnly = false);
  // The resume countdown: one run of "Resume" at 1.5 times speed. Gives its length in seconds;
  // the game resumes that long after.
  double resume();

  // The entry last picked (1 to 6), none before the first pick.
  std::optional<int> lastPick() const { return lastPick_; }

 private:
  void start(std::string_view animation, double speed);

  RandomDraw draw_;
  std::array<eng::Sound, 6> voices_;
  std::optional<int> lastPick_;
};

}  // namespace game
