#include "core/menu_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "config/build_settings.h"
#include "core/achivmentsManager.h"
#include "core/catalog.h"
#include "core/commonData.h"
#include "core/menu_services.h"
#include "core/record_files.h"
#include "core/translation.h"
#include "engine/app/app.h"
#include "engine/platform/android_games.h"
#include "engine/platform/ios_games.h"
#include "engine/platform/standins.h"
#include "engine/platform/system_info.h"
#include "engine/util/base64.h"
#include "engine/util/file_util.h"
#include "engine/util/json_util.h"
#include "engine/util/wall_clock.h"

namespace game {

using Json = nlohmann::json;

namespace {

constexpr std::size_t kPiece = 384;

// A whole value is stored as a JSON integer, so the text of the record stays as players and
// maintainers expect ("250", not "250.0").
Json numberValue(double v) {
  if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 9.0e15) {
    return static_cast<std::int64_t>(v);
  }
  return v;
}

bool isNumber(const Json& record, std::string_view key) {
  auto it = record.find(key);
  return it != record.end() && it->is_number();
}

enum class Kind { Number, Flag, Text, List, Map };

// Every key of the game record whose type is known. A value of another type counts as absent:
// it is dropped, and completed where the key has a value for older records.
struct KnownKey {
  std::string_view key;
  Kind kind;
};
constexpr KnownKey kKnownKeys[] = {
    {"highScore", Kind::Number},
    {"coins", Kind::Number},
    {"usedcoins", Kind::Number},
    {"gems", Kind::Number},
    {"usedgems", Kind::Number},
    {"packs", Kind::Number},
    {"usedpacks", Kind::Number},
    {"packsBought", Kind::Number},
    {"fbPacks", Kind::Flag},
    {"gamesCount", Kind::Number},
    {"totalScore", Kind::Number},
    {"totalMeters", Kind::Number},
    {"bounces", Kind::Number},
    {"bouncesPerfect", Kind::Number},
    {"bouncesGood", Kind::Number},
    {"bouncesEarly", Kind::Number},
    {"bouncesLate", Kind::Number},
    {"jumps", Kind::Number},
    {"adsPressed", Kind::Number},
    {"language", Kind::Text},
    {"unlockedAchivments", Kind::List},
    {"unlockedChallenges", Kind::List},
    {"cards", Kind::Map},
    {"selectedSkin", Kind::Text},
    {"selectedBall", Kind::Text},
    {"selectedField", Kind::Text},
    {"selectedBooster", Kind::Text},
    {"continueProb", Kind::Number},
    {"isPlayPressed", Kind::Flag},
    {"isPacksPressed", Kind::Flag},
    {"isShopPressed", Kind::Flag},
    {"appOpened", Kind::Number},
    {"abVersion", Kind::Number},
    {"letterMargin", Kind::Number},
    {"highestCombo", Kind::Number},
    {"commonPacks", Kind::Number},
    {"rarePacks", Kind::Number},
    {"epicPacks", Kind::Number},
    {"doubleCards", Kind::Number},
    {"totalCards", Kind::Number},
    {"lastGameTime", Kind::Number},
    {"fisrtGameTime", Kind::Number},
    {"fisrtDayReward", Kind::Flag},
    {"gamesCountForInstruct", Kind::Number},
    {"collectCardsShowed", Kind::Flag},
    {"kickOverShowed", Kind::Flag},
    {"jumpOverShowed", Kind::Flag},
    {"tipCircleShown", Kind::Flag},
    {"leaderRewardDate", Kind::Number},
    {"rateUsShown", Kind::Flag},
};

bool hasKind(const Json& v, Kind kind) {
  switch (kind) {
    case Kind::Number:
      return v.is_number();
    case Kind::Flag:
      return v.is_boolean();
    case Kind::Text:
      return v.is_string();
    case Kind::List:
      return v.is_array();
    case Kind::Map:
      return v.is_object();
  }
  return false;
}

// The equipped keys in the order the owned-items load checks them, with their categories.
struct EquippedKey {
  std::string_view key;
  std::string_view category;
  std::string_view fallback;
};
constexpr EquippedKey kEquipped[] = {
    {"selectedSkin", categorySkins, defaultSkin},
    {"selectedBall", categoryBalls, defaultBall},
    {"selectedBooster", categoryBoosts, defaultBooster},
    {"selectedField", categoryFields, defaultField},
};

std::optional<int> rewardNumber(const std::string& name) {
  if (name.empty() || name.size() > 3) return std::nullopt;
  int n = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || std::to_string(n) != name) return std::nullopt;
  return n;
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

// ---- The game record's shape ----

Json newGameRecord(const std::string& language) {
  return Json{
      {"highScore", 0},
      {"coins", 0},
      {"usedcoins", 0},
      {"gems", 25},
      {"usedgems", 0},
      {"packs", 0},
      {"usedpacks", 0},
      {"packsBought", 0},
      {"fbPacks", false},
      {"gamesCount", 0},
      {"totalScore", 0},
      {"totalMeters", 0},
      {"bounces", 0},
      {"bouncesPerfect", 0},
      {"bouncesGood", 0},
      {"bouncesEarly", 0},
      {"bouncesLate", 0},
      {"jumps", 0},
      {"adsPressed", 0},
      {"daysInARow", 0},
      {"language", language},
      {"unlockedAchivments", Json::array()},
      {"unlockedChallenges", Json::array()},
      {"cards", Json::object()},
      {"selectedSkin", defaultSkin},
      {"selectedBall", defaultBall},
      {"selectedField", defaultField},
      {"selectedBooster", defaultBooster},
      {"continueProb", 5},
      {"isPlayPressed", false},
      {"isPacksPressed", false},
      {"isShopPressed", false},
      {"appOpened", 0},
      {"abVersion", 4},
  };
}

std::set<int> claimedRewardNumbers(const Json& gameData) {
  std::set<int> claimed;
  auto it = gameData.find("claimedRewards");
  if (it == gameData.end()) return claimed;
  if (it->is_object()) {
    for (const auto& [name, value] : it->items()) {
      if (value == true) {
        if (auto n = rewardNumber(name)) claimed.insert(*n);
      }
    }
  } else if (it->is_array()) {
    for (std::size_t i = 0; i < it->size(); ++i) {
      if ((*it)[i] == true) claimed.insert(static_cast<int>(i) + 1);
    }
  }
  return claimed;
}

namespace {

// The object form of the claimed rewards: "n": true for each claimed reward n.
Json claimedObject(const Json& gameData) {
  Json form = Json::object();
  for (int n : claimedRewardNumbers(gameData)) form[std::to_string(n)] = true;
  return form;
}

}  // namespace

bool isRewardClaimed(const Json& gameData, int reward) {
  return claimedRewardNumbers(gameData).count(reward) > 0;
}

void setRewardClaimed(Json& gameData, int reward) {
  if (reward < 1) return;
  auto it = gameData.find("claimedRewards");
  if (it == gameData.end() || !it->is_object())
    gameData["claimedRewards"] = claimedObject(gameData);
  gameData["claimedRewards"][std::to_string(reward)] = true;
}

void completeGameRecord(Json& gameData, const std::string& systemLanguage,
                        const std::function<void()>& afterLanguage) {
  for (const KnownKey& k : kKnownKeys) {
    auto it = gameData.find(k.key);
    if (it != gameData.end() && !hasKind(*it, k.kind)) gameData.erase(it);
  }
  auto completeCount = [&gameData](std::string_view key, double value) {
    if (!isNumber(gameData, key)) gameData[std::string(key)] = numberValue(value);
  };

  if (!gameData.contains("cards")) gameData["cards"] = Json::object();

  // Both saved forms read as the set of reward numbers; memory and the next save hold the
  // object form, so a claim is found again by its number whichever form it came in.
  gameData["claimedRewards"] = claimedObject(gameData);

  completeCount("packs", 0);

  // The continue offer and the settlement rely on exactly ten numbers: a stored list keeps its
  // numbers in place (the settlement writes them as a ring), the rest take the average score.
  {
    double average = eng::readCount(gameData, "totalScore") /
                     std::max(eng::readCount(gameData, "gamesCount"), 1.0);
    Json scores = Json::array();
    auto it = gameData.find("lastScores");
    for (std::size_t i = 0; i < 10; ++i) {
      if (it != gameData.end() && it->is_array() && i < it->size() && (*it)[i].is_number()) {
        scores.push_back((*it)[i]);
      } else {
        scores.push_back(numberValue(average));
      }
    }
    gameData["lastScores"] = std::move(scores);
  }

  if (!gameData.contains("language")) gameData["language"] = systemLanguage;
  if (afterLanguage) afterLanguage();

  completeCount("letterMargin", 10);
  completeCount("packsBought", 0);
  completeCount("usedcoins", 0);
  completeCount("usedgems", 0);
  completeCount("gems", 0);
  completeCount("usedpacks", 0);
  completeCount("adsPressed", 0);
  // Older versions wrote false for a streak that had not begun.
  completeCount("daysInARow", 0);
  completeCount("appOpened", 0);
  completeCount("highestCombo", 0);
  completeCount("totalMeters", 0);
  completeCount("commonPacks", 0);
  completeCount("rarePacks", 0);
  completeCount("epicPacks", 0);
  completeCount("doubleCards", 0);
  completeCount("totalCards", static_cast<double>(gameData["cards"].size()));
}

bool validateEquipped(Json& gameData, const Json* shopItems) {
  const Catalog& catalog = loadCatalog();
  bool changed = false;
  for (const EquippedKey& e : kEquipped) {
    std::string id = eng::readText(gameData, e.key);
    bool ok = !id.empty() && catalog.isInCategory(id, e.category) &&
              (!shopItems || eng::readFlag(*shopItems, id));
    if (!ok) {
      gameData[std::string(e.key)] = e.fallback;
      changed = true;
    }
  }
  return changed;
}

// ---- Files and cloud copies ----

RecordStore::RecordStore(eng::App& app)
    : app_(app), cipher_(eng::AesCipher::fromPassphrase(config::dataFileEncKey)) {}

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
  if (!eng::writeFileAtomically(app_.documentsDir() / fileName, *cipher)) return false;
  startCloudCopy(fileName, *cipher);
  return true;
}

