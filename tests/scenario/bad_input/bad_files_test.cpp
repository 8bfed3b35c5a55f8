// Bad files the game may find on a device, each fed to the reader that meets it in play: the
// saved records and the stand-ins' files through a launch of the game binary itself, skeleton and
// emitter files through their loaders. Whatever a file holds (nesting 100,000 deep, more bytes
// than its reader takes, numbers at the edges of a whole 64-bit number or beyond, NaN written as
// text, values of the wrong type), the game starts or the loader gives its empty value, an
// unreadable record is kept aside byte for byte while a new one starts, and no sanitizer
// reports anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "core/record_files.h"
#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/particles/emitter.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/util/aes_cipher.h"
#include "engine/util/json_util.h"
#include "tests/scenario/bad_input/zuno_process.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using bad_input::runZuno;
using nlohmann::json;

// The reader a row's file goes to.
enum class Reader { Launch, IosLaunch, Skeleton, Emitter };

// What a row expects of its reader.
enum class Outcome {
  KeptAside,  // a record: moved aside byte for byte, a new one started
  Warned,     // a stand-in file: ignored, named in one warning
  Read,       // taken, with its bad numbers as absent ones; `check` looks at the result
  Completed,  // a record: its values of the wrong type dropped and completed; `check` as Read
  Empty,      // a loader: its empty value
};

struct BadFile {
  const char* name;
  Reader reader;
  std::string path;  // under the data folder for a launch, under an asset root for a loader
  std::function<std::string()> bytes;
  Outcome outcome;
  // Read rows: the record the launch saved (a launch), or nothing (a loader, checked inside).
  std::function<void(const json& saved)> check = {};
};

