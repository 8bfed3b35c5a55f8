// A picture of the game replaced by a file of any size (a valid 1x1 PNG for a big button, so its
// label is scaled up hundreds of times; a header claiming 65535x65535) still gives a menu that
// draws every frame, with the copies of scaled pictures kept within their budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/assets.h"
#include "engine/display/group.h"
#include "engine/display/renderer.h"
#include "tests/support/claiming_png.h"
#include "tests/support/run_game.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

struct Replacement {
  const char* name;
  std::vector<std::string> paths;
  int width, height;  // a real picture of this size, or 0 for a file claiming 65535x65535
};

class ReplacedPicture : public ::testing::TestWithParam<Replacement> {};

TEST_P(ReplacedPicture, TheMenuStillDrawsEveryFrame) {
  const Replacement& r = GetParam();
  TempDir assets, data;
  for (const std::string& rel : r.paths) {
    const fs::path file = assets.path() / rel;
    fs::create_directories(file.parent_path());
    if (r.width > 0) {
      eng::PixelImage img{
          r.width, r.height,
          std::vector<std::uint8_t>(static_cast<std::size_t>(r.width) * r.height * 4, 180)};
      ASSERT_TRUE(eng::writePng(img, file));
    } else {
      testing_support::writeClaimingPng(file, 65535, 65535);
    }
  }
  const auto saved = eng::assetRoots();
  std::vector<fs::path> roots = {assets.path()};
  roots.insert(roots.end(), saved.begin(), saved.end());
  eng::setAssetRoots(roots);
  {
    testing_support::GameLaunch launch(testing_support::scenarioArgs(data.path(), 200, {}));
    ASSERT_TRUE(launch.ok());
    eng::App& app = launch.app();
    const int screen = app.windowWidth() * app.windowHeight() * 4;
    // Past the splash, the menu stands and draws frame after frame.
    for (int frame = 0; frame < 100; ++frame) {
      app.requestRender();
      app.step();
      EXPECT_LE(app.renderer().transformCacheBytes(), static_cast<std::size_t>(48) * screen);
    }
    EXPECT_NE(app.stage().findByName("menuPlay"), nullptr);
    const eng::PixelImage shown = app.renderer().readPixels();
    EXPECT_EQ(shown.width, app.windowWidth());
  }
  eng::setAssetRoots(saved);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ReplacedPicture,
    ::testing::Values(Replacement{"OnePixelBigButton", {"MainMenu/EmptyBtnUp.png"}, 1, 1},
                      Replacement{"OnePixelButtonsUpAndDown",
                                  {"MainMenu/EmptyBtnUp.png", "MainMenu/EmptyBtnDown.png"},
                                  1,
                                  1},
                      Replacement{"ThinBigButton", {"MainMenu/EmptyBtnUp.png"}, 1, 300},
                      Replacement{"HeaderClaiming65535", {"MainMenu/EmptyBtnUp.png"}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
