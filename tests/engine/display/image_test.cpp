#include "engine/display/image.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/assets.h"
#include "engine/display/group.h"
#include "engine/display/renderer.h"
#include "tests/support/test_app.h"

using testing_support::HeadlessApp;
using testing_support::TempDir;

namespace {

// A solid image file of one colour.
void writeSolid(const std::filesystem::path& file, int w, int h, std::array<std::uint8_t, 4> rgba) {
  eng::PixelImage img{w, h, {}};
  for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), rgba.begin(), rgba.end());
  ASSERT_TRUE(eng::writePng(img, file));
}

// Draws one frame and reads the window back.
eng::PixelImage drawFrame(HeadlessApp& h) {
  h->requestRender();
  h->step();
  return h->renderer().readPixels();
}

// Asset roots over a temporary folder for the length of a test.
class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = eng::assetRoots();
    eng::setAssetRoots({assets_.path()});
    std::filesystem::create_directories(assets_.path() / "images");
  }
  void TearDown() override { eng::setAssetRoots(saved_); }
  std::filesystem::path asset(const std::string& rel) { return assets_.path() / rel; }

  TempDir assets_;
  std::vector<std::filesystem::path> saved_;
};

TEST_F(ImageTest, NaturalAndGivenSizes) {
  HeadlessApp h;
  writeSolid(asset("images/a.png"), 12, 8, {255, 0, 0, 255});
  auto natural = eng::Image::create("images/a.png");
  EXPECT_TRUE(natural->loaded());
  EXPECT_EQ(natural->naturalWidth(), 12);
  EXPECT_DOUBLE_EQ(natural->width(), 12);
  EXPECT_DOUBLE_EQ(natural->height(), 8);

  auto sized = eng::Image::create("images/a.png", 30, -5);
  EXPECT_EQ(sized->naturalHeight(), 8);
  EXPECT_DOUBLE_EQ(sized->width(), 30);
  EXPECT_DOUBLE_EQ(sized->height(), 0);  // a negative size draws nothing rather than flipping
}

TEST_F(ImageTest, BadFilesGiveEmptyImagesThatDrawNothing) {
  HeadlessApp h;
  std::ofstream(asset("images/text.png")) << "not an image at all";
  writeSolid(asset("images/full.png"), 64, 64, {0, 255, 0, 255});
  {
    // The first half of a real file.
    std::ifstream in(asset("images/full.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(asset("images/cut.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  }
  eng::clearMissingAssets();
  for (const char* rel : {"images/none.png", "images/text.png", "images/cut.png", "../etc/passwd",
                          "/etc/passwd"}) {
    SCOPED_TRACE(rel);
    auto img = eng::Image::create(rel);
    // A cut file's header is whole: it has that size, but its pixels never come.
    const bool sized = std::string(rel) == "images/cut.png";
    EXPECT_EQ(img->loaded(), sized);
    EXPECT_DOUBLE_EQ(img->width(), sized ? 64 : 0);
    EXPECT_TRUE(img->alphaMask().empty());
    img->setPosition(240, 160);
    img->setWidth(100);
    img->setHeight(100);
    h->stage().insert(img);
  }
  EXPECT_EQ(eng::ImageSheet::load("images/text.png", 8, 8, 4), nullptr);
  EXPECT_EQ(eng::ImageSheet::load("images/full.png", 0, 8, 4), nullptr);
  EXPECT_EQ(eng::ImageSheet::load("images/full.png", 8, -1, 4), nullptr);
  // The missing and refused ones are listed once each, however often they are asked for.
  eng::Image::create("images/none.png");
  auto missing = eng::missingAssets();
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "images/none.png"), 1);

  eng::PixelImage px = drawFrame(h);
  const std::uint8_t* centre = px.at(px.width / 2, px.height / 2);
  EXPECT_EQ(centre[0] + centre[1] + centre[2], 0);  // still the black clear colour
}

