#include "tests/support/test_app.h"

#include "config/test_paths.h"

#include <atomic>
#include <cstdlib>
#include <random>

#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("zuno-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(rd() % 100000));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

eng::AppConfig headlessConfig(const std::filesystem::path& dataDir) {
  eng::AppConfig c;
  c.headless = true;
  c.dataDir = dataDir.string();
  c.seed = 1;
  c.timeEpoch = 1798761600;  // 2027-01-01 00:00 UTC
  c.timeZone = "UTC";
  c.locale = "en_US";
  c.renderHeadless = false;
  return c;
}

HeadlessApp::HeadlessApp(eng::AppConfig config) {
  if (config.dataDir.empty()) config.dataDir = dir_.path().string();
  app_ = std::make_unique<eng::App>(std::move(config));
}

HeadlessApp::HeadlessApp() : HeadlessApp(headlessConfig({})) {}

std::filesystem::path sourceDir() { return config::kSourceDir; }

}  // namespace testing_support
