// Fixtures shared by the tests: temporary data folders and a headless app.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/app.h"

namespace testing_support {

// A fresh folder under the system's temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A headless config over a data folder: drawing off (captures still draw), fixed seed and time.
eng::AppConfig headlessConfig(const std::filesystem::path& dataDir);

// A headless app in its own temporary data folder.
class HeadlessApp {
 public:
  explicit HeadlessApp(eng::AppConfig config);
  HeadlessApp();
  eng::App& app() { return *app_; }
  eng::App* operator->() { return app_.get(); }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::unique_ptr<eng::App> app_;
};

// Writes a mono 16-bit PCM WAV file of the given length at 44100 Hz (a quiet square wave).
void writeTestWav(const std::filesystem::path& file, int ms);

// The repository's root folder (tests read committed fixtures from it).
std::filesystem::path sourceDir();

}  // namespace testing_support
