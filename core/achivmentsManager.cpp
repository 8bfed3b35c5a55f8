/*
 * Holds one process-wide registry of challenges and achievements and answers which are unlocked,
 * which are new this game and which challenges to show next. At load, saved name lists set the
 * unlocked flags; at the start of a game the per-game tracking is cleared; during play the unlock
 * functions set flags and note the new names. A challenge must have been listed by getChalenges
 * before unlockChallenge accepts it, so the two calls depend on each other. Saving is left to
 * callers, who read the unlocked names back. The registry takes no lock.
 */
#include "core/achivmentsManager.h"

#include <algorithm>
#include <cstddef>
#include <set>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "engine/platform/android_games.h"
#include "engine/platform/ios_games.h"

namespace game {
namespace {

using Cat = ChallengeCategory;

// The challenges in list order; order is the position counting from 1.
std::vector<Challenge> makeChallenges() {
  struct Row {
    const char* name;
    Cat category;
    int coins;
    const char* text;
  };
  // Row order carries meaning: it sets the position number and decides which step of a category is
  // offered first. The names are the keys matched against saved lists, so respelling one, odd as
  // it looks, would make players lose that unlock.
  static constexpr Row rows[] = {
      {"kick5time", Cat::None, 5, "Kick the ball 5 times"},
      {"reacehedMeters10", Cat::Distance, 5, "Reach 10 Meters"},
      {"collectCoin", Cat::None, 5, "Collect a coin"},
      {"jumpObstecale", Cat::None, 5, "Jump over obstacle"},
      {"reacehedMeters20", Cat::Distance, 5, "Reach 20 Meters"},
      {"perfect4", Cat::None, 5, "Perfect kick 4 times"},
      {"reacehedMeters50", Cat::Distance, 10, "Reach 50 Meters"},
      {"scoreGoal", Cat::GoalKind, 10, "Score a goal"},
      {"perfect6", Cat::PerfectSpree, 5, "Perfect kick 6 times"},
      {"reacehedMeters100", Cat::Distance, 20, "Reach 100 Meters"},
      {"topScore350", Cat::Streak, 10, "Reach 50 meters 3 games in a row"},
      {"reacehedMeters150", Cat::Distance, 20, "Reach 150 Meters"},
      {"goldDigger", Cat::None, 10, "Collect a coin from the edge"},
      {"noJump60", Cat::None, 20, "Reach 60 Meters without jumping"},
      {"runFromBully", Cat::None, 10, "Run away from the bully"},
      {"collectSpreeCoins", Cat::PerfectSpree, 10, "Collect 4 coins in perfect spree"},
      {"maxSpeed", Cat::None, 15, "Reach maximum speed"},
      {"headerGoal", Cat::GoalKind, 10, "Score a goal with a header"},
      {"topScore3100", Cat::Streak, 20, "Reach 100 meters 3 games in a row"},
      {"hattrick", Cat::Streak, 20, "Score a goal 3 games in a row"},
      {"reacehedMeters200", Cat::Distance, 30, "Reach 200 Meters"},
      {"reacehedMeters300", Cat::Distance, 50, "Reach 300 Meters"},
      {"saltaGoal", Cat::GoalKind, 30, "Score a goal with a bicycle kick"},
      {"collectSpreeCoins2", Cat::PerfectSpree, 10, "Collect 6 coins in perfect spree"},
      {"fireGoal", Cat::GoalKind, 30, "Score a goal with fire ball"},
      {"marathon", Cat::None, 100, "Run a marthon"},
  };
  std::vector<Challenge> out;
  for (const Row& row : rows) {
    // The size is read before the push, so the first row gets 0 + 1 = 1 and the last, "marathon",
    // gets 26.
    out.push_back(Challenge{.name = row.name,
                            .text = row.text,
                            .coins = row.coins,
                            .order = static_cast<int>(out.size()) + 1,
                            .category = row.category});
  }
  return out;
}

// The achievements in the registry's order, with their build-setting codes.
std::vector<Achievement> makeAchivments() {
  return {
      {"Pellorir", config::achievementPellorir},
      {"LittleMexican", config::achievementLittleMexican},
      {"LittleFlerk", config::achievementLittleFlerk},
      {"BigMexican", config::achievementBigMexican},
      {"MasterLaSombrero", config::achievementMasterLaSombrero},
      {"LittleBigFlerk", config::achievementLittleBigFlerk},
      {"Tavuni", config::achievementTavuni},
      {"BigDribbler", config::achievementBigDribbler},
      {"DribbleMaster", config::achievementDribbleMaster},
      {"LittleBigSpender", config::achievementLittleBigSpender},
      {"YouLittleRunner", config::achievementYouLittleRunner},
      {"NoSkill", config::achievementNoSkill},
      {"LittlePerfectSombrero", config::achievementLittlePerfectSombrero},
      {"LittleGoldDigger", config::achievementLittleGoldDigger},
      {"LittleCoward", config::achievementLittleCoward},
      {"LittlePerfectCollector", config::achievementLittlePerfectCollector},
      {"LittleJumper", config::achievementLittleJumper},
      {"LittlePerformer", config::achievementLittlePerformer},
      {"LittleMexicanBird", config::achievementLittleMexicanBird},
      {"GOAL", config::achievementGOAL},
      {"PackWinner", config::achievementPackWinner},
      {"MoneyMachine", config::achievementMoneyMachine},
      {"LittleBragger", config::achievementLittleBragger},
  };
}

// The whole registry. The new-in-this-game sets hold names; their records are read from the
// two lists, so a caller always sees the record as it stands.
struct Registry {
  std::vector<Challenge> challenges = makeChallenges();
  std::vector<Achievement> achivments = makeAchivments();
  std::set<std::string, std::less<>> newChallenges;
  std::set<std::string, std::less<>> newAchivments;
  // Set by the first challenge completed in a game and blocks further ones until startGameTracking
  // clears it.
  bool isNewChallenge = false;
  AchievementPosting posting;
};

// Built on the first call, so it does not depend on the initialisation order of globals in other
// source files.
Registry& registry() {
  static Registry instance;
  return instance;
}

// The pointer leads into the vector itself, so writes through it change the registry. It must not
// be kept across resetAchivmentsManager, which replaces both vectors. An unknown name gives null.
template <typename Record>
Record* findByName(std::vector<Record>& records, std::string_view name) {
  auto found = std::find_if(records.begin(), records.end(),
                            [name](const Record& record) { return record.name == name; });
  return found == records.end() ? nullptr : &*found;
}

// The names of a saved list that is an array; anything else in it is skipped.
std::vector<std::string> savedNames(const nlohmann::json& gameData, const char* key) {
  std::vector<std::string> names;
  if (!gameData.is_object()) return names;
  auto list = gameData.find(key);
  if (list == gameData.end() || !list->is_array()) return names;
  for (const auto& entry : *list) {
    // Reading a number or null as a string would throw, so the type check lets the valid names in
    // a damaged list still load.
    if (entry.is_string()) names.push_back(entry.get<std::string>());
  }
  return names;
}

}  // namespace

void setAchievementPosting(AchievementPosting posting) {
  registry().posting = posting;
}

// Sets flags only: nothing is posted or counted as new, so restored achievements don't show up as
// won in this game. Names not in the table are ignored.
void initAchivments(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (Achievement* achievement = findByName(registry().achivments, name)) {
      achievement->isUnlocked = true;
    }
  }
}