TEST_F(ImageTest, SheetGridAndSpritePlayback) {
  HeadlessApp h;
  // A 3x2 grid of 10x10 frames; frame k has red = 10 * k.
  eng::PixelImage img{30, 20, std::vector<std::uint8_t>(30 * 20 * 4, 255)};
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x) img.at(x, y)[0] = static_cast<std::uint8_t>(10 * ((y / 10) * 3 + x / 10));
  }
  ASSERT_TRUE(eng::writePng(img, asset("images/sheet.png")));
  auto sheet = eng::ImageSheet::load("images/sheet.png", 10, 10, 99);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->frameCount(), 6);  // frames beyond the grid are dropped
  EXPECT_EQ(sheet->frameMask(5).width, 10);
  EXPECT_TRUE(sheet->frameMask(6).empty());

  auto sprite = eng::Sprite::create(
      sheet, {{.name = "run", .start = 2, .count = 4, .time = 400, .loopCount = 0},
              {.name = "kick", .start = 5, .count = 2, .time = 200, .loopCount = 1}});
  EXPECT_EQ(sprite->sequence(), "run");
  EXPECT_DOUBLE_EQ(sprite->width(), 10);
  sprite->play();
  sprite->advance(250);  // 100 ms a frame: the third frame of "run"
  EXPECT_EQ(sprite->frame(), 3);
  EXPECT_EQ(sprite->sheetFrame(), 4);
  sprite->advance(200);  // loops forever: past the end it wraps to the first frame
  EXPECT_EQ(sprite->frame(), 1);
  EXPECT_TRUE(sprite->isPlaying());

  sprite->setSequence("kick");
  sprite->advance(150);
  EXPECT_EQ(sprite->sheetFrame(), 6);
  sprite->advance(100);  // one loop only: it stops on its last frame
  EXPECT_FALSE(sprite->isPlaying());
  EXPECT_EQ(sprite->frame(), 2);
  sprite->setSequence("nope");  // unknown names change nothing
  EXPECT_EQ(sprite->sequence(), "kick");

  // The animations step advances live sprites by the frame clock, and forgets dead ones.
  auto clocked = eng::Sprite::create(sheet, {{.name = "all", .start = 1, .count = 6, .time = 300,
                                              .loopCount = 0}});
  clocked->play();
  h->stepFrames(2);  // 50 ms a frame; the first step is at 0 ms, the second 33 ms later
  EXPECT_EQ(clocked->frame(), 1);
  h->stepFrames(1);  // 67 ms
  EXPECT_EQ(clocked->frame(), 2);
  EXPECT_EQ(h->service<eng::SpriteClock>().size(), 2u);
  sprite.reset();
  h->step();
  EXPECT_EQ(h->service<eng::SpriteClock>().size(), 1u);
}

TEST_F(ImageTest, FiltersAreMadeOncePerSettingAndTintMultiplies) {
  HeadlessApp h;
  writeSolid(asset("images/red.png"), 4, 4, {255, 0, 0, 255});
  auto img = eng::Image::create("images/red.png", 480, 320);
  img->setPosition(240, 160);
  h->stage().insert(img);
  auto centre = [&] {
    eng::PixelImage px = drawFrame(h);
    const std::uint8_t* p = px.at(px.width / 2, px.height / 2);
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(centre(), (std::array<int, 3>{255, 0, 0}));
  img->setFilter(eng::ImageFilter::invert());
  EXPECT_EQ(centre(), (std::array<int, 3>{0, 255, 255}));
  img->setFilter(eng::ImageFilter::hueRotate(120));
  auto green = centre();
  EXPECT_GT(green[1], 100);
  EXPECT_LT(green[0], 60);
  std::size_t cached = h->renderer().cachedTextureCount();
  // 118 and 481 degrees land on the same 10-degree step as 120: no new texture.
  for (double deg : {118.0, 481.0, 120.0}) {
    img->setFilter(eng::ImageFilter::hueRotate(deg));
    centre();
  }
  EXPECT_EQ(h->renderer().cachedTextureCount(), cached);
  for (int d = 0; d < 720; d += 7) {
    img->setFilter(eng::ImageFilter::hueRotate(d));
    centre();
  }
  EXPECT_LE(h->renderer().cachedTextureCount(), 36u + 1u);  // 36 hue steps + the invert copy

  img->setFilter({});
  img->setTint(eng::Color{0.5f, 1, 1, 1});
  auto tinted = centre();
  EXPECT_NEAR(tinted[0], 128, 2);
}

TEST_F(ImageTest, AdditiveBlendAddsOntoWhatIsBeneath) {
  HeadlessApp h;
  writeSolid(asset("images/blue.png"), 4, 4, {0, 0, 200, 255});
  writeSolid(asset("images/red.png"), 4, 4, {200, 0, 0, 255});
  auto below = eng::Image::create("images/blue.png", 100, 100);
  auto above = eng::Image::create("images/red.png", 100, 100);
  for (auto& i : {below, above}) {
    i->setPosition(240, 160);
    h->stage().insert(i);
  }
  above->setBlendMode(eng::BlendMode::Add);
  eng::PixelImage px = drawFrame(h);
  const std::uint8_t* p = px.at(px.width / 2, px.height / 2);
  EXPECT_NEAR(p[0], 200, 2);
  EXPECT_NEAR(p[2], 200, 2);
}

TEST_F(ImageTest, MirroredAndTurnedImagesDrawTheRightWayRound) {
  HeadlessApp h;
  // Left half red, right half blue.
  eng::PixelImage img{8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      img.at(x, y)[1] = 0;
      img.at(x, y)[x < 4 ? 2 : 0] = 0;
    }
  }
  ASSERT_TRUE(eng::writePng(img, asset("images/halves.png")));
  auto pic = eng::Image::create("images/halves.png", 200, 200);
  pic->setPosition(240, 160);
  h->stage().insert(pic);
  // Window pixels 60 content units left and right of the centre (scale 2 at 1136x640).
  auto sides = [&] {
    eng::PixelImage px = drawFrame(h);
    return std::pair<int, int>{px.at(568 - 120, 320)[0], px.at(568 + 120, 320)[0]};
  };
  EXPECT_EQ(sides(), (std::pair<int, int>{255, 0}));
  pic->setXScale(-1);
  EXPECT_EQ(sides(), (std::pair<int, int>{0, 255}));
  pic->setXScale(1);
  pic->setRotation(180);
  EXPECT_EQ(sides(), (std::pair<int, int>{0, 255}));
}

}  // namespace
