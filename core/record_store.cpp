#include "core/record_store.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "config/build_settings.h"
#include "engine/app/app.h"
#include "engine/platform/android_games.h"
#include "engine/platform/ios_games.h"
#include "engine/util/base64.h"
#include "engine/util/file_util.h"
#include "engine/util/json_util.h"
#include "engine/util/wall_clock.h"

namespace game {

using Json = nlohmann::json;

namespace {

constexpr std::size_t kPiece = 384;

// The last part of the name of a copy kept aside: a record the game could not use, or the local
// record a cloud copy replaced.
constexpr char kUnreadable[] = "bad";
constexpr char kReplaced[] = "local";

// Whether two records differ in more than the launch count, which the first load of a launch
// saves in the file alone: on Android the player is not signed in yet, so it never reaches the
// snapshot the sign-in then reads.
bool differBeyondTheCount(Json a, Json b) {
  a.erase("appOpened");
  b.erase("appOpened");
  return a != b;
}

}  // namespace

// ---- base64 in pieces ----

std::string encodeB64(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    text += eng::encodeBase64(bytes.substr(at, kPiece));
  }
  return text;
}

std::optional<std::string> decodeB64(std::string_view text) {
  // Padding may only end the whole text, so every piece but the last must be free of it.
  std::string bytes;
  for (std::size_t at = 0; at < text.size(); at += kPiece) {
    std::string_view piece = text.substr(at, kPiece);
    if (at + kPiece < text.size() && piece.find('=') != std::string_view::npos) {
      return std::nullopt;
    }
    auto part = eng::decodeBase64(piece);
    if (!part) return std::nullopt;
    bytes += *part;
  }
  return bytes;
}

// ---- Files and cloud copies ----

RecordStore::RecordStore(eng::App& app)
    : app_(app), cipher_(eng::AesCipher::fromPassphrase(config::dataFileEncKey)) {
  // Made at launch, before any save: a save killed before its rename left its temporary file,
  // never a record, only clutter.
  eng::removeTemporaryFiles(app_.documentsDir());
}

std::optional<std::string> RecordStore::encodeRecord(const Json& record) const {
  return cipher_.encrypt(eng::jsonText(record));
}

std::optional<Json> RecordStore::decodeRecord(std::string_view cipher) const {
  if (cipher.size() > maxRecordBytes) return std::nullopt;
  auto plain = cipher_.decrypt(cipher);
  if (!plain) return std::nullopt;
  return eng::parseJsonObject(*plain);
}

std::optional<Json> RecordStore::decodeCloudCopy(std::string_view text) const {
  // Refused before decoding: the text of a ciphertext over the limit is never worth the memory.
  if (text.size() > (maxRecordBytes + 2) / 3 * 4) return std::nullopt;
  auto cipher = decodeB64(text);
  return cipher ? decodeRecord(*cipher) : std::nullopt;
}

bool RecordStore::saveTable(const Json& record, const std::string& fileName) {
  if (!eng::isSafeFileName(fileName)) return false;
  // Encrypt before touching the file: a record that cannot be written leaves the old one whole.
  auto cipher = encodeRecord(record);
  if (!cipher) return false;
  std::string why;
  if (!eng::writeFileAtomically(app_.documentsDir() / fileName, *cipher, &why)) {
    // No caller reacts and play goes on, but a player at a desktop should learn that nothing of
    // this session is being kept; once is enough.
    if (unsavedReported_.insert(fileName).second) {
      std::fprintf(stderr, "zuno: %s cannot be saved in %s (%s); progress is not being kept\n",
                   fileName.c_str(), app_.documentsDir().string().c_str(), why.c_str());
    }
    return false;
  }
  // The copy last read is no longer the file's content.
  lastRead_.erase(fileName);
  startCloudCopy(fileName, *cipher);
  return true;
}