void initChallenges(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (Challenge* challenge = findByName(registry().challenges, name)) {
      challenge->isUnlocked = true;
    }
  }
}

// Only ever adds unlocks. Loading a different record over an earlier one would keep both sets
// unless resetAchivmentsManager runs in between.
void restoreAchivmentsManager(const nlohmann::json& gameData) {
  initAchivments(savedNames(gameData, "unlockedAchivments"));
  initChallenges(savedNames(gameData, "unlockedChallenges"));
}

// Unlocked flags and the availability given by getChalenges survive, so challenges listed before
// the game can still be completed in it.
void startGameTracking() {
  Registry& reg = registry();
  reg.newChallenges.clear();
  reg.newAchivments.clear();
  reg.isNewChallenge = false;
}

// True only on the change from locked to unlocked, so a repeated call neither posts again nor
// counts as new. With autoPost false the unlock is still recorded, and repostUnlockedAchivments
// can send it later on Android.
bool unlockAchivment(std::string_view name, bool autoPost) {
  Achievement* achievement = findByName(registry().achivments, name);
  if (achievement == nullptr || achievement->isUnlocked) return false;
  achievement->isUnlocked = true;
  registry().newAchivments.emplace(name);
  if (autoPost) postAchivment(*achievement);
  return true;
}

