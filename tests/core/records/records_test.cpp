// The saved records: file format, completion, the equipped-item check, the choice of source,
// the launch's count, unreadable saves and the cloud copies.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <algorithm>
#include <chrono>
#include <deque>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "core/catalog.h"
#include "core/record_files.h"
#include "engine/util/base64.h"
#include "tests/core/records/menu_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/idle_games.h"
#include "tests/support/kill_count.h"

namespace {

using records_test::encrypted;
using records_test::Json;
using records_test::MenuApp;
using records_test::readBytes;
using records_test::writeBytes;

std::string hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// A plain base64 encoder of our own, to check the piecewise one against.
std::string referenceBase64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 |
                 (unsigned char)bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    unsigned v = (unsigned char)bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= (unsigned char)bytes[i + 1] << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

int linesWith(const std::string& text, const std::string& part) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

// The copies kept aside in a folder: unreadable records (".bad"), or local records a cloud copy
// replaced (".local").
std::vector<std::filesystem::path> badFiles(const std::filesystem::path& dir,
                                            const char* kind = ".bad") {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() == kind) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}
std::vector<std::filesystem::path> replacedFiles(const std::filesystem::path& dir) {
  return badFiles(dir, ".local");
}

// ---- Format ----

TEST(RecordFormat, FileHoldsPinnedCiphertextOnly) {
  MenuApp m;
  // Key and vector come from the passphrase by PBKDF2-HMAC-SHA256 (salt "zuno-records-v1",
  // 4096 rounds, 48 bytes: key then vector), AES-256-CBC with PKCS#7. Worked out apart from the
  // game; released saves depend on it never changing.
  EXPECT_EQ(hex(*m.store().encodeRecord(Json{{"coins", 12}})), "9ee50fc9270e0c614195b78b3c45e24d");

  Json record{{"coins", 12}};
  ASSERT_TRUE(m.store().saveTable(record, game::GAME_DATA_FILE));
  std::string bytes = readBytes(m.documents() / game::GAME_DATA_FILE);
  EXPECT_EQ(hex(bytes), "9ee50fc9270e0c614195b78b3c45e24d");
  EXPECT_FALSE(eng::parseJsonObject(bytes).has_value());
  EXPECT_EQ(m.store().loadTable(game::GAME_DATA_FILE), record);
  EXPECT_FALSE(m.store().loadTable("nothing.dat").has_value());
}

TEST(RecordFormat, Base64InPiecesEqualsTheWhole) {
  for (std::size_t size : {0u, 1u, 383u, 384u, 385u, 400u, 1000u}) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xff);
    std::string text = game::encodeB64(bytes);
    EXPECT_EQ(text, referenceBase64(bytes)) << size;
    EXPECT_EQ(game::decodeB64(text), bytes) << size;
  }
  // A 400-byte ciphertext: pieces of 384 and 16 bytes, one text with padding only at its end.
  std::string cipher(400, '\x9c');
  std::string text = game::encodeB64(cipher);
  EXPECT_EQ(text.size(), 536u);
  EXPECT_EQ(text.find('='), 534u);

  // Padding inside the text (a piece that ended early) is not standard base64.
  std::string early = eng::encodeBase64(std::string(383, 'a')) + eng::encodeBase64("bcd");
  EXPECT_FALSE(game::decodeB64(early).has_value());
  EXPECT_FALSE(game::decodeB64("QUJD*").has_value());
}

// ---- Completion ----

TEST(RecordCompletion, FreshStart) {
  MenuApp m;
  m.showMenu();
  const Json& g = m.hub().gameData;
  ASSERT_TRUE(g.is_object());
  Json fresh = game::newGameRecord("en");
  EXPECT_EQ(fresh.size(), 34u);
  for (const auto& [key, value] : fresh.items()) {
    if (key != "appOpened") {
      EXPECT_EQ(g[key], value) << key;
    }
  }
  EXPECT_EQ(g["gems"], 25);
  EXPECT_EQ(g["appOpened"], 1);
  EXPECT_EQ(g["claimedRewards"], Json::object());
  EXPECT_EQ(g["lastScores"], Json(std::vector<int>(10, 0)));
  EXPECT_EQ(g["letterMargin"], 10);
  for (const char* key : {"daysInARow", "highestCombo", "commonPacks", "rarePacks", "epicPacks",
                          "doubleCards", "totalCards"}) {
    EXPECT_EQ(g[key], 0) << key;
  }
  EXPECT_EQ(m.hub().shopItems,
            (Json{{"Kolani", true}, {"Castle", true}, {"fireBall", true}, {"NormalBall", true}}));
  EXPECT_EQ(m.hub().selectedSkin, "Kolani");
  EXPECT_EQ(m.hub().selectedBooster, "fireBall");
  // The count saved the new record; the owned items reach their file only with their own save.
  EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE), g);
  EXPECT_FALSE(std::filesystem::exists(m.documents() / game::SHOP_FILE));
}

