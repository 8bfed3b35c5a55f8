// The two saved records: the game record `gameData` and the owned-items record `shopItems`,
// their encrypted files in the documents folder, their cloud copies, and the load sequence that
// installs them in the hub.
//
// A file holds only the AES-256-CBC ciphertext of the record's JSON text; the cloud copy (an
// Android snapshot or an iOS key-value entry named by the file name) holds the base64 of the
// same ciphertext. A readable cloud copy wins whole over the local file.
//
// Unreadable saves never turn into a new record written over progress: a local file that does
// not decrypt or parse is first moved aside (same folder, "<name>.<seconds>.bad"), then the game
// goes on with a new record; an unreadable cloud copy falls back to the local file.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/util/aes_cipher.h"

namespace eng {
class App;
}

namespace game {

// The largest ciphertext a load accepts; a bigger file or copy is unreadable.
inline constexpr std::size_t maxRecordBytes = 1 << 20;

// The four items every player owns, with the equipped-item key each one is the default of.
inline constexpr std::string_view defaultSkin = "Kolani";
inline constexpr std::string_view defaultBall = "NormalBall";
inline constexpr std::string_view defaultField = "Castle";
inline constexpr std::string_view defaultBooster = "fireBall";

// Standard base64 of the bytes, worked in pieces of 384 bytes (a multiple of 3, so the joined
// pieces are the base64 of the whole).
std::string encodeB64(std::string_view bytes);
// The bytes of a base64 text, worked in pieces of 384 characters; nothing for a text that is
// not standard base64.
std::optional<std::string> decodeB64(std::string_view text);

// A new game record: the 34 keys with their first values. The language is the given one.
nlohmann::json newGameRecord(const std::string& language);

// Completes a game record in the load order: every key that has a value for older records gets
// it when absent or of the wrong type; `claimedRewards` is brought to its object form. Known
// keys of the wrong type are dropped. afterLanguage runs right after `language` is completed.
void completeGameRecord(nlohmann::json& gameData, const std::string& systemLanguage,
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

// What reading a saved copy found.
enum class ReadStatus { Missing, Unreadable, Read };
struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::optional<nlohmann::json> record;
};

// The app's record files and cloud copies: app.service<RecordStore>(). Holds the cipher (made
// once from the passphrase), the launch's count and the snapshot writes in flight.
class RecordStore {
 public:
  explicit RecordStore(eng::App& app);

  // Writes the record to the documents folder through a temporary file and a rename, then
  // starts its cloud copy. False (old file kept, no cloud copy) when it cannot be encoded,
  // encrypted or written, or the name is not a plain file name.
  bool saveTable(const nlohmann::json& record, const std::string& fileName);

  // The record of the local file: nothing when it is missing or unreadable; an unreadable one
  // is moved aside first.
  std::optional<nlohmann::json> loadTable(const std::string& fileName);
  ReadResult readLocal(const std::string& fileName);

  // Picks the source of one record and calls deliver with the record or with nothing, at once
  // (local file, iOS cloud entry) or in a later frame (Android snapshot of a signed-in player).
  void loadRemoteTable(const std::string& fileName,
                       std::function<void(std::optional<nlohmann::json>)> deliver);

  // The record of a ciphertext, or nothing when it is too big or does not decrypt or parse.
  std::optional<nlohmann::json> decodeRecord(std::string_view cipher) const;
  std::optional<std::string> encodeRecord(const nlohmann::json& record) const;
  // The record of a cloud copy's base64 text, or nothing when it is not readable.
  std::optional<nlohmann::json> decodeCloudCopy(std::string_view text) const;

  // Whether this launch has counted its opening yet.
  bool launchCounted() const { return launchCounted_; }
  void markLaunchCounted() { launchCounted_ = true; }

 private:
  // A file's snapshot line: one write at a time, and none while the snapshot is being read for
  // a load (a write landing behind the read would put older content in the winning copy).
  struct SnapshotWrite {
    bool inFlight = false;
    int readsPending = 0;
    std::optional<std::string> waiting;  // the newest content asked for meanwhile
  };
  void startCloudCopy(const std::string& fileName, const std::string& cipher);
  void writeSnapshot(const std::string& fileName, std::string text);
  void snapshotWriteDone(const std::string& fileName);
  void snapshotReadDone(const std::string& fileName, bool cloudWon);
  void keepAside(const std::string& fileName);

  eng::App& app_;
  eng::AesCipher cipher_;
  bool launchCounted_ = false;
  std::map<std::string, SnapshotWrite> snapshotWrites_;
};

// Installs a delivered game record (or a new one) in the hub: completion with the menu's
// relabel, the level texts, the owned-items load, the launch's count and the daily-reward check.
void loadGameData(eng::App& app, std::optional<nlohmann::json> record);

// Installs a delivered owned-items record (or an empty set): the default items, the equipped
// keys checked against it and copied into the hub, the menu hero's restart.
void loadShopData(eng::App& app, std::optional<nlohmann::json> record);

// The menu's first show: when the hub holds no game record, loads it from its source and
// defines the hub's loadAfterLogin (the sign-in reload).
void loadRecordsAtFirstShow(eng::App& app);

// Puts saveTable and loadTable on the hub (the menu scene's creation).
void installRecordFunctions(eng::App& app);

}  // namespace game
