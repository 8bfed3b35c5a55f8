// A headless app whose stand-in settings a test writes before any service is made.
#pragma once

#include <fstream>
#include <string>

#include "engine/util/file_util.h"
#include "tests/support/test_app.h"

namespace platform_test {

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(eng::writeFileAtomically(file, text));
}

// Makes a headless app and writes platform/standins.json (when given) before anything reads it.
class PlatformApp : public testing_support::HeadlessApp {
 public:
  explicit PlatformApp(const std::string& standins = {},
                       eng::AppConfig config = testing_support::headlessConfig({}))
      : HeadlessApp(std::move(config)) {
    if (!standins.empty()) writeFile(app().platformDir() / "standins.json", standins);
  }
};

inline std::vector<std::string> lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

}  // namespace platform_test