TEST(RecordCompletion, OlderRecords) {
  struct Case {
    const char* name;
    Json stored;
    Json expected;  // members the completed record must hold (null: must be absent)
  };
  const Case cases[] = {
      {"average of the scores",
       {{"totalScore", 1000}, {"gamesCount", 4}},
       {{"lastScores", std::vector<int>(10, 250)},
        {"gems", 0},
        {"abVersion", nullptr},
        {"continueProb", nullptr},
        {"letterMargin", 10}}},
      {"no games divides by one",
       {{"totalScore", 30}, {"gamesCount", 0}},
       {{"lastScores", std::vector<int>(10, 30)}}},
      {"fractions stay",
       {{"totalScore", 10}, {"gamesCount", 4}},
       {{"lastScores", std::vector<double>(10, 2.5)}}},
      {"a short or mixed list is made ten numbers in place",
       {{"totalScore", 40}, {"gamesCount", 2}, {"lastScores", {7, "x", 9}}},
       {{"lastScores", {7, 20, 9, 20, 20, 20, 20, 20, 20, 20}}}},
      {"a long list keeps its first ten",
       {{"lastScores", std::vector<int>(12, 3)}},
       {{"lastScores", std::vector<int>(10, 3)}}},
      {"a streak saved as false is day 0", {{"daysInARow", false}}, {{"daysInARow", 0}}},
      {"values of the wrong type count as absent",
       {{"gems", "many"}, {"coins", "lots"}, {"cards", {1, 2}}, {"isPlayPressed", 1}},
       {{"gems", 0}, {"coins", nullptr}, {"cards", Json::object()}, {"isPlayPressed", nullptr}}},
      {"kept values and unknown keys survive",
       {{"gems", 7}, {"letterMargin", 12.5}, {"abVersion", 3}, {"custom", "x"}},
       {{"gems", 7}, {"letterMargin", 12.5}, {"abVersion", 3}, {"custom", "x"}}},
      {"cards counted", {{"cards", {{"temp1", true}, {"temp9", true}}}}, {{"totalCards", 2}}},
      {"language from the system", Json::object(), {{"language", "he"}}},
      {"saved language kept", {{"language", "it"}}, {{"language", "it"}}},
  };
  for (const Case& c : cases) {
    Json g = c.stored;
    game::completeGameRecord(g, "he");
    for (const auto& [key, value] : c.expected.items()) {
      if (value.is_null()) {
        EXPECT_FALSE(g.contains(key)) << c.name << ": " << key;
      } else {
        EXPECT_EQ(g[key], value) << c.name << ": " << key;
      }
    }
    EXPECT_EQ(g["lastScores"].size(), 10u) << c.name;
  }
}

TEST(RecordCompletion, RelabelComesRightAfterTheLanguage) {
  Json g = Json::object();
  bool called = false;
  game::completeGameRecord(g, "de", [&] {
    called = true;
    EXPECT_EQ(g["language"], "de");
    EXPECT_TRUE(g.contains("lastScores"));
    EXPECT_FALSE(g.contains("letterMargin"));
  });
  EXPECT_TRUE(called);
}

TEST(RecordCompletion, ClaimedRewardsInEitherFormAreFoundAgain) {
  struct Case {
    const char* name;
    Json stored;
    std::set<int> claimed;
  };
  const Case cases[] = {
      {"object", {{"3", true}, {"21", true}, {"5", false}}, {3, 21}},
      {"array", {true, nullptr, false, true}, {1, 4}},
      {"empty array", Json::array(), {}},
      {"odd names ignored", {{"x", true}, {"07", true}, {"2", true}}, {2}},
  };
  for (const Case& c : cases) {
    MenuApp m;
    Json g{{"claimedRewards", c.stored}};
    EXPECT_EQ(game::claimedRewardNumbers(g), c.claimed) << c.name;
    game::completeGameRecord(g, "en");
    ASSERT_TRUE(m.store().saveTable(g, game::GAME_DATA_FILE));
    Json loaded = *m.store().loadTable(game::GAME_DATA_FILE);
    EXPECT_EQ(game::claimedRewardNumbers(loaded), c.claimed) << c.name;
    for (int n = 1; n <= 21; ++n) {
      EXPECT_EQ(game::isRewardClaimed(loaded, n), c.claimed.count(n) > 0) << c.name << " " << n;
    }
  }
  // A claim made on a record still in the array form keeps the older claims.
  Json g{{"claimedRewards", {false, true}}};
  game::setRewardClaimed(g, 6);
  EXPECT_EQ(game::claimedRewardNumbers(g), (std::set<int>{2, 6}));
  EXPECT_TRUE(g["claimedRewards"].is_object());
}