void RecordStore::startCloudCopy(const std::string& fileName, const std::string& cipher) {
  CommonData& hub = commonData();
  std::string text = encodeB64(cipher);
  if (hub.androidGamesService) {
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
  } else if (hub.keyValueStore) {
    hub.keyValueStore->set(fileName, text);
  }
}

void RecordStore::writeSnapshot(const std::string& fileName, std::string text) {
  eng::AndroidGamesService* games = commonData().androidGamesService;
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
  return {ReadStatus::Read, std::move(record)};
}

void RecordStore::keepAside(const std::string& fileName) {
  std::filesystem::path dir = app_.documentsDir();
  std::string stamp = std::to_string(app_.service<eng::WallClock>().nowSeconds());
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    std::string name = fileName + "." + stamp + (n > 1 ? "-" + std::to_string(n) : "") + ".bad";
    if (std::filesystem::exists(dir / name, ec)) continue;
    std::filesystem::rename(dir / fileName, dir / name, ec);
    if (!ec) {
      std::fprintf(stderr, "zuno: %s could not be read; kept as %s\n", fileName.c_str(),
                   name.c_str());
      return;
    }
    break;
  }
  std::fprintf(stderr, "zuno: %s could not be read nor kept aside\n", fileName.c_str());
}

std::optional<Json> RecordStore::loadTable(const std::string& fileName) {
  ReadResult read = readLocal(fileName);
  if (read.status == ReadStatus::Unreadable) keepAside(fileName);
  return std::move(read.record);
}

