// The two saved records' files and cloud copies: `saveTable` and `loadTable`, and the choice of
// the copy a load reads.
//
// A file holds only the AES-256-CBC ciphertext of the record's JSON text; the cloud copy (an
// Android snapshot or an iOS key-value entry named by the file name) holds the base64 of the
// same ciphertext. A readable cloud copy wins whole over the local file.
//
// Unreadable saves never turn into a new record written over progress: a local file that does
// not decrypt or parse is first moved aside (same folder, "<name>.<seconds>.bad"), then the game
// goes on with a new record; an unreadable cloud copy falls back to the local file. A cloud copy
// that replaces a local record holding something else first has the local file copied aside
// ("<name>.<seconds>.local"). A save cut short leaves a temporary file beside the record; the
// next launch removes it.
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
class AndroidGamesService;
class KeyValueStore;
}  // namespace eng

namespace game {

// The largest ciphertext a load accepts; a bigger file or copy is unreadable.
inline constexpr std::size_t maxRecordBytes = 1 << 20;

// Standard base64 of the bytes, worked in pieces of 384 bytes (a multiple of 3, so the joined
// pieces are the base64 of the whole).
std::string encodeB64(std::string_view bytes);
// The bytes of a base64 text, worked in pieces of 384 characters; nothing for a text that is
// not standard base64.
std::optional<std::string> decodeB64(std::string_view text);

// What reading a saved copy found.
enum class ReadStatus { Missing, Unreadable, Read };
struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::optional<nlohmann::json> record;
};

// Where the cloud copies go: the Android games service's snapshots, or (iOS) the key-value
// store. Both null: no cloud copies.
struct RecordCloud {
  eng::AndroidGamesService* androidGames = nullptr;
  eng::KeyValueStore* keyValueStore = nullptr;
};

// The app's record files and cloud copies: app.service<RecordStore>(). Holds the cipher (made
// once from the passphrase), the launch's count and the snapshot writes in flight.
class RecordStore {
 public:
  // Made at launch (the menu module's load): removes what saves killed before their rename
  // left in the documents folder, which is never read.
  explicit RecordStore(eng::App& app);

  // The services the cloud copies go to (the menu module's load hands them over).
  void setCloud(RecordCloud cloud) { cloud_ = cloud; }
  const RecordCloud& cloud() const { return cloud_; }

  // Writes the record to the documents folder through a temporary file and a rename, then
  // starts its cloud copy. False (old file kept, no cloud copy) when it cannot be encoded,
  // encrypted or written, or the name is not a plain file name. The first failed write of each
  // file in a launch is reported on stderr.
  bool saveTable(const nlohmann::json& record, const std::string& fileName);

  // The record of the local file: nothing when it is missing or unreadable; an unreadable one
  // is moved aside first.
  std::optional<nlohmann::json> loadTable(const std::string& fileName);
  ReadResult readLocal(const std::string& fileName);

  // Picks the source of one record and calls deliver with the record or with nothing, at once
  // (local file, iOS cloud entry) or in a later frame (Android snapshot of a signed-in player).
  // A readable cloud copy wins; a local file that differs from it is copied aside first.
  void loadRemoteTable(const std::string& fileName,
                       std::function<void(std::optional<nlohmann::json>)> deliver);

  // Keeps the ciphertext of the copy last read for this record (the local file or its cloud
  // copy) in a ".bad" file beside the local file: a record that read but held values of the
  // wrong type, before a save replaces it. Nothing when no copy was read since the last save.
  void keepLoadedCopyAside(const std::string& fileName);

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
  // A free "<name>.<seconds>[-n].<kind>" name in the documents folder, or nothing.
  std::optional<std::string> asideName(const std::string& fileName, const char* kind) const;
  void keepAside(const std::string& fileName);
  // Copies the local file aside when it holds anything but the cloud's record (the launch count
  // aside), before that record replaces it.
  void keepLocalAside(const std::string& fileName, const nlohmann::json& cloudRecord);

  eng::App& app_;
  eng::AesCipher cipher_;
  RecordCloud cloud_;
  bool launchCounted_ = false;
  std::map<std::string, SnapshotWrite> snapshotWrites_;
  // The ciphertext each record's last load read, for keepLoadedCopyAside.
  std::map<std::string, std::string> lastRead_;
  // The files whose failed save this launch has reported.
  std::set<std::string> unsavedReported_;
};

}  // namespace game