// ---- Equipped items ----

TEST(RecordEquipped, OnlyOwnedItemsOfTheRightCategoryStay) {
  const game::Catalog& catalog = game::loadCatalog();
  std::string otherSkin = catalog.category(game::categorySkins)->rows.at(1)->id;
  std::string otherBall = catalog.category(game::categoryBalls)->rows.at(1)->id;
  ASSERT_NE(otherSkin, "Kolani");
  ASSERT_NE(otherBall, "NormalBall");

  struct Case {
    const char* name;
    Json equipped;
    Json owned;
    std::string skin, ball, booster, field;
  };
  const Case cases[] = {
      {"owned skin stays",
       {{"selectedSkin", otherSkin}},
       {{otherSkin, true}},
       otherSkin,
       "NormalBall",
       "fireBall",
       "Castle"},
      {"unowned skin",
       {{"selectedSkin", otherSkin}},
       Json::object(),
       "Kolani",
       "NormalBall",
       "fireBall",
       "Castle"},
      {"a ball worn as skin",
       {{"selectedSkin", otherBall}},
       {{otherBall, true}},
       "Kolani",
       "NormalBall",
       "fireBall",
       "Castle"},
      {"an id that is no item",
       {{"selectedSkin", "../../x"}},
       {{"../../x", true}},
       "Kolani",
       "NormalBall",
       "fireBall",
       "Castle"},
      {"wrong type",
       {{"selectedBall", 5}},
       Json::object(),
       "Kolani",
       "NormalBall",
       "fireBall",
       "Castle"},
      {"owned ball stays",
       {{"selectedBall", otherBall}},
       {{otherBall, true}},
       "Kolani",
       otherBall,
       "fireBall",
       "Castle"},
  };
  for (const Case& c : cases) {
    MenuApp m;
    Json g = c.equipped;
    g["gamesCount"] = 3;
    m.writeRecord(game::GAME_DATA_FILE, g);
    m.writeRecord(game::SHOP_FILE, c.owned);
    m.showMenu();
    const Json& rec = m.hub().gameData;
    EXPECT_EQ(rec["selectedSkin"], c.skin) << c.name;
    EXPECT_EQ(rec["selectedBall"], c.ball) << c.name;
    EXPECT_EQ(rec["selectedBooster"], c.booster) << c.name;
    EXPECT_EQ(rec["selectedField"], c.field) << c.name;
    EXPECT_EQ(m.hub().selectedSkin, c.skin) << c.name;
    EXPECT_EQ(m.hub().selectedBall, c.ball) << c.name;
    EXPECT_EQ(m.hub().selectedBooster, c.booster) << c.name;
    EXPECT_EQ(m.hub().selectedField, c.field) << c.name;
  }
}

// ---- Sources ----

TEST(RecordSource, IosCloudEntryWinsOverNewerLocalFile) {
  MenuApp m("ios");
  m.writeRecord(game::GAME_DATA_FILE, {{"coins", 5}, {"gamesCount", 9}});
  const std::string local = readBytes(m.documents() / game::GAME_DATA_FILE);
  m.loadMenu();
  // What an earlier save left in the key-value store.
  m.hub().keyValueStore->set(
      game::GAME_DATA_FILE,
      game::encodeB64(encrypted(Json{{"coins", 99}, {"gamesCount", 2}}.dump())));
  game::loadRecordsAtFirstShow(m.app());
  EXPECT_EQ(m.hub().gameData["coins"], 99);
  // The launch's count wrote the cloud's record over the file, and the cloud again.
  EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE)["coins"], 99);
  Json cloud =
      *m.store().decodeRecord(*game::decodeB64(*m.hub().keyValueStore->get(game::GAME_DATA_FILE)));
  EXPECT_EQ(cloud["appOpened"], 1);
  // The local record it replaced is kept aside as it was.
  auto kept = replacedFiles(m.documents());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(readBytes(kept[0]), local);
  EXPECT_EQ(kept[0].filename().string().rfind("zunoPro.dat.", 0), 0u);
  EXPECT_TRUE(badFiles(m.documents()).empty());
}

// Only a local record that holds something the cloud copy lacks is kept aside: not the same
// record, nor one that differs only by the launch count the first load saves in the file alone.
TEST(RecordSource, ACloudCopyEqualToTheFileKeepsNothingAside) {
  const Json cloud = {{"coins", 7}, {"gamesCount", 2}, {"appOpened", 3}};
  for (const Json& local : {cloud, Json{{"coins", 7}, {"gamesCount", 2}, {"appOpened", 4}}}) {
    MenuApp m("ios");
    m.writeRecord(game::GAME_DATA_FILE, local);
    m.loadMenu();
    m.hub().keyValueStore->set(game::GAME_DATA_FILE, game::encodeB64(encrypted(cloud.dump())));
    game::loadRecordsAtFirstShow(m.app());
    EXPECT_EQ(m.hub().gameData["appOpened"], 4) << local;
    EXPECT_TRUE(replacedFiles(m.documents()).empty()) << local;
  }
}

