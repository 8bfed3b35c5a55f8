// The shape of the game record `gameData`: one table of its known keys with their types, the
// values a new record starts with and the values a load completes an older record with, in the
// order the load completes them. The settlement, the shop and the album read and write the
// record through these helpers.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/record_files.h"

namespace game {

// The four items every player owns, with the equipped-item key each one is the default of.
inline constexpr std::string_view defaultSkin = "Kolani";
inline constexpr std::string_view defaultBall = "NormalBall";
inline constexpr std::string_view defaultField = "Castle";
inline constexpr std::string_view defaultBooster = "fireBall";

// The JSON type a known key must have; a value of another type counts as absent.
enum class RecordKind {
  Number,
  Flag,
  Text,
  List,
  Map,
  Rewards,  // `claimedRewards`: an object keyed "1".."21", or the older array form
};

// What a new record holds under a key.
enum class NewValue { None, Number, False, Text, SystemLanguage, EmptyList, EmptyMap };

// What a load gives a key that is absent (or of the wrong type).
enum class Completion {
  None,
  Number,          // completedNumber
  EmptyMap,        // {}
  RewardObject,    // the claimed rewards in their object form (either stored form is read)
  AverageScores,   // ten numbers: stored ones keep their place, the rest the average score
  SystemLanguage,  // the system locale's language
  CardCount,       // the number of entries of `cards`
};

// One known key of the game record.
struct RecordKey {
  std::string_view key;
  RecordKind kind;
  NewValue fresh = NewValue::None;
  double freshNumber = 0;        // with NewValue::Number
  std::string_view freshText{};  // with NewValue::Text
  Completion completion = Completion::None;
  double completedNumber = 0;  // with Completion::Number
  // Where the key stands in the load's completion (1 first); 0 for keys never completed.
  int completionOrder = 0;
  // Older versions wrote false for a value that had not begun: that is an absent value, not a
  // damaged one.
  bool falseMeansAbsent = false;
};

// Every known key of the game record, one row each.
std::span<const RecordKey> gameRecordKeys();

// The completion place after which the menu relabels its buttons (right after `language`).
inline constexpr int kCompletionAfterLanguage = 5;

// A whole value as a JSON integer (so the file reads "250", not "250.0"), others as they are.
nlohmann::json recordNumber(double value);

// A new game record: the 34 keys with their first values. The language is the given one.
nlohmann::json newGameRecord(const std::string& language);

// Completes a game record in the load order: every key that has a value for older records gets
// it when absent or of the wrong type; `claimedRewards` is brought to its object form. Known
// keys of the wrong type are dropped. afterLanguage runs right after `language` is completed.
// Gives true when a known key had the wrong type (its stored value is lost from the record).
bool completeGameRecord(nlohmann::json& gameData, const std::string& systemLanguage,
                        const std::function<void()>& afterLanguage = {});

// The claimed album rewards of a record, from either saved form of `claimedRewards` (an object
// keyed "1".."21", or an array whose n-th element stands for reward n).
std::set<int> claimedRewardNumbers(const nlohmann::json& gameData);
bool isRewardClaimed(const nlohmann::json& gameData, int reward);
// Marks a reward claimed in the object form (an array form is converted first).
void setRewardClaimed(nlohmann::json& gameData, int reward);

// Sets each equipped key of the record that is absent, not an item of its category, or (with
// an owned set) not owned, to its default. Gives true when anything changed.
bool validateEquipped(nlohmann::json& gameData, const nlohmann::json* shopItems);

}  // namespace game
