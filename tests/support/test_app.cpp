/*
 * Gives tests a throwaway folder, a repeatable app config and a small sound file. HeadlessApp
 * joins the first two, putting its own folder into a config that names none before it builds the
 * app.
 */
#include "tests/support/test_app.h"

#include "config/test_paths.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
  // mkdtemp makes the folder itself, so two test programs, or two builds' test runs, never share
  // one.
  std::string pattern = (std::filesystem::temp_directory_path() / "zuno-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code passed in, a failed removal does not throw out of the destructor.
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
  // A folder the caller set is kept. dir_ is declared before app_, so it exists by now and
  // outlives the app.
  if (config.dataDir.empty()) config.dataDir = dir_.path().string();
  app_ = std::make_unique<eng::App>(std::move(config));
}

HeadlessApp::HeadlessApp() : HeadlessApp(headlessConfig({})) {}

void writeTestWav(const std::filesystem::path& file, int ms) {
  // For 100 ms this gives 4410 samples and 8820 bytes.
  const std::uint32_t rate = 44100, samples = rate * ms / 1000, bytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The sign flips every 50 samples, so a full wave takes 100: 441 Hz.
  for (std::uint32_t i = 0; i < samples; ++i)
    u16((i / 50) % 2 ? 1000 : static_cast<std::uint16_t>(-1000));
}

std::filesystem::path sourceDir() {
  return config::kSourceDir;
}

}  // namespace testing_support