// A value nested `levels` deep in arrays.
std::string nested(int levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

std::string encrypted(const std::string& plain) {
  return *eng::AesCipher::fromPassphrase(config::dataFileEncKey).encrypt(plain);
}

std::string decrypted(const std::string& cipher) {
  return eng::AesCipher::fromPassphrase(config::dataFileEncKey).decrypt(cipher).value_or("");
}

// A record a player has had for a while, with `extra` text inserted among its members.
std::string oldRecord(const std::string& extra) {
  return R"({"gamesCount": 3, "totalScore": 300, "language": "en", )" + extra + "}";
}

const std::string kLeaderboard = config::androidScoreLeaderboardId;

std::vector<BadFile> badFiles() {
  const std::string edges = "9223372036854775807";
  const std::string lowest = "-9223372036854775808";
  return {
      // The saved records, read by the launch's first load.
      {"RecordNested100000Deep", Reader::Launch, "documents/zunoPro.dat",
       [] { return encrypted(R"({"coins": 5, "deep": )" + nested(100000) + "}"); },
       Outcome::KeptAside},
      {"RecordLargerThanTheBound", Reader::Launch, "documents/zunoPro.dat",
       [] {
         return encrypted(oldRecord(R"("pad": ")" + std::string(1100000, 'x') + "\", \"x\": 1"));
       },
       Outcome::KeptAside},
      {"RecordWithNanAsText", Reader::Launch, "documents/zunoPro.dat",
       [] { return encrypted(oldRecord(R"("coins": NaN)")); }, Outcome::KeptAside},
      {"OwnedItemsNested100000Deep", Reader::Launch, "documents/shopPro.dat",
       [] { return encrypted(R"({"Kolani": )" + nested(100000) + "}"); }, Outcome::KeptAside},
      {"RecordNumbersAtTheInt64Edges", Reader::Launch, "documents/zunoPro.dat",
       [=] {
         return encrypted(oldRecord(R"("coins": )" + edges + R"(, "gems": )" + lowest +
                                    R"(, "highScore": )" + edges + R"(, "totalMeters": )" + edges +
                                    R"(, "lastGameTime": )" + lowest + R"(, "fisrtGameTime": )" +
                                    edges + R"(, "daysInARow": )" + edges +
                                    R"(, "appOpened": 18446744073709551615, "highestCombo": )" +
                                    lowest + R"(, "lastScores": [)" + edges + ", " + lowest + "]"));
       },
       Outcome::Read,
       [=](const json& saved) {
         EXPECT_EQ(saved["coins"].dump(), edges);  // kept as the player had it
         EXPECT_EQ(saved["gems"].dump(), lowest);
       }},
      {"RecordNumbersOf1e300", Reader::Launch, "documents/zunoPro.dat",
       [] {
         std::string keys;
         for (const char* key :
              {"coins", "gems", "highScore", "totalMeters", "lastGameTime", "fisrtGameTime",
               "daysInARow", "appOpened", "letterMargin", "highestCombo", "leaderRewardDate",
               "abVersion", "totalCards", "commonPacks"}) {
           keys += "\"" + std::string(key) + "\": 1e300, ";
         }
         return encrypted(oldRecord(keys + R"("lastScores": [1e300, -1e300])"));
       },
       Outcome::Read, [](const json& saved) { EXPECT_EQ(saved["coins"], 1e300); }},
      {"RecordOfWrongTypes", Reader::Launch, "documents/zunoPro.dat",
       [] {
         return encrypted(
             R"({"gamesCount": "3", "coins": [1], "lastScores": "many", "cards": 4,
                 "selectedSkin": 7, "language": {}, "daysInARow": false, "claimedRewards": 1})");
       },
       Outcome::Completed,
       [](const json& saved) {
         EXPECT_EQ(saved["appOpened"], 1);
         EXPECT_TRUE(saved["cards"].is_object());
         EXPECT_EQ(saved["lastScores"].size(), 10u);
       }},

      // The stand-ins' files, read at the start, after the sign-in and at the launch's save.
      {"StandinsNested100000Deep", Reader::Launch, "platform/standins.json",
       [] { return R"({"signIn": )" + nested(100000) + "}"; }, Outcome::Warned},
      {"StandinsWithNanAsText", Reader::Launch, "platform/standins.json",
       [] { return std::string(R"({"signIn": {"delayFrames": NaN}})"); }, Outcome::Warned},
      {"StandinsNumbersOutOfRange", Reader::Launch, "platform/standins.json",
       [=] {
         return R"({"gamesInit": {"delayFrames": 1e300}, "signIn": {"delayFrames": )" + lowest +
                R"(}, "analyticsReady": {"delayFrames": 18446744073709551615, "fail": 1e300}})";
       },
       Outcome::Read},
      {"GamesStateNested100000Deep", Reader::Launch, "platform/games.json",
       [] { return R"({"scores": {")" + kLeaderboard + "\": " + nested(100000) + "}}"; },
       Outcome::Warned},
      {"GamesStateLargerThanTheBound", Reader::Launch, "platform/games.json",
       [] { return R"({"pad": ")" + std::string(eng::defaultJsonBytes, 'x') + "\"}"; },
       Outcome::Warned},
      {"RivalsNested100000Deep", Reader::Launch, "platform/rivals.json",
       [] { return "{\"" + kLeaderboard + "\": " + nested(100000) + "}"; }, Outcome::Warned},
      {"RivalsNumbersAtTheEdgesAndBeyond", Reader::Launch, "platform/rivals.json",
       [=] {
         return "{\"" + kLeaderboard + "\": [" + R"({"id": "a", "score": )" + lowest + "}, " +
                R"({"id": "b", "score": )" + edges + R"(, "time": )" + lowest + "}, " +
                R"({"id": "c", "score": 1e300, "time": 1e300}, )" +
                R"({"id": "d", "score": 5, "time": 1e300}, )" +
                R"({"id": "e", "score": 9223372036854775808}, {"id": "f", "score": "7"}]})";
       },
       Outcome::Read},
      {"KeyValueStoreNested100000Deep", Reader::IosLaunch, "platform/cloud/keyvalue.json",
       [] { return R"({"zunoPro.dat": )" + nested(100000) + "}"; }, Outcome::Warned},
      {"NotificationsNested100000Deep", Reader::Launch, "platform/notifications.json",
       [] { return R"({"pending": )" + nested(100000) + "}"; }, Outcome::Warned},
      {"NotificationsMomentsOutOfRange", Reader::Launch, "platform/notifications.json",
       [=] {
         return R"({"pending": [{"fireAt": 1e300}, {"fireAt": -1e300}, {"fireAt": )" + lowest +
                R"(}, {"fireAt": 9223372036854775808}, {"fireAt": "soon"}]})";
       },
       Outcome::Read},

      // Skeleton files, through the loader every actor uses.
      {"SkeletonNested100000Deep", Reader::Skeleton, "jsons/bad.json",
       [] {
         return R"({"bones": [{"name": "root"}], "animations": {"a": {"events": )" +
                nested(100000) + "}}}";
       },
       Outcome::Empty},
      {"SkeletonLargerThanTheBound", Reader::Skeleton, "jsons/bad.json",
       [] {
         return R"({"bones": [{"name": "root"}], "pad": ")" +
                std::string(eng::maxSkeletonFileBytes, 'x') + "\"}";
       },
       Outcome::Empty},
      {"SkeletonWithNanAsText", Reader::Skeleton, "jsons/bad.json",
       [] { return std::string(R"({"bones": [{"name": "root", "x": NaN}]})"); }, Outcome::Empty},
      {"SkeletonOfWrongTypes", Reader::Skeleton, "jsons/bad.json",
       [] { return std::string(R"({"bones": [{"name": "root", "rotation": "left"}]})"); },
       Outcome::Empty},
      {"SkeletonNumbersAtTheEdges", Reader::Skeleton, "jsons/bad.json",
       [=] {
         return R"({"bones": [{"name": "root", "x": 1e300, "rotation": )" + edges +
                R"(, "length": )" + lowest + R"(}], "animations": {"a": {"bones": {"root": {)" +
                R"("rotate": [{"time": 0, "angle": 1e300}, {"time": 1e300, "angle": )" + lowest +
                R"(}], "translate": [{"time": 0, "x": 1e300, "curve": [1e300, 0, 1, 1]}]}},)" +
                R"("events": [{"time": )" + edges + "}]}}}";
       },
       Outcome::Read},

      // Emitter files, through the loader of the boosters' effects.
      {"EmitterNested100000Deep", Reader::Emitter, "jsons/bad.json",
       [] { return R"({"emitterType": 0, "deep": )" + nested(100000) + "}"; }, Outcome::Empty},
      {"EmitterLargerThanTheBound", Reader::Emitter, "jsons/bad.json",
       [] {
         return R"({"emitterType": 0, "pad": ")" +
                std::string(eng::Emitter::maxEmitterFileBytes, 'x') + "\"}";
       },
       Outcome::Empty},
      {"EmitterWithNanAsText", Reader::Emitter, "jsons/bad.json",
       [] { return std::string(R"({"speed": NaN})"); }, Outcome::Empty},
      {"EmitterNumbersAtTheEdgesAndBeyond", Reader::Emitter, "jsons/bad.json",
       [=] {
         return R"({"emitterType": 1e10, "blendFuncSource": )" + edges + R"(, "yCoordFlipped": )" +
                lowest +
                R"(, "blendFuncDestination": 18446744073709551615, "maxParticles": 1e300,
                   "duration": 1e300, "particleLifespan": 1e300, "speed": 1e300,
                   "startParticleSize": 1e300, "maxRadius": 1e300})";
       },
       Outcome::Read},
      {"EmitterOfWrongTypes", Reader::Emitter, "jsons/bad.json",
       [] {
         return std::string(
             R"({"emitterType": "radial", "maxParticles": [5], "yCoordFlipped": true})");
       },
       Outcome::Read},
  };
}

