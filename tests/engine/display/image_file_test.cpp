// Pictures are sized from their files' headers without decoding them, and a picture over the
// limits (a header claiming 65535x65535, a decompression bomb) is refused before any pixel is
// decoded: a missing picture with one warning line.
#include "engine/display/image_file.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/assets.h"
#include "engine/display/image.h"
#include "engine/display/pixels.h"
#include "engine/display/renderer.h"
#include "tests/support/claiming_png.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::TempDir;

using testing_support::pngChunk;
using testing_support::pngHeaderData;
using testing_support::writeClaimingPng;

// The start of a baseline JPEG: an application segment, then the frame's header claiming w x h.
void writeClaimingJpeg(const std::filesystem::path& file, int w, int h) {
  std::string bytes = "\xFF\xD8";
  // The length is given because the literal holds zero bytes; built from a plain C string, it
  // would stop at the first of them, after three bytes.
  bytes += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
  bytes += std::string("\xFF\xFF\xC0\x00\x11\x08", 6);  // a fill byte before the marker
  // Height goes before width, each as two bytes with the high one first: 640 by 480 is written 01
  // E0 02 80. The casts keep only the low eight bits, so neither side may exceed 65535.
  bytes += {static_cast<char>(h >> 8), static_cast<char>(h), static_cast<char>(w >> 8),
            static_cast<char>(w)};
  bytes += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 12);
  // The unnamed stream closes at the end of this statement, so the whole file is on disk before a
  // caller reads it.
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ImageFile, HeadersGiveTheSizeEveryGeneratedPictureDecodesTo) {
  // Every eighth of the game's PNG and JPEG placeholders, read both ways.
  int checked = 0, n = 0;
  for (const auto& root : eng::assetRoots()) {
    std::error_code ec;
    // A root that cannot be opened yields the end iterator through `ec` instead of throwing, so it
    // is passed over.
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      const std::string ext = it->path().extension().string();
      if (ext != ".png" && ext != ".jpg") continue;
      // `n` counts only files that passed the extension test, so the 1st, 9th, 17th and so on are
      // read, counted across all roots together.
      if (n++ % 8 != 0) continue;
      SCOPED_TRACE(it->path().string());
      const auto header = eng::readImageHeader(it->path());
      const eng::PixelImage decoded = eng::readImageFile(it->path());
      ASSERT_TRUE(header);
      EXPECT_EQ(header->width, decoded.width);
      EXPECT_EQ(header->height, decoded.height);
      ++checked;
    }
  }
  // Keeps the test from passing on empty or missing roots. With one file in eight read, 51 checks
  // take at least 401 pictures.
  EXPECT_GT(checked, 50);
}

