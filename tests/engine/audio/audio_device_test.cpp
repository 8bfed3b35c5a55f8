// Opening the sound device on a machine that has none: the mixer falls back to the silent driver
// and says so in one line, whatever the sound libraries would have printed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/audio.h"
#include "tests/support/test_app.h"

namespace {

int countLines(const std::string& text) {
  int lines = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

TEST(AudioDevice, NoSoundDeviceFallsBackToSilenceWithOneLine) {
  // The sound library with an empty configuration knows no device on any machine, and says so
  // on stderr the way a machine without a sound card does.
  testing_support::TempDir dir;
  const auto conf = dir.path() / "asound.conf";
  std::ofstream(conf).close();
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", conf.c_str(), 1);
  testing::internal::CaptureStderr();
  const eng::MixerDevice device = eng::openMixerDevice(false);
  const std::string said = testing::internal::GetCapturedStderr();
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("ALSA_CONFIG_PATH");
  EXPECT_TRUE(device.open);
  EXPECT_TRUE(device.silent);
  EXPECT_EQ(countLines(said), 1) << said;
  EXPECT_NE(said.find("playing silently"), std::string::npos) << said;
  if (device.open) eng::closeMixerDevice();
}

TEST(AudioDevice, HeadlessOpensTheSilentDriverWithoutAWord) {
  testing::internal::CaptureStderr();
  const eng::MixerDevice device = eng::openMixerDevice(true);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(device.open);
  EXPECT_TRUE(device.silent);
  EXPECT_EQ(said, "");
  if (device.open) eng::closeMixerDevice();
}

}  // namespace
