// Pictures decoded ahead on the worker come to the game thread ready and draw as pictures
// decoded at their first draw do; a picture asked for while others are still queued is not kept
// waiting behind them.
#include "engine/display/picture_decoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/app/assets.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "tests/support/test_app.h"

namespace {

namespace fs = std::filesystem;
using testing_support::HeadlessApp;
using testing_support::TempDir;

// A picture whose texels differ, so that any texel taken wrongly shows.
void writePicture(const fs::path& file, int w, int h, int seed) {
  eng::PixelImage img{w, h, {}};
  for (int i = 0; i < w * h; ++i) {
    img.rgba.insert(
        img.rgba.end(),
        {static_cast<std::uint8_t>(i * 7 + seed), static_cast<std::uint8_t>(i * 13),
         static_cast<std::uint8_t>(seed * 31), static_cast<std::uint8_t>(i % 3 ? 255 : 128)});
  }
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(eng::writePng(img, file));
}

void waitForDecoder(eng::Renderer& r) {
  // Generous: the worker runs at the lowest priority, and a loaded machine gives it little.
  for (int i = 0; i < 24000 && r.preloadsPending() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(r.preloadsPending(), 0u);
}

class PictureDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = eng::assetRoots();
    eng::setAssetRoots({assets_.path()});
  }
  void TearDown() override { eng::setAssetRoots(saved_); }
  TempDir assets_;
  std::vector<fs::path> saved_;
};

// Three pictures drawn scaled, turned and tinted: once decoded ahead (their files then gone, so
// only the worker's pictures can show), once decoded at their first draw.
TEST_F(PictureDecoderTest, PicturesDecodedAheadDrawTheSamePixels) {
  auto scene = [](HeadlessApp& h) {
    const char* paths[] = {"scene/a.png", "scene/b.png", "scene/c.jpg.png"};
    for (int k = 0; k < 3; ++k) {
      auto img = eng::Image::create(paths[k], 90, 60);
      EXPECT_TRUE(img->loaded()) << paths[k];
      img->setPosition(100 + 140 * k, 160);
      img->setRotation(k * 30);
      img->setTint(eng::Color{1, 0.5f + 0.2f * k, 0.8f, 0.9f});
      h->stage().insert(img);
    }
    h->requestRender();
    h->step();
    return h->renderer().readPixels();
  };
  writePicture(assets_.path() / "scene/a.png", 16, 12, 1);
  writePicture(assets_.path() / "scene/b.png", 33, 7, 2);
  writePicture(assets_.path() / "scene/c.jpg.png", 5, 40, 3);

  eng::PixelImage atFirstDraw;
  {
    HeadlessApp h;
    atFirstDraw = scene(h);
  }
  HeadlessApp h;
  h->renderer().preload(eng::picturesUnder("scene", false));
  waitForDecoder(h->renderer());
  // The sizes still come from the headers: the files are kept, their pixels spoilt.
  for (const char* rel : {"scene/a.png", "scene/b.png", "scene/c.jpg.png"}) {
    fs::path file = assets_.path() / rel;
    fs::resize_file(file, 40);
  }
  const eng::PixelImage ahead = scene(h);
  ASSERT_EQ(ahead.rgba.size(), atFirstDraw.rgba.size());
  EXPECT_TRUE(ahead.rgba == atFirstDraw.rgba);
  EXPECT_EQ(h->renderer().cachedTextureCount(), 3u);
}

// The worker is held on the first file: the second, asked for meanwhile, is taken off the
// queue at once for the caller to decode; the first is waited for and handed over.
TEST_F(PictureDecoderTest, AskingForAQueuedPictureDoesNotWaitBehindTheOthers) {
  writePicture(assets_.path() / "first.png", 4, 4, 1);
  writePicture(assets_.path() / "second.png", 4, 4, 2);
  std::atomic<bool> entered{false}, release{false};
  std::atomic<int> made{0};
  eng::PictureDecoder decoder([&](const eng::PixelImage&) -> eng::TexturePtr {
    entered = true;
    while (!release) std::this_thread::yield();
    ++made;
    return nullptr;  // pixels only, as for SDL's renderer
  });
  const fs::path first = assets_.path() / "first.png", second = assets_.path() / "second.png";
  decoder.queue(first);
  decoder.queue(second);
  decoder.queue(second);  // once is enough
  while (!entered) std::this_thread::yield();
  EXPECT_EQ(decoder.pending(), 2u);
  EXPECT_FALSE(decoder.take(second)) << "queued, not started: the caller decodes it";
  EXPECT_FALSE(decoder.take(fs::path(assets_.path() / "never.png")));
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release = true;
  });
  auto got = decoder.take(first);
  releaser.join();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->image.width, 4);
  EXPECT_EQ(made, 1) << "the second was never decoded on the worker";
  EXPECT_FALSE(decoder.take(first)) << "handed over once";
  EXPECT_EQ(decoder.pending(), 0u);
}