TEST(RecordSource, IosUnreadableCloudEntryFallsBackToTheFile) {
  MenuApp m("ios");
  m.writeRecord(game::GAME_DATA_FILE, {{"coins", 5}});
  m.loadMenu();
  m.hub().keyValueStore->set(game::GAME_DATA_FILE, "not base64 at all!");
  game::loadRecordsAtFirstShow(m.app());
  EXPECT_EQ(m.hub().gameData["coins"], 5);
}

TEST(RecordSource, AndroidSnapshotAfterSignIn) {
  struct Case {
    const char* name;
    Json standins;
    bool snapshotReadable;
    int coinsAfterSignIn;
  };
  const Case cases[] = {
      {"snapshot wins", nullptr, true, 99},
      {"snapshot cannot be opened", {{"snapshotOpen", {{"fail", true}}}}, true, 5},
      {"snapshot garbled", nullptr, false, 5},
      {"sign-in fails", {{"signIn", {{"fail", true}}}}, true, 5},
  };
  for (const Case& c : cases) {
    MenuApp m("android", c.standins);
    m.writeRecord(game::GAME_DATA_FILE, {{"coins", 5}, {"gamesCount", 1}});
    if (c.snapshotReadable) {
      m.writeSnapshot(game::GAME_DATA_FILE, {{"coins", 99}, {"gamesCount", 1}});
    } else {
      writeBytes(m.snapshotFile(game::GAME_DATA_FILE), R"({"contents":"QUJD","description":""})");
    }
    m.showMenu();
    // Before the sign-in completes only the local file can be read.
    EXPECT_EQ(m.hub().gameData["coins"], 5) << c.name;
    const std::string local = readBytes(m.documents() / game::GAME_DATA_FILE);
    m.frames(10);
    // The local record a snapshot replaces is kept aside as it was at the sign-in.
    auto kept = replacedFiles(m.documents());
    ASSERT_EQ(kept.size(), c.coinsAfterSignIn == 99 ? 1u : 0u) << c.name;
    if (!kept.empty()) {
      EXPECT_EQ(readBytes(kept[0]), local) << c.name;
    }
    EXPECT_EQ(m.hub().gpgsConnected, std::optional<bool>(true)) << c.name;
    EXPECT_EQ(m.hub().gameData["coins"], c.coinsAfterSignIn) << c.name;
    // The opening was counted once, at the first load; the reload neither counts nor saves.
    EXPECT_EQ(m.hub().gameData["appOpened"], c.coinsAfterSignIn == 99 ? 0 : 1) << c.name;
    EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE)["coins"], 5) << c.name;
    EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE)["appOpened"], 1) << c.name;
  }
}

TEST(RecordSource, OneLaunchCountAcrossLaunches) {
  auto dir = std::make_shared<testing_support::TempDir>();
  for (int launch = 1; launch <= 2; ++launch) {
    MenuApp m(dir, "android", nullptr);
    m.showMenu();
    m.frames(10);  // the sign-in reload loads the record a second time
    EXPECT_EQ(m.hub().gameData["appOpened"], launch);
    EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE)["appOpened"], launch);
    std::vector<std::string> names = m.eventNames();
    std::string milestone = "App opened " + std::to_string(launch) + " times in version 4";
    EXPECT_EQ(std::count(names.begin(), names.end(), milestone), 1);
  }
}

// A player on a new device: no local file, progress in the snapshot. The first load makes a new
// record and saves it before the sign-in; however slow the service is, that save must not reach
// the snapshot once the player is signed in, and the reload must find the progress.
TEST(RecordSource, NewDeviceKeepsTheSnapshotsProgress) {
  const Json cases[] = {
      nullptr,
      {{"snapshotOpen", {{"delayFrames", 5}}}},
      {{"snapshotOpen", {{"delayFrames", 5}}}, {"snapshotSave", {{"delayFrames", 5}}}},
      {{"gamesInit", {{"delayFrames", 3}}}, {"snapshotOpen", {{"delayFrames", 9}}}},
  };
  for (const Json& standins : cases) {
    MenuApp m("android", standins);
    m.writeSnapshot(game::GAME_DATA_FILE, {{"coins", 99}, {"gamesCount", 3}});
    m.showMenu();
    EXPECT_EQ(m.hub().gameData["gems"], 25) << standins;  // the new record of the first load
    m.frames(40);
    EXPECT_EQ(m.hub().gameData["coins"], 99) << standins;
    EXPECT_EQ(m.snapshotRecord(game::GAME_DATA_FILE)["coins"], 99) << standins;
  }
}