bool unlockChallenge(std::string_view name) {
  Registry& reg = registry();
  Challenge* challenge = findByName(reg.challenges, name);
  // If "kick5time" and "collectCoin" are both listed and met in one game, the first call succeeds
  // and the second returns false. "collectCoin" stays locked and can be completed in a later game.
  if (challenge == nullptr || !challenge->isAvailable || challenge->isUnlocked ||
      reg.isNewChallenge) {
    return false;
  }
  challenge->isUnlocked = true;
  reg.newChallenges.emplace(name);
  reg.isNewChallenge = true;
  return true;
}

std::optional<Challenge> getChallengeByID(std::string_view name) {
  if (const Challenge* challenge = findByName(registry().challenges, name)) return *challenge;
  return std::nullopt;
}

// With nothing unlocked the result is orders 1, 2, 3, 4, 6 and 8: 5 and 7 are later Distance
// steps, held back behind order 2.
std::vector<Challenge> getChalenges() {
  constexpr std::size_t listSize = 6;
  constexpr std::size_t maxCompleted = 3;

  // One walk in order: every completed challenge, and the open ones that may be offered. A
  // category shows only its lowest open step, so later steps wait for the earlier ones.
  std::vector<Challenge*> completed;
  std::vector<Challenge*> open;
  // Completed challenges never enter this set, so finishing "reacehedMeters10" lets
  // "reacehedMeters20" be offered on the next call.
  std::set<ChallengeCategory> openCategories;
  for (Challenge& challenge : registry().challenges) {
    if (challenge.isUnlocked) {
      completed.push_back(&challenge);
    } else if (challenge.category == ChallengeCategory::None ||
               openCategories.insert(challenge.category).second) {
      open.push_back(&challenge);
    }
  }

  // The list shows the furthest progress, the highest orders completed, not the latest ones.
  std::vector<Challenge> list;
  // With five completed, the walk starts at index 2 and shows the last three; with one, the
  // minimum keeps the iterator from moving before the beginning.
  const std::size_t shown = std::min(completed.size(), maxCompleted);
  for (auto it = completed.end() - static_cast<std::ptrdiff_t>(shown); it != completed.end();
       ++it) {
    list.push_back(**it);
  }
  // Listing an open challenge is what makes it completable, for the rest of the launch.
  for (Challenge* challenge : open) {
    // Open challenges fill whatever the completed ones left, so the list runs short once too few
    // remain: with everything unlocked it holds three.
    if (list.size() >= listSize) break;
    // Set before the copy is made, so the returned record shows it too.
    challenge->isAvailable = true;
    list.push_back(*challenge);
  }
  return list;
}

std::vector<std::string> getUnlockedAchivments() {
  std::vector<std::string> names;
  for (const Achievement& achievement : registry().achivments) {
    if (achievement.isUnlocked) names.push_back(achievement.name);
  }
  return names;
}

std::vector<std::string> getUnlockedChallenges() {
  std::vector<std::string> names;
  for (const Challenge& challenge : registry().challenges) {
    if (challenge.isUnlocked) names.push_back(challenge.name);
  }
  return names;
}

// Walking the table instead of the name set gives registry order rather than alphabetical order.
std::vector<Achievement> getNewUnlockedAchivments() {
  std::vector<Achievement> out;
  for (const Achievement& achievement : registry().achivments) {
    if (registry().newAchivments.contains(achievement.name)) out.push_back(achievement);
  }
  return out;
}

std::vector<Challenge> getNewUnlockedChalenges() {
  std::vector<Challenge> out;
  for (const Challenge& challenge : registry().challenges) {
    if (registry().newChallenges.contains(challenge.name)) out.push_back(challenge);
  }
  return out;
}

// Doesn't check the unlocked flag itself. Without a service for the platform it does nothing, and
// the local unlock stands.
void postAchivment(const Achievement& achievement) {
  const AchievementPosting& posting = registry().posting;
  if (posting.isAndroid) {
    if (posting.androidGames != nullptr) posting.androidGames->unlockAchievement(achievement.code);
  } else if (posting.iosGames != nullptr) {
    posting.iosGames->unlockAchievement(achievement.code);
  }
}

// Sends every unlocked achievement, including restored ones and those already posted; on other
// platforms it does nothing.
void repostUnlockedAchivments() {
  const AchievementPosting& posting = registry().posting;
  if (!posting.isAndroid || posting.androidGames == nullptr) return;
  for (const Achievement& achievement : registry().achivments) {
    if (achievement.isUnlocked) posting.androidGames->unlockAchievement(achievement.code);
  }
}

// Also drops the posting services and challenge availability, so setAchievementPosting and
// getChalenges are needed again afterwards.
void resetAchivmentsManager() {
  registry() = Registry{};
}

}  // namespace game
