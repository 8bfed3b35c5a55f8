// The challenges and achievements registry, shared by the runner and the game-over overlay.
//
// 26 in-run challenges, offered a few at a time by the game-over list and completed at most one
// per run, and 23 games-service achievements, each unlocked once. The registry is one per
// process: it is filled on first use, lives until the app ends, and is saved only through the
// game record's `unlockedAchivments` and `unlockedChallenges` lists, which the game-over
// settlement rewrites from getUnlockedAchivments and getUnlockedChallenges.
//
// Single thread: call it from scene handlers, timers and completions, never from the audio thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {
class AndroidGamesService;
class IosGamesService;
}  // namespace eng

namespace game {

// What kind of goal a challenge sets. Of the open challenges of one category only the lowest in
// order is ever listed, so the player climbs 10, 20, 50... meters one step at a time.
enum class ChallengeCategory { None = 0, Distance = 1, PerfectSpree = 2, Streak = 3, GoalKind = 4 };

struct Challenge {
  std::string name;          // its id, and the dictionary key of its banner and list text
  std::string text;          // English description, sent with the game-over analytics
  int coins = 0;             // the prize, paid into the run that completes it
  bool isUnlocked = false;   // completed (saved through the game record)
  bool isAvailable = false;  // on offer since the game-over list showed it (never saved)
  int order = 0;             // 1 to 26, the list order
  ChallengeCategory category = ChallengeCategory::None;
};

struct Achievement {
  std::string name;  // its id in the game and in the saved lists
  std::string code;  // the games-service identifier, the same on Android and iOS
  bool isUnlocked = false;
};

// Where achievements are posted. The app set-up passes the platform and the games service of
// that platform (the other handle may stay null). The handles are borrowed: they must outlive
// every later post, so the set-up passes {} again before its app goes away.
struct AchievementPosting {
  bool isAndroid = true;  // Android posts through androidGames, iOS through iosGames
  eng::AndroidGamesService* androidGames = nullptr;
  eng::IosGamesService* iosGames = nullptr;
};

// Sets the posting target. Until it is set (and after {}), posts go nowhere.
void setAchievementPosting(AchievementPosting posting);

// Marks each listed achievement unlocked; names not in the registry are skipped. Nothing is
// posted and nothing counts as new in the current game.
void initAchivments(const std::vector<std::string>& names = {});
// Marks each listed challenge completed; names not in the registry are skipped.
void initChallenges(const std::vector<std::string>& names = {});

// Restores the registry from a loaded game record: its `unlockedAchivments` and
// `unlockedChallenges` arrays through initAchivments and initChallenges. Restoring only adds
// unlocks; a missing list, a list that is not an array and entries that are not texts are
// skipped. Call it after every game-record load, the sign-in reload included, so unlocks that
// came with the cloud copy survive the next settlement.
void restoreAchivmentsManager(const nlohmann::json& gameData);

// Begins a game (each run start; a continue does not): forgets what was new in the previous
// game and allows one challenge again.
void startGameTracking();

// Unlocks a locked achievement and remembers it as new in the current game; with autoPost it is
// also posted at once. True when it was unlocked now; false, and nothing posted, when it was
// unlocked already or the name is not in the registry.
bool unlockAchivment(std::string_view name, bool autoPost = false);

// Completes a challenge when the name is in the registry, it is on offer, it is not completed
// and no challenge was completed in the current game yet. True when it was completed now.
bool unlockChallenge(std::string_view name);

// The challenge of that name as it stands now, or nothing for an unknown name.
std::optional<Challenge> getChallengeByID(std::string_view name);

// The game-over list, at most 6 challenges in order: the completed ones of the highest orders
// (at most 3), then open ones (only the first open one of each category), each marked on offer.
std::vector<Challenge> getChalenges();

// The names of all unlocked achievements and all completed challenges, in registry order.
std::vector<std::string> getUnlockedAchivments();
std::vector<std::string> getUnlockedChallenges();

// What the current game unlocked: its achievements, and its challenge (none or one).
std::vector<Achievement> getNewUnlockedAchivments();
std::vector<Challenge> getNewUnlockedChalenges();

// Posts one achievement's code through the posting target's service of the platform. The
// service answers nothing; a post it drops is not repeated here.
void postAchivment(const Achievement& achievement);

// Posts every unlocked achievement again through the Android games service. A game-record load
// while signed in (the sign-in's reload) calls it: an unlock whose post was dropped (not signed
// in, service error) or that came with the cloud copy reaches the service this way, and the
// service ignores repeats.
// Does nothing on iOS.
void repostUnlockedAchivments();

// Puts the registry back as it is at launch (nothing unlocked, on offer or new) and clears the
// posting target. For tests.
void resetAchivmentsManager();

}  // namespace game