// A save made while the sign-in reload is still reading the snapshot (a claim on a new device)
// must not land in the snapshot behind the read: when the snapshot wins, the content of before
// the reload stays out of it; when there was none, the save follows the fallback to the file.
TEST(RecordSource, SaveDuringTheReloadsReadWaitsForIt) {
  struct Case {
    const char* name;
    bool snapshot;
    int coinsInMemory, coinsInCloud;
  };
  const Case cases[] = {
      {"snapshot wins", true, 99, 99},
      {"no snapshot: the file's record", false, 40, 40},
  };
  for (const Case& c : cases) {
    MenuApp m("android", {{"snapshotOpen", {{"delayFrames", 6}}}});
    if (c.snapshot) m.writeSnapshot(game::GAME_DATA_FILE, {{"coins", 99}, {"gamesCount", 3}});
    m.showMenu();
    for (int i = 0; i < 20 && !m.hub().gpgsConnected; ++i) m.frames(1);
    ASSERT_TRUE(m.hub().gpgsConnected) << c.name;
    Json claimed = m.hub().gameData;
    claimed["coins"] = 40;
    m.hub().gameData = claimed;
    ASSERT_TRUE(m.store().saveTable(claimed, game::GAME_DATA_FILE)) << c.name;
    m.frames(40);
    EXPECT_EQ(m.hub().gameData["coins"], c.coinsInMemory) << c.name;
    EXPECT_EQ(m.snapshotRecord(game::GAME_DATA_FILE)["coins"], c.coinsInCloud) << c.name;
    // The file keeps the save until the next one writes the record in memory over it.
    EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE)["coins"], 40) << c.name;
  }
}

// A kill between a save's local file and its cloud copy leaves the file newer than the copy, and
// the copy wins whole at the next load that reads it (the first load on iOS, the sign-in's on
// Android). The newer local record is then kept aside byte for byte, and only then.
TEST(RecordSource, AKillBeforeTheCloudCopyKeepsTheNewerLocalRecordAside) {
  std::mt19937 random(20270103);
  const int kills = testing_support::killCount("ZUNO_CLOUD_KILLS", 30);
  for (const std::string platform : {"ios", "android"}) {
    SCOPED_TRACE(platform);
    auto dir = std::make_shared<testing_support::TempDir>();
    const std::filesystem::path documents = dir->path() / "documents";
    int newerLocal = 0;
    for (int kill = 0; kill < kills; ++kill) {
      {
        MenuApp m(dir, platform, nullptr);
        m.showMenu();
        m.frames(10);  // signed in, on Android
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          // Progress saved as the screens save it, a frame apart, in records of varied size.
          for (int i = 0;; ++i) {
            Json record = m.hub().gameData;
            record["coins"] = kill * 100000 + i;
            record["padding"] = std::string(std::mt19937(kill * 7919 + i)() % 20000, 'p');
            m.hub().gameData = record;
            m.hub().saveTable(record, game::GAME_DATA_FILE);
            m.frames(1);
          }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
      }
      const std::string killed = readBytes(documents / game::GAME_DATA_FILE);
      const Json local = *eng::parseJsonObject(
          *eng::AesCipher::fromPassphrase(config::dataFileEncKey).decrypt(killed));

      MenuApp m(dir, platform, nullptr);
      Json cloud = m.snapshotRecord(game::GAME_DATA_FILE);
      if (platform == "ios") {
        auto entries = eng::readJsonObjectFile(m.platformDir() / "cloud" / "keyvalue.json");
        auto record = m.store().decodeCloudCopy(eng::readText(*entries, game::GAME_DATA_FILE));
        cloud = record ? *record : Json(nullptr);
      }
      if (!cloud.is_null() && local["coins"] != cloud["coins"]) ++newerLocal;
      const auto before = replacedFiles(documents);
      m.showMenu();
      // What the file holds when the cloud copy is read: on Android the first load has counted
      // the launch in it.
      const std::string replaced =
          platform == "ios" ? killed : readBytes(documents / game::GAME_DATA_FILE);
      m.frames(10);
      const Json winner = cloud.is_null() ? local : cloud;
      EXPECT_EQ(m.hub().gameData["coins"], winner["coins"]) << "kill " << kill;

      std::vector<std::filesystem::path> kept;
      for (const auto& file : replacedFiles(documents)) {
        if (std::find(before.begin(), before.end(), file) == before.end()) kept.push_back(file);
      }
      if (!cloud.is_null() && local["coins"] != cloud["coins"]) {
        ASSERT_EQ(kept.size(), 1u) << "kill " << kill;
        EXPECT_TRUE(readBytes(kept[0]) == replaced) << "kill " << kill << ": kept aside altered";
      } else {
        EXPECT_TRUE(kept.empty()) << "kill " << kill;
      }
      // The next save writes the record in memory over the file and the cloud copy alike.
      m.hub().saveTable(m.hub().gameData, game::GAME_DATA_FILE);
      m.frames(10);
    }
    RecordProperty(platform + "KillsThatLeftTheLocalRecordNewer", newerLocal);
    // Enough kills land between the two writes to show the keeping aside at work.
    if (kills >= 20) {
      EXPECT_GT(newerLocal, 0);
    }
  }
}