TEST_F(PictureDecoderTest, AnAppClosedWithPicturesStillQueuedStopsCleanly) {
  for (int k = 0; k < 40; ++k) {
    writePicture(assets_.path() / "many" / ("p" + std::to_string(k) + ".png"), 64, 64, k);
  }
  for (int round = 0; round < 3; ++round) {
    HeadlessApp h;
    h->renderer().preload(eng::picturesUnder("many", false));
  }
}

TEST_F(PictureDecoderTest, FoldersListTheirPicturesTheFirstRootWinning) {
  TempDir other;
  eng::setAssetRoots({assets_.path(), other.path()});
  writePicture(assets_.path() / "f/a.png", 2, 2, 1);
  writePicture(other.path() / "f/a.png", 2, 2, 2);
  writePicture(other.path() / "f/b.jpg", 2, 2, 2);  // any content: only the name counts here
  writePicture(other.path() / "f/sub/c.png", 2, 2, 3);
  std::ofstream(other.path() / "f/notes.txt") << "not a picture";
  EXPECT_EQ(eng::picturesUnder("f", false),
            (std::vector<fs::path>{assets_.path() / "f/a.png", other.path() / "f/b.jpg"}));
  EXPECT_EQ(eng::picturesUnder("f", true).size(), 3u);
  EXPECT_TRUE(eng::picturesUnder("../f", true).empty());
  EXPECT_TRUE(eng::picturesUnder("/etc", true).empty());
  EXPECT_TRUE(eng::picturesUnder("none", true).empty());
}

}  // namespace

// Over its budget the file cache lets go of the pictures no frame has drawn for a while, but
// never the one drawn every frame, nor pictures decoded ahead for the latest batch that no
// scene has drawn yet; a picture let go is loaded again when drawn again. The one drawn every
// frame sorts first among pictures loaded in one frame, so it would be the first to go.
TEST_F(PictureDecoderTest, TheFileCacheLetsGoOfPicturesNotDrawnForAWhile) {
  constexpr int kOld = 7, kSide = 1000;  // 28 MB of pictures, over the cache's budget
  for (int k = 0; k < kOld; ++k) {
    writePicture(assets_.path() / "old" / (std::to_string(k) + ".png"), kSide, kSide, k);
  }
  writePicture(assets_.path() / "a_shown.png", 8, 8, 9);
  writePicture(assets_.path() / "next/a.png", kSide, kSide, 10);
  writePicture(assets_.path() / "next/b.png", kSide, kSide, 11);
  HeadlessApp h;
  eng::Renderer& r = h->renderer();
  const eng::TexturePtr shown = r.loadTexture(assets_.path() / "a_shown.png");
  eng::TexturePtr firstOld;
  for (int k = 0; k < kOld; ++k) {
    auto t = r.loadTexture(assets_.path() / "old" / (std::to_string(k) + ".png"));
    ASSERT_TRUE(t);
    if (k == 0) firstOld = t;
  }
  r.preload(eng::picturesUnder("next", false));
  waitForDecoder(r);
  const std::size_t before = r.cachedTextureBytes();
  for (int i = 0; i < 40; ++i) {
    h->requestRender();
    h->step();
    EXPECT_EQ(r.loadTexture(assets_.path() / "a_shown.png"), shown) << "frame " << i;
  }
  EXPECT_LT(r.cachedTextureBytes(), before);
  EXPECT_LE(r.cachedTextureBytes(), 24u << 20);
  // Both pictures of the latest batch are still there, though never drawn: their files spoilt,
  // only the kept textures can give them.
  for (const char* rel : {"next/a.png", "next/b.png"}) {
    fs::resize_file(assets_.path() / rel, 40);
    EXPECT_TRUE(r.loadTexture(assets_.path() / rel)) << rel;
  }
  // The oldest was let go: drawn again, it is a texture made anew from its file.
  const eng::TexturePtr again = r.loadTexture(assets_.path() / "old/0.png");
  ASSERT_TRUE(again);
  EXPECT_NE(again, firstOld);
}

