/*
 * Describes the game record as one constexpr table and derives from it both the building of a new
 * record and the repair of a loaded one. A new record is filled by walking the table in row order,
 * while a load first drops values of the wrong type and then walks a second list, sorted by
 * completion place. Claimed rewards are read by one function, which completion, claim checks and
 * marking a claim go through. The equipped items have a small table of their own and are checked
 * against the catalog. Nothing is kept between calls: the functions work on the record the caller
 * passes in.
 */
#include "core/record_schema.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "core/catalog.h"
#include "engine/util/json_util.h"

namespace game {

using Json = nlohmann::json;

namespace {

// Rows made here have completion order 0, so a load that drops a wrongly typed value leaves the
// key absent instead of putting the first value back.
constexpr RecordKey number(std::string_view key, double fresh) {
  return {.key = key, .kind = RecordKind::Number, .fresh = NewValue::Number, .freshNumber = fresh};
}
// The two values are independent: a new record starts with 25 gems, but an older record without
// the key is completed with 0.
constexpr RecordKey counted(std::string_view key, double fresh, int order, double completed = 0) {
  return {.key = key,
          .kind = RecordKind::Number,
          .fresh = NewValue::Number,
          .freshNumber = fresh,
          .completion = Completion::Number,
          .completedNumber = completed,
          .completionOrder = order};
}
constexpr RecordKey flag(std::string_view key, NewValue fresh = NewValue::False) {
  return {.key = key, .kind = RecordKind::Flag, .fresh = fresh};
}
// Neither a new record nor a load writes such a key; its row is there for the type check at the
// start of completion.
constexpr RecordKey later(std::string_view key, RecordKind kind) {
  return {.key = key, .kind = kind};
}
// Absent from a new record as well, so even that one gets the key from completion: letterMargin
// arrives as 10, the others as 0.
constexpr RecordKey laterCounted(std::string_view key, int order, double completed = 0) {
  return {.key = key,
          .kind = RecordKind::Number,
          .completion = Completion::Number,
          .completedNumber = completed,
          .completionOrder = order};
}
// Completion does not restore a dropped item key; validateEquipped puts the default back.
constexpr RecordKey item(std::string_view key, std::string_view fallback) {
  return {.key = key, .kind = RecordKind::Text, .fresh = NewValue::Text, .freshText = fallback};
}

// The game record's keys: first the 34 of a new record, then those a load completes, then those
// a screen adds when it first writes them. The numbers are the places in the completion order.
constexpr auto kKeys = std::to_array<RecordKey>({
    number("highScore", 0),
    number("coins", 0),
    counted("usedcoins", 0, 8),
    counted("gems", 25, 10),
    counted("usedgems", 0, 9),
    counted("packs", 0, 3),
    counted("usedpacks", 0, 11),
    counted("packsBought", 0, 7),
    flag("fbPacks"),
    number("gamesCount", 0),
    number("totalScore", 0),
    counted("totalMeters", 0, 16),
    number("bounces", 0),
    number("bouncesPerfect", 0),
    number("bouncesGood", 0),
    number("bouncesEarly", 0),
    number("bouncesLate", 0),
    number("jumps", 0),
    counted("adsPressed", 0, 12),
    {.key = "daysInARow",
     .kind = RecordKind::Number,
     .fresh = NewValue::Number,
     .completion = Completion::Number,
     .completionOrder = 13,
     .falseMeansAbsent = true},
    {.key = "language",
     .kind = RecordKind::Text,
     .fresh = NewValue::SystemLanguage,
     .completion = Completion::SystemLanguage,
     .completionOrder = 5},
    {.key = "unlockedAchivments", .kind = RecordKind::List, .fresh = NewValue::EmptyList},
    {.key = "unlockedChallenges", .kind = RecordKind::List, .fresh = NewValue::EmptyList},
    {.key = "cards",
     .kind = RecordKind::Map,
     .fresh = NewValue::EmptyMap,
     .completion = Completion::EmptyMap,
     .completionOrder = 1},
    item("selectedSkin", defaultSkin),
    item("selectedBall", defaultBall),
    item("selectedField", defaultField),
    item("selectedBooster", defaultBooster),
    number("continueProb", 5),
    flag("isPlayPressed"),
    flag("isPacksPressed"),
    flag("isShopPressed"),
    counted("appOpened", 0, 14),
    number("abVersion", 4),
    {.key = "claimedRewards",
     .kind = RecordKind::Rewards,
     .completion = Completion::RewardObject,
     .completionOrder = 2},
    {.key = "lastScores",
     .kind = RecordKind::List,
     .completion = Completion::AverageScores,
     .completionOrder = 4},
    laterCounted("letterMargin", 6, 10),
    laterCounted("highestCombo", 15),
    laterCounted("commonPacks", 17),
    laterCounted("rarePacks", 18),
    laterCounted("epicPacks", 19),
    laterCounted("doubleCards", 20),
    {.key = "totalCards",
     .kind = RecordKind::Number,
     .completion = Completion::CardCount,
     .completionOrder = 21},
    later("lastGameTime", RecordKind::Number),
    later("fisrtGameTime", RecordKind::Number),
    later("fisrtDayReward", RecordKind::Flag),
    later("gamesCountForInstruct", RecordKind::Number),
    later("collectCardsShowed", RecordKind::Flag),
    later("kickOverShowed", RecordKind::Flag),
    later("jumpOverShowed", RecordKind::Flag),
    later("tipCircleShown", RecordKind::Flag),
    later("leaderRewardDate", RecordKind::Number),
    later("rateUsShown", RecordKind::Flag),
});

// The table's rows in completion order, worked out once.
constexpr auto kCompletionOrder = [] {
  // The array size must be a compile-time constant, hence a counting pass before the filling pass.
  constexpr std::size_t count = std::count_if(
      kKeys.begin(), kKeys.end(), [](const RecordKey& k) { return k.completionOrder > 0; });
  std::array<const RecordKey*, count> rows{};
  std::size_t n = 0;
  for (const RecordKey& k : kKeys) {
    if (k.completionOrder > 0) rows[n++] = &k;
  }
  // The sort is not stable, so completion places must stay distinct; the table now uses 1 to 21
  // once each.
  std::sort(rows.begin(), rows.end(), [](const RecordKey* a, const RecordKey* b) {
    return a->completionOrder < b->completionOrder;
  });
  return rows;
}();

// A stored null matches no kind, so it is treated as a wrong type and not as an absent key.
bool hasKind(const Json& v, RecordKind kind) {
  switch (kind) {
    case RecordKind::Number:
      return v.is_number();
    case RecordKind::Flag:
      return v.is_boolean();
    case RecordKind::Text:
      return v.is_string();
    case RecordKind::List:
      return v.is_array();
    case RecordKind::Map:
      return v.is_object();
    case RecordKind::Rewards:
      return v.is_object() || v.is_array();
  }
  return false;
}

// The equipped keys in the order the owned-items load checks them, with their categories.
struct EquippedKey {
  std::string_view key;
  std::string_view category;
  std::string_view fallback;
};
// The fallback is written without being checked, so an owned set lacking a default would make
// validateEquipped report a change on every call.
constexpr EquippedKey kEquipped[] = {
    {"selectedSkin", categorySkins, defaultSkin},
    {"selectedBall", categoryBalls, defaultBall},
    {"selectedBooster", categoryBoosts, defaultBooster},
    {"selectedField", categoryFields, defaultField},
};

std::optional<int> rewardNumber(const std::string& name) {
  // At most three digits keeps the sum below within 999, far from overflow.
  if (name.empty() || name.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // Comparing the number's own text with the name leaves one spelling per reward: "7" is accepted,
  // "07" is not.
  if (n < 1 || std::to_string(n) != name) return std::nullopt;
  return n;
}

// The object form of the claimed rewards: "n": true for each claimed reward n.
Json claimedObject(const Json& gameData) {
  // Starting from an explicit object makes an empty set come out as {} and not as null.
  Json form = Json::object();
  // Entries that are false or not named by a reward number are left behind: {"3": true, "4":
  // false} becomes {"3": true}.
  for (int n : claimedRewardNumbers(gameData)) form[std::to_string(n)] = true;
  return form;
}

// The continue offer and the settlement rely on exactly ten numbers: a stored list keeps its
// numbers in place (the settlement writes them as a ring), the rest take the average score.
Json completedScores(const Json& gameData) {
  // The divisor is at least 1, so a record with no games does not divide by zero.
  double average = eng::readCount(gameData, "totalScore") /
                   std::max(eng::readCount(gameData, "gamesCount"), 1.0);
  Json scores = Json::array();
  auto it = gameData.find("lastScores");
  for (std::size_t i = 0; i < 10; ++i) {
    // The order of these tests matters: the iterator must be valid and the index in range before
    // the element is read. With a total of 200 over 4 games, [30, null] becomes 30 followed by
    // nine 50s, and entries past the tenth are cut off.
    if (it != gameData.end() && it->is_array() && i < it->size() && (*it)[i].is_number()) {
      scores.push_back((*it)[i]);
    } else {
      scores.push_back(recordNumber(average));
    }
  }
  return scores;
}

}  // namespace

std::span<const RecordKey> gameRecordKeys() {
  return kKeys;
}

Json recordNumber(double v) {
  // Below 9.0e15, under 2 to the 53rd, a double holds each whole number exactly and the cast
  // cannot overflow. So 50.0 becomes 50, while 62.5 stays a double.
  if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 9.0e15) {
    return static_cast<std::int64_t>(v);
  }
  return v;
}

Json newGameRecord(const std::string& language) {
  Json record = Json::object();
  for (const RecordKey& k : kKeys) {
    const std::string key(k.key);
    switch (k.fresh) {
      // Keys without a first value are left out, not stored as null, so that completion or a later
      // write sees them as absent.
      case NewValue::None:
        break;
      case NewValue::Number:
        record[key] = recordNumber(k.freshNumber);
        break;
      case NewValue::False:
        record[key] = false;
        break;
      case NewValue::Text:
        record[key] = k.freshText;
        break;
      case NewValue::SystemLanguage:
        record[key] = language;
        break;
      case NewValue::EmptyList:
        record[key] = Json::array();
        break;
      case NewValue::EmptyMap:
        record[key] = Json::object();
        break;
    }
  }
  return record;
}

std::set<int> claimedRewardNumbers(const Json& gameData) {
  std::set<int> claimed;
  auto it = gameData.find("claimedRewards");
  if (it == gameData.end()) return claimed;
  if (it->is_object()) {
    for (const auto& [name, value] : it->items()) {
      // Only the boolean true counts as a claim; a stored 1 or "true" does not.
      if (value == true) {
        if (auto n = rewardNumber(name)) claimed.insert(*n);
      }
    }
  } else if (it->is_array()) {
    // Array positions start at 0 and rewards at 1, so [true, false, true] gives rewards 1 and 3.
    for (std::size_t i = 0; i < it->size(); ++i) {
      if ((*it)[i] == true) claimed.insert(static_cast<int>(i) + 1);
    }
  }
  return claimed;
}

bool isRewardClaimed(const Json& gameData, int reward) {
  return claimedRewardNumbers(gameData).count(reward) > 0;
}

void setRewardClaimed(Json& gameData, int reward) {
  if (reward < 1) return;
  auto it = gameData.find("claimedRewards");
  // Indexing an array by a text key would throw, so the older form is converted first and keeps
  // its claims: [true] with reward 3 added becomes {"1": true, "3": true}.
  if (it == gameData.end() || !it->is_object())
    gameData["claimedRewards"] = claimedObject(gameData);
  gameData["claimedRewards"][std::to_string(reward)] = true;
}

// The record must be a JSON object. The first pass clears wrong types for the whole table, so the
// second needs to test only for presence; keys the table does not know are left alone.
bool completeGameRecord(Json& gameData, const std::string& systemLanguage,
                        const std::function<void()>& afterLanguage) {
  bool damaged = false;
  for (const RecordKey& k : kKeys) {
    auto it = gameData.find(k.key);
    if (it == gameData.end() || hasKind(*it, k.kind)) continue;
    // A false under daysInARow is still erased and later completed with 0, but does not count as
    // damage; a false under coins does.
    if (!(k.falseMeansAbsent && *it == false)) damaged = true;
    gameData.erase(it);
  }

  for (const RecordKey* k : kCompletionOrder) {
    const std::string key(k->key);
    switch (k->completion) {
      case Completion::None:
        break;
      case Completion::Number:
        if (!gameData.contains(key)) gameData[key] = recordNumber(k->completedNumber);
        break;
      case Completion::EmptyMap:
        if (!gameData.contains(key)) gameData[key] = Json::object();
        break;
      case Completion::RewardObject:
        // Both saved forms read as the set of reward numbers; memory and the next save hold
        // the object form, so a claim is found again by its number whichever form it came in.
        gameData[key] = claimedObject(gameData);
        break;
      // Runs even when the list is present, since a stored list may be short, too long or hold
      // other types. The average comes from totals whose wrong types the first pass has already
      // removed.
      case Completion::AverageScores:
        gameData[key] = completedScores(gameData);
        break;
      case Completion::SystemLanguage:
        if (!gameData.contains(key)) gameData[key] = systemLanguage;
        break;
      case Completion::CardCount:
        if (!gameData.contains(key)) {
          // Relies on cards being completed first, at place 1, while this key comes last, at 21.
          gameData[key] = recordNumber(static_cast<double>(gameData["cards"].size()));
        }
        break;
    }
    // At this moment places 1 to 5 are filled, but letterMargin and everything after it may still
    // be absent, so the callback must not count on them.
    if (k->completionOrder == kCompletionAfterLanguage && afterLanguage) afterLanguage();
  }
  // After true, a caller that wants the old ciphertext kept must call keepLoadedCopyAside before
  // the next successful saveTable, which forgets the copy last read.
  return damaged;
}

bool validateEquipped(Json& gameData, const Json* shopItems) {
  const Catalog& catalog = loadCatalog();
  bool changed = false;
  for (const EquippedKey& e : kEquipped) {
    std::string id = eng::readText(gameData, e.key);
    // A null owned set skips the ownership test, leaving the catalog check alone. With a set, both
    // must pass: an owned item of another category is still replaced by the default.
    bool ok = !id.empty() && catalog.isInCategory(id, e.category) &&
              (!shopItems || eng::readFlag(*shopItems, id));
    if (!ok) {
      gameData[std::string(e.key)] = e.fallback;
      changed = true;
    }
  }
  return changed;
}

}  // namespace game
