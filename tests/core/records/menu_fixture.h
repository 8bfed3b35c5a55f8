// A headless app with the menu module loaded and its scene's hub part set up, over a data
// folder that may be prepared first (saved files, stand-in settings). Shared by the records and
// the services tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/build_settings.h"
#include "core/achivmentsManager.h"
#include "core/commonData.h"
#include "core/record_load.h"
#include "core/record_schema.h"
#include "core/record_store.h"
#include "core/menu_services.h"
#include "engine/app/app.h"
#include "engine/util/aes_cipher.h"
#include "engine/util/json_util.h"
#include "tests/support/test_app.h"

namespace records_test {

using Json = nlohmann::json;

// The ciphertext a record file holds, made with the build's passphrase.
inline std::string encrypted(const std::string& text,
                             const char* passphrase = config::dataFileEncKey) {
  return *eng::AesCipher::fromPassphrase(passphrase).encrypt(text);
}

inline std::string readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class MenuApp {
 public:
  // platform: "android" or "ios"; standins: the stand-ins' settings, or null for none.
  explicit MenuApp(const std::string& platform = "android", const Json& standins = nullptr)
      : MenuApp(std::make_shared<testing_support::TempDir>(), platform, standins) {}

  MenuApp(std::shared_ptr<testing_support::TempDir> dir, const std::string& platform,
          const Json& standins)
      : dir_(std::move(dir)) {
    game::resetCommonData();
    game::resetAchivmentsManager();
    if (!standins.is_null()) writeBytes(platformDir() / "standins.json", standins.dump());
    eng::AppConfig config = testing_support::headlessConfig(dir_->path());
    config.platform = platform;
    app_ = std::make_unique<eng::App>(config);
  }

  ~MenuApp() {
    game::resetCommonData();
    app_.reset();
    game::resetAchivmentsManager();
  }

  MenuApp(const MenuApp&) = delete;
  MenuApp& operator=(const MenuApp&) = delete;

  // The menu module's load and its scene's creation, as the menu does them.
  void loadMenu() {
    game::loadMenuModule(*app_);
    game::setUpMenuSceneHub(*app_);
  }
  // loadMenu, then the first show's load.
  void showMenu() {
    loadMenu();
    game::loadRecordsAtFirstShow(*app_);
  }

  eng::App& app() { return *app_; }
  game::RecordStore& store() { return app_->service<game::RecordStore>(); }
  game::CommonData& hub() { return game::commonData(); }
  void frames(int n) { app_->stepFrames(n); }

  std::shared_ptr<testing_support::TempDir> dir() const { return dir_; }
  std::filesystem::path documents() const { return dir_->path() / "documents"; }
  std::filesystem::path platformDir() const { return dir_->path() / "platform"; }
  std::filesystem::path snapshotFile(const std::string& name) const {
    return platformDir() / "cloud" / "snapshots" / (name + ".json");
  }

  // A record file as the game writes it.
  void writeRecord(const std::string& fileName, const Json& record) {
    writeBytes(documents() / fileName, encrypted(record.dump()));
  }
  // The record a file holds now, or null when it is missing or unreadable.
  Json fileRecord(const std::string& fileName) {
    auto cipher = eng::AesCipher::fromPassphrase(config::dataFileEncKey)
                      .decrypt(readBytes(documents() / fileName));
    if (!cipher) return nullptr;
    auto record = eng::parseJsonObject(*cipher);
    return record ? *record : Json(nullptr);
  }
  // A snapshot as the Android stand-in keeps it.
  void writeSnapshot(const std::string& name, const Json& record) {
    writeBytes(
        snapshotFile(name),
        Json{{"contents", game::encodeB64(encrypted(record.dump()))}, {"description", ""}}.dump());
  }
  Json snapshotRecord(const std::string& name) {
    auto j = eng::readJsonObjectFile(snapshotFile(name));
    if (!j) return nullptr;
    auto cipher = game::decodeB64(eng::readText(*j, "contents"));
    if (!cipher) return nullptr;
    auto plain = eng::AesCipher::fromPassphrase(config::dataFileEncKey).decrypt(*cipher);
    if (!plain) return nullptr;
    auto record = eng::parseJsonObject(*plain);
    return record ? *record : Json(nullptr);
  }

  // The analytics events sent so far, as {name, params} objects.
  std::vector<Json> events() const {
    std::vector<Json> out;
    std::ifstream in(platformDir() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
    return out;
  }
  std::vector<std::string> eventNames() const {
    std::vector<std::string> names;
    for (const Json& e : events()) names.push_back(e["name"].get<std::string>());
    return names;
  }

 private:
  std::shared_ptr<testing_support::TempDir> dir_;
  std::unique_ptr<eng::App> app_;
};

}  // namespace records_test