namespace {

void writeOpaquePicture(const fs::path& file, int w, int h, std::uint8_t shade) {
  eng::PixelImage img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 255)};
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = shade;
  fs::create_directories(file.parent_path());
  ASSERT_TRUE(eng::writePng(img, file));
}

// How a picture laid over the whole window is drawn, and whether it hides what lies under it.
struct CoverCase {
  const char* name;
  double inset;  // window pixels left uncovered on the right
  float alpha;
  bool seeThrough;  // a picture with translucent pixels
  bool additive;
  double rotation;
  bool hides;
};

}  // namespace

// What lies under a picture that hides the whole window is not decoded on the game thread for
// that frame: the worker decodes it, and it is ready by the time the cover goes. A cover that
// leaves a pixel, lets anything through or is turned hides nothing, and what lies under it is
// loaded at once as always. Either way the frame's pixels are the same.
TEST_F(PictureDecoderTest, PicturesUnderAWholeWindowCoverAreDecodedByTheWorker) {
  const CoverCase cases[] = {
      {"whole window, opaque", 0, 1, false, false, 0, true},
      {"a pixel short", 1, 1, false, false, 0, false},
      {"translucent", 0, 0.99f, false, false, 0, false},
      {"see-through pixels", 0, 1, true, false, 0, false},
      {"additive", 0, 1, false, true, 0, false},
      {"turned", 0, 1, false, false, 1, false},
  };
  writePicture(assets_.path() / "under.png", 20, 10, 4);
  writeOpaquePicture(assets_.path() / "cover.png", 16, 9, 90);
  writePicture(assets_.path() / "cover_alpha.png", 16, 9, 5);
  eng::PixelImage underAlone;
  {
    HeadlessApp h;
    auto under = eng::Image::create("under.png", 200, 100);
    under->setPosition(240, 160);
    h->stage().insert(under);
    h->requestRender();
    h->step();
    underAlone = h->renderer().readPixels();
  }
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame drawn twice: with the picture under the cover, and without it.
    auto frame = [&](bool withUnder, std::size_t* cached) {
      HeadlessApp h;
      h->requestRender();
      h->step();
      const eng::Affine toContent = h->renderer().contentTransform().inverse();
      const eng::Point topLeft = toContent.apply(eng::Point{0, 0});
      const eng::Point bottomRight = toContent.apply(eng::Point{
          h->renderer().outputWidth() - c.inset, static_cast<double>(h->renderer().outputHeight())});
      if (withUnder) {
        auto under = eng::Image::create("under.png", 200, 100);
        under->setPosition(240, 160);
        h->stage().insert(under);
      }
      auto cover = eng::Image::create(c.seeThrough ? "cover_alpha.png" : "cover.png",
                                      bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
      cover->setAnchor(0.5, 0.5);
      cover->setPosition((topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2);
      cover->setRotation(c.rotation);
      cover->setAlpha(c.alpha);
      if (c.additive) cover->setBlendMode(eng::BlendMode::Add);
      h->stage().insert(cover);
      h->requestRender();
      h->step();
      if (cached) *cached = h->renderer().cachedTextureCount();
      eng::PixelImage pixels = h->renderer().readPixels();
      if (withUnder && c.hides) {
        // Decoded meanwhile: shown once the cover goes, though its file is spoilt by then.
        waitForDecoder(h->renderer());
        h->requestRender();
        h->step();
        const fs::path file = assets_.path() / "under.png";
        const std::string saved = [&] {
          std::ifstream in(file, std::ios::binary);
          return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        fs::resize_file(file, 40);
        cover->removeSelf();
        h->requestRender();
        h->step();
        const eng::PixelImage shown = h->renderer().readPixels();
        std::ofstream(file, std::ios::binary) << saved;
        EXPECT_TRUE(shown.rgba == underAlone.rgba);
      }
      return pixels;
    };
    std::size_t cachedWith = 0;
    const eng::PixelImage with = frame(true, &cachedWith);
    EXPECT_EQ(cachedWith, c.hides ? 1u : 2u);
    if (c.hides) {
      EXPECT_TRUE(with.rgba == frame(false, nullptr).rgba);
    }
  }
}