// ---- Unreadable saves ----

TEST(RecordUnreadable, LocalFileIsKeptAsideAndTheGameGoesOn) {
  std::string good = encrypted(Json{{"coins", 40}}.dump());
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() - 5)},
      {"one block short", good.substr(0, good.size() - 16)},
      {"garbled", std::string(64, '\x5a')},
      {"wrong key", encrypted(Json{{"coins", 40}}.dump(), "another-pass")},
      {"not an object", encrypted("[1,2,3]")},
      {"plain JSON text", R"({"coins":40})"},
      {"empty", ""},
      {"too big", encrypted(std::string(1 << 20, ' ') + "{}")},
  };
  for (const Case& c : cases) {
    MenuApp m;
    writeBytes(m.documents() / game::GAME_DATA_FILE, c.bytes);
    m.showMenu();
    m.frames(5);
    EXPECT_EQ(m.hub().gameData["gems"], 25) << c.name;  // a new record
    EXPECT_EQ(m.hub().gameData["appOpened"], 1) << c.name;
    auto bad = badFiles(m.documents());
    ASSERT_EQ(bad.size(), 1u) << c.name;
    EXPECT_EQ(readBytes(bad[0]), c.bytes) << c.name;
    EXPECT_EQ(bad[0].filename().string().rfind("zunoPro.dat.", 0), 0u) << c.name;
    EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE)["gems"], 25) << c.name;
  }
}

TEST(RecordUnreadable, OwnedItemsFileToo) {
  MenuApp m;
  m.writeRecord(game::GAME_DATA_FILE, {{"gamesCount", 2}});
  writeBytes(m.documents() / game::SHOP_FILE, "garbage!");
  m.showMenu();
  EXPECT_EQ(m.hub().shopItems.size(), 4u);
  ASSERT_EQ(badFiles(m.documents()).size(), 1u);
  EXPECT_EQ(readBytes(badFiles(m.documents())[0]), "garbage!");
}

TEST(RecordUnreadable, KnownKeysOfTheWrongTypeKeepTheLoadedCopyAside) {
  struct Case {
    const char* name;
    Json record;
    bool keptAside;
  };
  const Case cases[] = {
      {"coins as text", {{"coins", "120"}, {"gems", 30}, {"gamesCount", 3}}, true},
      {"a list as a number", {{"unlockedAchivments", 4}, {"gems", 30}}, true},
      {"rewards as text", {{"claimedRewards", "1,2"}, {"gems", 30}}, true},
      // Older versions wrote false for a streak not begun, and rewards as a list.
      {"older streak and rewards",
       {{"daysInARow", false}, {"claimedRewards", {true}}, {"gems", 30}},
       false},
  };
  for (const Case& c : cases) {
    MenuApp m;
    m.writeRecord(game::GAME_DATA_FILE, c.record);
    const std::string original = readBytes(m.documents() / game::GAME_DATA_FILE);
    m.showMenu();
    m.frames(3);
    // The record is used, completed, and saved with the launch's count.
    EXPECT_EQ(m.hub().gameData["gems"], 30) << c.name;
    EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE)["appOpened"], 1) << c.name;
    auto bad = badFiles(m.documents());
    if (!c.keptAside) {
      EXPECT_TRUE(bad.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(bad.size(), 1u) << c.name;
    EXPECT_EQ(readBytes(bad[0]), original) << c.name;
    EXPECT_EQ(bad[0].filename().string().rfind("zunoPro.dat.", 0), 0u) << c.name;
  }
  // A cloud copy with damaged values is kept aside the same way.
  MenuApp m("ios");
  m.loadMenu();
  const std::string cipher = encrypted(Json{{"coins", "lots"}, {"gems", 30}}.dump());
  m.store().cloud().keyValueStore->set(game::GAME_DATA_FILE, game::encodeB64(cipher));
  game::loadRecordsAtFirstShow(m.app());
  m.frames(3);
  EXPECT_EQ(m.hub().gameData["gems"], 30);
  auto bad = badFiles(m.documents());
  ASSERT_EQ(bad.size(), 1u);
  EXPECT_EQ(readBytes(bad[0]), cipher);
}

// ---- Saving ----