// Rows are named by their names alone in test names and reports.
void PrintTo(const BadFile& row, std::ostream* os) {
  *os << row.name;
}

class BadFileTest : public ::testing::TestWithParam<BadFile> {
 protected:
  void writeRow(const fs::path& root) {
    const BadFile& row = GetParam();
    fs::create_directories((root / row.path).parent_path());
    written_ = row.bytes();
    std::ofstream(root / row.path, std::ios::binary) << written_;
  }

  // The files kept aside under the record's name in the documents folder.
  std::vector<fs::path> keptAside(const fs::path& documents, const std::string& fileName) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(documents)) {
      const std::string name = e.path().filename().string();
      if (name.rfind(fileName + ".", 0) == 0 && e.path().extension() == ".bad") {
        out.push_back(e.path());
      }
    }
    return out;
  }

  void launch() {
    const BadFile& row = GetParam();
    testing_support::TempDir dir;
    writeRow(dir.path());
    std::vector<std::string> args = {
        "--headless", "--frames", "90",       "--data", dir.path().string(), "--time", "1798761600",
        "--tz",       "UTC",      "--locale", "en_US"};
    if (row.reader == Reader::IosLaunch) args.insert(args.end(), {"--platform", "ios"});
    const auto run = runZuno(args, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(run.clean()) << run.err;

    const fs::path file = dir.path() / row.path;
    const std::string fileName = file.filename().string();
    const fs::path documents = dir.path() / "documents";
    const auto kept = keptAside(documents, fileName);
    const std::string saved = decrypted(bad_input::slurp(documents / game::GAME_DATA_FILE));
    auto record = eng::parseJsonObject(saved, 1u << 20);
    ASSERT_TRUE(record) << "the launch saved no readable game record";

    switch (row.outcome) {
      case Outcome::KeptAside:
        ASSERT_EQ(kept.size(), 1u) << run.err;
        EXPECT_EQ(bad_input::slurp(kept[0]) == written_, true) << "kept aside altered";
        EXPECT_EQ(run.linesWith(fileName + " could not be read; kept as"), 1) << run.err;
        if (fileName == game::GAME_DATA_FILE) {
          // A new record, counted once.
          EXPECT_EQ((*record)["appOpened"], 1);
          EXPECT_EQ((*record)["gems"], 25);
        }
        break;
      case Outcome::Warned:
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(run.linesWith("warning: " + file.string()), 1) << run.err;
        break;
      case Outcome::Read:
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(run.linesWith(fileName), 0) << run.err;
        if (row.check) row.check(*record);
        break;
      case Outcome::Completed:
        if (row.check) row.check(*record);
        break;
      case Outcome::Empty:
        FAIL() << "a launch row keeps a record or warns";
    }
  }

  void loadSkeleton() {
    const BadFile& row = GetParam();
    testing_support::TempDir dir;
    writeRow(dir.path());
    eng::SkeletonLoad load = eng::SkeletonJson().readFile(dir.path() / row.path);
    if (row.outcome == Outcome::Empty) {
      EXPECT_FALSE(load);
      return;
    }
    ASSERT_TRUE(load) << load.error;
    // Posed and played as an actor does, with the numbers as they came.
    eng::Skeleton skeleton(load.data);
    eng::AnimationState state{eng::AnimationStateData(load.data)};
    ASSERT_TRUE(state.setAnimation("a", true));
    for (int frame = 0; frame < 3; ++frame) {
      state.update(1.0 / 30);
      state.apply(skeleton);
      skeleton.computeWorldTransforms();
    }
  }

  void loadEmitter() {
    const BadFile& row = GetParam();
    testing_support::TempDir dir;
    writeRow(dir.path());
    testing_support::HeadlessApp app;
    const auto roots = eng::assetRoots();
    eng::setAssetRoots({dir.path()});
    auto emitter = eng::Emitter::load(row.path);
    eng::setAssetRoots(roots);
    if (row.outcome == Outcome::Empty) {
      EXPECT_EQ(emitter, nullptr);
      return;
    }
    ASSERT_NE(emitter, nullptr);
    // Out of range or of another type: the defaults stand.
    const eng::EmitterParams defaults;
    EXPECT_EQ(emitter->params().emitterType, defaults.emitterType);
    EXPECT_EQ(emitter->params().yCoordFlipped, defaults.yCoordFlipped);
    EXPECT_EQ(emitter->params().blendFuncDestination, defaults.blendFuncDestination);
    app->stage().insert(emitter);
    app->stepFrames(5);
  }

  std::string written_;
};

TEST_P(BadFileTest, NeverStopsTheGame) {
  switch (GetParam().reader) {
    case Reader::Launch:
    case Reader::IosLaunch:
      launch();
      break;
    case Reader::Skeleton:
      loadSkeleton();
      break;
    case Reader::Emitter:
      loadEmitter();
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadFileTest, ::testing::ValuesIn(badFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