TEST(ImageFile, HeadersThatAreNotAPicturesGiveNoSize) {
  TempDir dir;
  // The name has no extension, so the format has to be recognised from the bytes alone.
  const auto file = dir.path() / "f";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"empty", ""},
      {"text", "not an image at all"},
      {"PNG signature only", std::string("\x89PNG\r\n\x1a\n", 8)},
      {"PNG without its IHDR",
       std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IEND", "") + std::string(8, '\0')},
      {"PNG of zero width",
       std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", pngHeaderData(0, 5))},
      {"PNG past int range",
       std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", pngHeaderData(0x80000000u, 5))},
      {"JPEG cut in a segment", std::string("\xFF\xD8\xFF\xE0\x00\x40JFIF", 10)},
      {"JPEG with a segment shorter than its length", std::string("\xFF\xD8\xFF\xE0\x00\x01", 6)},
      {"JPEG scan before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x08\x01\x01\x00\x00", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_FALSE(eng::readImageHeader(file));
  }
  EXPECT_FALSE(eng::readImageHeader(dir.path() / "none.png"));
  // A well-formed header under the same name must be accepted, which shows the refusals above come
  // from the bytes. Unequal sides would reveal a swapped width and height.
  writeClaimingJpeg(file, 640, 480);
  const auto jpeg = eng::readImageHeader(file);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->width, 640);
  EXPECT_EQ(jpeg->height, 480);
}

TEST(ImageFile, TheLimitsAreASideAndTheDecodedBytes) {
  struct Case {
    int w, h;
    bool fits;
  };
  // At four bytes a pixel, 8192x2048 and 4096x4096 both come to exactly 64 MiB and fit. 4097x4096
  // fails on bytes alone, 8193x1 on its side alone. For 65535x65535 even the pixel count is past a
  // 32-bit int, so a product taken in int would overflow.
  for (const Case& c : std::vector<Case>{{8192, 2048, true},
                                         {8192, 2049, false},
                                         {2048, 8192, true},
                                         {8193, 1, false},
                                         {1, 8193, false},
                                         {4096, 4096, true},
                                         {4097, 4096, false},
                                         {65535, 65535, false},
                                         {1, 1, true},
                                         {0, 5, false},
                                         {-3, 5, false}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(eng::admitImageSize("limits.png", c.w, c.h), c.fits);
  }
}

// Each too-large picture, as an image, a sheet and a decode, is a missing picture; the file is
// named in one warning line, however often it is asked for.
TEST(ImageFile, PicturesOverTheLimitsAreRefusedBeforeDecoding) {
  TempDir assets;
  const auto saved = eng::assetRoots();
  eng::setAssetRoots({assets.path()});
  std::filesystem::create_directories(assets.path() / "images");
  writeClaimingPng(assets.path() / "images/claims65535.png", 65535, 65535);
  writeClaimingPng(assets.path() / "images/bomb30000.png", 30000, 30000);
  writeClaimingJpeg(assets.path() / "images/claims.jpg", 65000, 60000);
  // A real picture of only 65544 decoded bytes, so just its side, one pixel over, can get it
  // refused. The 8192 one below marks the accepted edge.
  eng::PixelImage wide{8193, 2, std::vector<std::uint8_t>(8193 * 2 * 4, 200)};
  ASSERT_TRUE(eng::writePng(wide, assets.path() / "images/wide.png"));
  eng::PixelImage fits{8192, 2, std::vector<std::uint8_t>(8192 * 2 * 4, 200)};
  ASSERT_TRUE(eng::writePng(fits, assets.path() / "images/fits.png"));

  testing_support::HeadlessApp h;
  for (const char* rel :
       {"images/claims65535.png", "images/bomb30000.png", "images/claims.jpg", "images/wide.png"}) {
    SCOPED_TRACE(rel);
    const auto file = assets.path() / rel;
    testing::internal::CaptureStderr();
    // Twelve requests fall inside one capture. Two calls a round use the relative name and two the
    // full path, so the single warning must hold across both spellings.
    for (int again = 0; again < 3; ++again) {
      auto img = eng::Image::create(rel);
      EXPECT_FALSE(img->loaded());
      EXPECT_DOUBLE_EQ(img->width(), 0);
      EXPECT_EQ(eng::ImageSheet::load(rel, 2, 2, 4), nullptr);
      EXPECT_TRUE(eng::readImageFile(file).empty());
      EXPECT_EQ(h->renderer().loadTexture(file), nullptr);
    }
    const std::string err = testing::internal::GetCapturedStderr();
    // Counts every newline on stderr, so an unrelated message printed during the loop would fail
    // this too.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(file.string()), std::string::npos) << err;
  }
  // The largest allowed side passes through the same calls, so the limit is not refusing
  // everything wide.
  auto img = eng::Image::create("images/fits.png");
  EXPECT_TRUE(img->loaded());
  EXPECT_EQ(img->naturalWidth(), 8192);
  EXPECT_EQ(eng::readImageFile(assets.path() / "images/fits.png").width, 8192);
  eng::setAssetRoots(saved);
}

}  // namespace