// A games service whose snapshot operations wait until the test lets them finish.
class HeldGames : public testing_support::IdleAndroidGames {
 public:
  void openSnapshot(const std::string& name, bool create,
                    std::function<void(std::shared_ptr<eng::Snapshot>)> done) override {
    EXPECT_TRUE(create);
    ++opens;
    held.push_back([this, name, done] {
      done(std::make_shared<eng::Snapshot>(name, cloud.count(name) ? cloud[name] : "", ""));
    });
  }
  void saveSnapshot(const std::shared_ptr<eng::Snapshot>& snapshot, const std::string& description,
                    std::function<void(bool)> done) override {
    EXPECT_EQ(description, "Save slot " + snapshot->name());
    std::string name = snapshot->name();
    std::string contents = snapshot->contents();
    held.push_back([this, name, contents, done] {
      cloud[name] = contents;
      if (done) done(false);
    });
  }
  // Lets every held operation finish, newest first (the order most likely to go wrong).
  void releaseAll() {
    while (!held.empty()) {
      auto fn = std::move(held.back());
      held.pop_back();
      fn();
    }
  }
  int inFlight() const { return static_cast<int>(held.size()); }

  std::deque<std::function<void()>> held;
  std::map<std::string, std::string> cloud;
  int opens = 0;
};

TEST(RecordSave, QuickSnapshotSavesLeaveTheNewest) {
  MenuApp m;
  HeldGames games;
  m.store().setCloud({.androidGames = &games});
  for (int coins = 1; coins <= 4; ++coins) {
    ASSERT_TRUE(m.store().saveTable(Json{{"coins", coins}}, game::GAME_DATA_FILE));
    EXPECT_LE(games.inFlight(), 1);  // one write per file at a time
  }
  // The file holds the newest at once.
  EXPECT_EQ(m.fileRecord(game::GAME_DATA_FILE)["coins"], 4);
  // Another file has its own line.
  ASSERT_TRUE(m.store().saveTable(Json{{"Kolani", true}}, game::SHOP_FILE));
  while (games.inFlight() > 0) games.releaseAll();
  Json cloud = *m.store().decodeRecord(*game::decodeB64(games.cloud[game::GAME_DATA_FILE]));
  EXPECT_EQ(cloud["coins"], 4);
  EXPECT_TRUE(games.cloud.count(game::SHOP_FILE));
  // The first write and the newest waiting one; the two in between were never sent.
  EXPECT_EQ(games.opens, 3);
  // A later save starts at once again.
  ASSERT_TRUE(m.store().saveTable(Json{{"coins", 5}}, game::GAME_DATA_FILE));
  EXPECT_EQ(games.inFlight(), 1);
  m.store().setCloud({});
}