void RecordStore::startCloudCopy(const std::string& fileName, const std::string& cipher) {
  std::string text = encodeB64(cipher);
  if (cloud_.androidGames) {
    // The snapshot wins whole at the next sign-in, so it must never end on older content than
    // the file: one write per file at a time, none while a load reads it, and only the newest
    // waiting content follows.
    SnapshotWrite& w = snapshotWrites_[fileName];
    if (w.inFlight || w.readsPending > 0) {
      w.waiting = std::move(text);
      return;
    }
    w.inFlight = true;
    writeSnapshot(fileName, std::move(text));
  } else if (cloud_.keyValueStore) {
    cloud_.keyValueStore->set(fileName, text);
  }
}

void RecordStore::writeSnapshot(const std::string& fileName, std::string text) {
  eng::AndroidGamesService* games = cloud_.androidGames;
  // Not signed in: no copy. The service may hold an open until a sign-in under way completes,
  // and a write started before the sign-in (the first load's new record on a new device) must
  // not land over the progress the sign-in reload is about to read.
  if (!games || !games->isSignedIn()) {
    snapshotWriteDone(fileName);
    return;
  }
  games->openSnapshot(
      fileName, true,
      [this, games, fileName, text = std::move(text)](std::shared_ptr<eng::Snapshot> snapshot) {
        // Not signed in, or the service refused: no copy this time, silently.
        if (!snapshot) {
          snapshotWriteDone(fileName);
          return;
        }
        snapshot->setContents(text);
        games->saveSnapshot(snapshot, "Save slot " + fileName,
                            [this, fileName](bool) { snapshotWriteDone(fileName); });
      });
}

void RecordStore::snapshotWriteDone(const std::string& fileName) {
  SnapshotWrite& w = snapshotWrites_[fileName];
  if (w.waiting && w.readsPending == 0) {
    std::string next = std::move(*w.waiting);
    w.waiting.reset();
    writeSnapshot(fileName, std::move(next));
  } else {
    w.inFlight = false;
  }
}

void RecordStore::snapshotReadDone(const std::string& fileName, bool cloudWon) {
  SnapshotWrite& w = snapshotWrites_[fileName];
  if (w.readsPending > 0) --w.readsPending;
  if (w.readsPending > 0) return;
  // The snapshot's record replaces the one in memory whole: what was saved before it stays in
  // the file only, as the next save writes the replaced record over both.
  if (cloudWon) w.waiting.reset();
  if (w.waiting && !w.inFlight) {
    std::string next = std::move(*w.waiting);
    w.waiting.reset();
    w.inFlight = true;
    writeSnapshot(fileName, std::move(next));
  }
}

ReadResult RecordStore::readLocal(const std::string& fileName) {
  if (!eng::isSafeFileName(fileName)) return {};
  std::filesystem::path file = app_.documentsDir() / fileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > maxRecordBytes) return {ReadStatus::Unreadable, std::nullopt};
  auto bytes = eng::readFile(file);
  if (!bytes) return {ReadStatus::Unreadable, std::nullopt};
  auto record = decodeRecord(*bytes);
  if (!record) return {ReadStatus::Unreadable, std::nullopt};
  lastRead_[fileName] = std::move(*bytes);
  return {ReadStatus::Read, std::move(record)};
}

std::optional<std::string> RecordStore::asideName(const std::string& fileName,
                                                  const char* kind) const {
  std::filesystem::path dir = app_.documentsDir();
  std::string stamp = std::to_string(app_.service<eng::WallClock>().nowSeconds());
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    std::string name = fileName + "." + stamp + (n > 1 ? "-" + std::to_string(n) : "") + "." + kind;
    if (!std::filesystem::exists(dir / name, ec)) return name;
  }
  return std::nullopt;
}

void RecordStore::keepAside(const std::string& fileName) {
  std::filesystem::path dir = app_.documentsDir();
  if (auto name = asideName(fileName, kUnreadable)) {
    std::error_code ec;
    std::filesystem::rename(dir / fileName, dir / *name, ec);
    if (!ec) {
      std::fprintf(stderr, "zuno: %s could not be read; kept as %s\n", fileName.c_str(),
                   name->c_str());
      return;
    }
  }
  std::fprintf(stderr, "zuno: %s could not be read nor kept aside\n", fileName.c_str());
}