void RecordStore::loadRemoteTable(const std::string& fileName,
                                  std::function<void(std::optional<Json>)> deliver) {
  CommonData& hub = commonData();
  if (hub.androidGamesService && hub.androidGamesService->isSignedIn()) {
    ++snapshotWrites_[fileName].readsPending;
    hub.androidGamesService->openSnapshot(
        fileName, false,
        [this, fileName, deliver = std::move(deliver)](std::shared_ptr<eng::Snapshot> snapshot) {
          std::optional<Json> record;
          if (snapshot) record = decodeCloudCopy(snapshot->contents());
          const bool cloudWon = record.has_value();
          // An unreadable copy must not cost the progress the local file holds.
          if (!record) record = loadTable(fileName);
          snapshotReadDone(fileName, cloudWon);
          deliver(std::move(record));
        });
    return;
  }
  if (hub.keyValueStore) {
    if (auto text = hub.keyValueStore->get(fileName)) {
      if (auto record = decodeCloudCopy(*text)) {
        deliver(std::move(record));
        return;
      }
    }
  }
  deliver(loadTable(fileName));
}

// ---- The load sequence ----

void loadGameData(eng::App& app, std::optional<Json> record) {
  CommonData& hub = commonData();
  eng::SystemInfo& system = app.service<eng::SystemInfo>();
  hub.gameData = record ? std::move(*record) : newGameRecord(system.localeLanguage());

  if (hub.hooks.setFirstGame)
    hub.hooks.setFirstGame(eng::readCount(hub.gameData, "gamesCount") == 0);

  completeGameRecord(hub.gameData, system.localeLanguage(), [&] {
    setCurrentLanguage(&hub.gameData, system.interfaceLanguage());
    if (hub.hooks.relabelMenuButtons) hub.hooks.relabelMenuButtons();
  });
  // Ids from saved data name pictures later: only catalog items of the right category stay.
  validateEquipped(hub.gameData, nullptr);
  // Unlocks that came with a cloud copy must survive the next settlement's rewrite of the lists.
  restoreAchivmentsManager(hub.gameData);
  // Signed in (the sign-in's reload): every unlock, those of the cloud copy too, reaches the
  // games service, which ignores repeats; posts dropped while signed out arrive now.
  if (hub.androidGamesService && hub.androidGamesService->isSignedIn()) repostUnlockedAchivments();

  int level = playerLevel(eng::readCount(hub.gameData, "totalMeters"));
  if (hub.hooks.showLevelTexts) hub.hooks.showLevelTexts(level, levelName(level));

  RecordStore& store = app.service<RecordStore>();
  store.loadRemoteTable(SHOP_FILE,
                        [&app](std::optional<Json> items) { loadShopData(app, std::move(items)); });

  if (!store.launchCounted()) {
    store.markLaunchCounted();
    hub.gameData["appOpened"] = numberValue(eng::readCount(hub.gameData, "appOpened") + 1);
    store.saveTable(hub.gameData, GAME_DATA_FILE);
    app.service<MenuServices>().logAppOpensWhenReady();
  }

  if (hub.hooks.giveDailyReward) hub.hooks.giveDailyReward();
}