TEST(RecordSave, FailedWriteKeepsTheOldFileAndSendsNoCopy) {
  MenuApp m;
  HeldGames games;
  m.store().setCloud({.androidGames = &games});
  ASSERT_TRUE(m.store().saveTable(Json{{"coins", 1}}, game::GAME_DATA_FILE));
  games.releaseAll();
  std::string old = readBytes(m.documents() / game::GAME_DATA_FILE);
  int opens = games.opens;

  // A folder the game may not write to. Permissions do not bind root, so a file-size limit
  // makes the write fail there instead.
  std::filesystem::permissions(
      m.documents(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // The limit binds the file stderr is captured in too: the record outgrows it, the line does not.
  bool saved1 = true, saved2 = true;
  std::string err;
  {
    testing_support::FileSizeLimit full(1024);
    testing::internal::CaptureStderr();
    const std::string padding(4096, 'p');
    saved1 = m.store().saveTable(Json{{"coins", 2}, {"p", padding}}, game::GAME_DATA_FILE);
    saved2 = m.store().saveTable(Json{{"coins", 3}, {"p", padding}}, game::GAME_DATA_FILE);
    err = testing::internal::GetCapturedStderr();
  }
  std::filesystem::permissions(m.documents(), std::filesystem::perms::owner_all);

  EXPECT_FALSE(saved1 || saved2);
  // Said once, with the reason.
  EXPECT_EQ(linesWith(err, "zunoPro.dat cannot be saved"), 1) << err;
  EXPECT_EQ(linesWith(err, "File too large"), 1) << err;
  EXPECT_EQ(readBytes(m.documents() / game::GAME_DATA_FILE), old);
  EXPECT_EQ(games.opens, opens);
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(m.documents())) {
    left.push_back(e.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{game::GAME_DATA_FILE});

  // A name that is not one plain file name is refused before anything is written.
  EXPECT_FALSE(m.store().saveTable(Json{{"coins", 3}}, "../zunoPro.dat"));
  EXPECT_FALSE(std::filesystem::exists(m.documents().parent_path() / "zunoPro.dat"));
  m.store().setCloud({});
}

// A data folder the game cannot write in at all (named inside a regular file, or a regular file
// itself): every launch plays on with its records in memory and says once, for each record file
// it tries to save, that nothing is being kept.
TEST(RecordSave, AnUnwritableDataFolderIsReportedOncePerLaunchAndPlayGoesOn) {
  testing_support::TempDir root;
  writeBytes(root.path() / "plain", "not a folder");
  for (const char* data : {"plain/data", "plain"}) {
    SCOPED_TRACE(data);
    for (int launch = 1; launch <= 2; ++launch) {
      testing::internal::CaptureStderr();
      {
        eng::AppConfig config = testing_support::headlessConfig(root.path() / data);
        game::resetCommonData();
        game::resetAchivmentsManager();
        eng::App app(config);
        game::loadMenuModule(app);
        game::setUpMenuSceneHub(app);
        game::loadRecordsAtFirstShow(app);
        game::CommonData& hub = game::commonData();
        EXPECT_EQ(hub.gameData["appOpened"], 1);  // counted in memory; the file never holds it
        app.stepFrames(5);
        EXPECT_EQ(hub.gameData["gems"], 25);
        hub.gameData["coins"] = 10;
        EXPECT_FALSE(hub.saveTable(hub.gameData, game::GAME_DATA_FILE));
        EXPECT_FALSE(hub.saveTable(hub.shopItems, game::SHOP_FILE));
        EXPECT_FALSE(hub.saveTable(hub.shopItems, game::SHOP_FILE));
        game::resetCommonData();
      }
      game::resetAchivmentsManager();
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(linesWith(err, "zunoPro.dat cannot be saved"), 1) << err;
      EXPECT_EQ(linesWith(err, "shopPro.dat cannot be saved"), 1) << err;
    }
    EXPECT_EQ(readBytes(root.path() / "plain"), "not a folder");
  }
}

// The i-th save of the save loop's child k: a record from a few bytes to 400 kB, so that a new
// file is sometimes much shorter than the one it replaces and a kill often lands between a
// temporary file and its rename. Its fields tell which save it was.
Json loopRecord(int child, int save) {
  std::mt19937 sizes(static_cast<unsigned>(child * 7919 + save));
  const std::size_t length = sizes() % 5 == 0 ? sizes() % 64 : 1000 + sizes() % 400000;
  return Json{{"coins", save},
              {"child", child},
              {"padding", std::string(length, static_cast<char>('a' + (child + save) % 26))}};
}

TEST(RecordSave, ASaveLoopKilledAtRandomLeavesTheOldOrTheNewRecordAndNoTemporaryFile) {
  auto dir = std::make_shared<testing_support::TempDir>();
  // Each kill is followed by the next launch, as on the device, whose record files are ready
  // before anything loads.
  auto launch = [&dir] {
    auto m = std::make_unique<MenuApp>(dir, "android", nullptr);
    m->store();
    return m;
  };
  auto m = launch();
  Json last = loopRecord(-1, 0);
  ASSERT_TRUE(m->store().saveTable(last, game::GAME_DATA_FILE));
  const std::filesystem::path documents = m->documents();
  auto temporaries = [&documents] {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(documents)) {
      if (e.path().filename().string().rfind(".zunoPro.dat.tmp-", 0) == 0) ++n;
    }
    return n;
  };

  std::mt19937 random(20270101);
  int leftBehind = 0, unchanged = 0;
  const int kills = testing_support::killCount("ZUNO_SAVE_KILLS", 200);
  for (int kill = 0; kill < kills; ++kill) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) m->store().saveTable(loopRecord(kill, i), game::GAME_DATA_FILE);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    leftBehind += temporaries();

    // The record before this child, or one this child saved whole.
    m.reset();
    m = launch();
    EXPECT_EQ(temporaries(), 0) << "kill " << kill;
    auto loaded = m->store().loadTable(game::GAME_DATA_FILE);
    ASSERT_TRUE(loaded) << "kill " << kill;
    if (*loaded == last) {
      ++unchanged;
    } else {
      ASSERT_EQ(loaded->value("child", -2), kill) << "kill " << kill;
      EXPECT_TRUE(*loaded == loopRecord(kill, loaded->value("coins", -1))) << "kill " << kill;
    }
    EXPECT_TRUE(badFiles(documents).empty()) << "kill " << kill;
    last = *loaded;
  }
  RecordProperty("killsThatLeftTheRecordUnchanged", unchanged);
  RecordProperty("killsThatLeftATemporaryFile", leftBehind);

  // A temporary file is never taken for the record, even a readable one with newer content, and
  // the next launch removes it.
  m.reset();
  writeBytes(documents / ".zunoPro.dat.tmp-Ab12Cd", encrypted(Json{{"coins", 99}}.dump()));
  std::filesystem::remove(documents / game::GAME_DATA_FILE);
  m = launch();
  EXPECT_FALSE(m->store().loadTable(game::GAME_DATA_FILE));
  EXPECT_EQ(temporaries(), 0);
}

}  // namespace