void RecordStore::keepLocalAside(const std::string& fileName, const Json& cloudRecord) {
  std::filesystem::path file = app_.documentsDir() / fileName;
  std::error_code ec;
  // Nothing to keep: no file, or one too big to have ever been a record.
  if (!std::filesystem::is_regular_file(file, ec)) return;
  auto size = std::filesystem::file_size(file, ec);
  if (ec || size > maxRecordBytes) return;
  auto bytes = eng::readFile(file);
  if (!bytes) return;
  if (auto local = decodeRecord(*bytes); local && !differBeyondTheCount(*local, cloudRecord)) {
    return;
  }
  auto name = asideName(fileName, kReplaced);
  if (name && eng::writeFileAtomically(app_.documentsDir() / *name, *bytes)) {
    std::fprintf(stderr,
                 "zuno: the cloud copy of %s replaces a different local record; the local one is "
                 "kept as %s\n",
                 fileName.c_str(), name->c_str());
  } else {
    std::fprintf(stderr,
                 "zuno: the cloud copy of %s replaces a different local record, which could not "
                 "be kept aside\n",
                 fileName.c_str());
  }
}

void RecordStore::keepLoadedCopyAside(const std::string& fileName) {
  auto it = lastRead_.find(fileName);
  if (it == lastRead_.end()) return;
  std::string bytes = std::move(it->second);
  lastRead_.erase(it);
  auto name = asideName(fileName, kUnreadable);
  if (name && eng::writeFileAtomically(app_.documentsDir() / *name, bytes)) {
    std::fprintf(stderr, "zuno: %s held values of the wrong type; a copy is kept as %s\n",
                 fileName.c_str(), name->c_str());
  } else {
    std::fprintf(stderr, "zuno: %s held values of the wrong type and could not be kept aside\n",
                 fileName.c_str());
  }
}

std::optional<Json> RecordStore::loadTable(const std::string& fileName) {
  lastRead_.erase(fileName);
  ReadResult read = readLocal(fileName);
  if (read.status == ReadStatus::Unreadable) keepAside(fileName);
  return std::move(read.record);
}

void RecordStore::loadRemoteTable(const std::string& fileName,
                                  std::function<void(std::optional<Json>)> deliver) {
  // The record of a cloud copy's text, remembered as the copy this load read. It replaces the
  // local record whole, so a local file that holds something else is kept aside first.
  auto fromCloud = [this, fileName](std::string_view text) -> std::optional<Json> {
    auto record = decodeCloudCopy(text);
    if (!record) return record;
    lastRead_[fileName] = *decodeB64(text);
    if (eng::isSafeFileName(fileName)) keepLocalAside(fileName, *record);
    return record;
  };
  if (cloud_.androidGames && cloud_.androidGames->isSignedIn()) {
    ++snapshotWrites_[fileName].readsPending;
    cloud_.androidGames->openSnapshot(fileName, false,
                                      [this, fileName, fromCloud, deliver = std::move(deliver)](
                                          std::shared_ptr<eng::Snapshot> snapshot) {
                                        std::optional<Json> record;
                                        if (snapshot) record = fromCloud(snapshot->contents());
                                        const bool cloudWon = record.has_value();
                                        // An unreadable copy must not cost the progress the local
                                        // file holds.
                                        if (!record) record = loadTable(fileName);
                                        snapshotReadDone(fileName, cloudWon);
                                        deliver(std::move(record));
                                      });
    return;
  }
  if (cloud_.keyValueStore) {
    if (auto text = cloud_.keyValueStore->get(fileName)) {
      if (auto record = fromCloud(*text)) {
        deliver(std::move(record));
        return;
      }
    }
  }
  deliver(loadTable(fileName));
}

}  // namespace game