void loadShopData(eng::App& /*app*/, std::optional<Json> record) {
  CommonData& hub = commonData();
  hub.shopItems = record && record->is_object() ? std::move(*record) : Json::object();
  for (std::string_view id : {defaultSkin, defaultField, defaultBooster, defaultBall}) {
    hub.shopItems[std::string(id)] = true;
  }
  if (!hub.gameData.is_object()) return;
  validateEquipped(hub.gameData, &hub.shopItems);
  hub.selectedSkin = eng::readText(hub.gameData, "selectedSkin");
  hub.selectedBall = eng::readText(hub.gameData, "selectedBall");
  hub.selectedBooster = eng::readText(hub.gameData, "selectedBooster");
  hub.selectedField = eng::readText(hub.gameData, "selectedField");
  if (hub.hooks.restartMenuHero) hub.hooks.restartMenuHero();
}

void loadRecordsAtFirstShow(eng::App& app) {
  CommonData& hub = commonData();
  if (!hub.gameData.is_null()) return;
  hub.loadAfterLogin = [&app] {
    app.service<RecordStore>().loadRemoteTable(GAME_DATA_FILE, [&app](std::optional<Json> record) {
      loadGameData(app, std::move(record));
    });
  };
  hub.loadAfterLogin();
}

void installRecordFunctions(eng::App& app) {
  CommonData& hub = commonData();
  RecordStore& store = app.service<RecordStore>();
  hub.saveTable = [&store](const Json& record, const std::string& fileName) {
    return store.saveTable(record, fileName);
  };
  hub.loadTable = [&store](const std::string& fileName) { return store.loadTable(fileName); };
}

}  // namespace game
