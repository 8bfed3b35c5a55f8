// The compositor (headless and software drawing) against SDL's software renderer, the path
// every picture was drawn through before: the display benchmark's scene, upright and turned, the
// busy run frame and the game's menu must come out the same, pixel for pixel within a small
// per-channel tolerance for rounding and quantised angles.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/scenes.h"
#include "engine/app/assets.h"
#include "engine/display/renderer.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::TempDir;

struct Diff {
  long pixels = 0;
  long over = 0;       // pixels with a channel off by more than the tolerance
  int worst = 0;       // the largest channel difference
  long placed = 0;     // pixels drawn on one side only (one black, the other not)
  int worstBlock = 0;  // the largest difference of an 8x8 block's mean channel
  int blockX = 0, blockY = 0;
};

Diff compare(const eng::PixelImage& a, const eng::PixelImage& b, int tolerance) {
  Diff d;
  if (a.width != b.width || a.height != b.height) {
    d.over = -1;
    return d;
  }
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
      int m = 0;
      for (int c = 0; c < 4; ++c) m = std::max(m, std::abs(p[c] - q[c]));
      ++d.pixels;
      d.worst = std::max(d.worst, m);
      if (m > tolerance) ++d.over;
      bool pBlank = p[0] == 0 && p[1] == 0 && p[2] == 0,
           qBlank = q[0] == 0 && q[1] == 0 && q[2] == 0;
      if (pBlank != qBlank && m > tolerance) ++d.placed;
    }
  }
  // Sampling may pick a neighbouring texel here and there, but a picture out of place or
  // missing moves the mean of the blocks it covers.
  for (int by = 0; by + 8 <= a.height; by += 8) {
    for (int bx = 0; bx + 8 <= a.width; bx += 8) {
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int y = by; y < by + 8; ++y) {
          for (int x = bx; x < bx + 8; ++x) sum += a.at(x, y)[c] - b.at(x, y)[c];
        }
        if (std::abs(sum) / 64 > d.worstBlock) {
          d.worstBlock = std::abs(sum) / 64;
          d.blockX = bx;
          d.blockY = by;
        }
      }
    }
  }
  return d;
}

// The stage of `app` drawn through SDL's software renderer into an RGBA surface of the window's
// size, as headless frames were drawn before the compositor.
eng::PixelImage drawThroughSdl(eng::App& app) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, app.windowWidth(), app.windowHeight(),
                                                        32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  eng::PixelImage out;
  {
    eng::Renderer r(sdl);
    r.setContentTransform(app.contentToWindow());
    r.clear(eng::Color{0, 0, 0, 1});
    eng::Group& stage = app.stage();
    stage.render(r, r.contentTransform() * stage.localTransform(),
                 static_cast<float>(stage.alpha()));
    out = r.readPixels();
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  return out;
}

eng::PixelImage drawThroughCompositor(eng::App& app) {
  app.requestRender();
  app.step();
  return app.renderer().readPixels();
}

eng::AppConfig config(const std::filesystem::path& data, int w, int h) {
  eng::AppConfig c = testing_support::headlessConfig(data);
  c.windowWidth = w;
  c.windowHeight = h;
  return c;
}

void report(const char* what, const eng::PixelImage& sdl, const eng::PixelImage& comp,
            const Diff& d) {
  std::printf("%s: %ld of %ld pixels over, %ld placed, worst %d, worst block %d at %d,%d\n", what,
              d.over, d.pixels, d.placed, d.worst, d.worstBlock, d.blockX, d.blockY);
  if (const char* dir = std::getenv("ZUNO_COMPARE_DIR")) {
    eng::writePng(sdl, std::filesystem::path(dir) / (std::string(what) + "-sdl.png"));
    eng::writePng(comp, std::filesystem::path(dir) / (std::string(what) + "-new.png"));
    eng::PixelImage diff = sdl;
    for (int y = 0; y < diff.height; ++y) {
      for (int x = 0; x < diff.width; ++x) {
        std::uint8_t* p = diff.at(x, y);
        const std::uint8_t* q = comp.at(x, y);
        int m = 0;
        for (int c = 0; c < 3; ++c) m = std::max(m, std::abs(p[c] - q[c]));
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(p[c] / 4);
        if (m > 8) {
          p[0] = 255;
          p[1] = q[0] > diff.at(x, y)[0] * 4 ? 255 : 0;
        }
        p[3] = 255;
      }
    }
    eng::writePng(diff, std::filesystem::path(dir) / (std::string(what) + "-diff.png"));
  }
}

// A channel may differ this much where blending rounds differently.
constexpr int kTolerance = 8;
// Turned pictures are drawn from copies kept at 256 steps of a turn and placed on whole pixels,
// and SDL snaps each triangle's corners: texels and edges fall a little differently, so this
// share of the pixels may be off by more. The display scene's test pictures change by 4 levels
// a texel, so nearly every texel picked differently shows there.
constexpr double kTurnedSceneShare = 0.12;
constexpr double kBusyShare = 0.02;
constexpr double kMenuShare = 0.003;
// No 8x8 block's mean may move by more than this: a picture out of place or missing does.
constexpr int kBlockTolerance = 52;

void expectClose(const Diff& d, double share) {
  EXPECT_GE(d.over, 0) << "sizes differ";
  EXPECT_LE(d.over, static_cast<long>(share * d.pixels));
  EXPECT_LE(d.worstBlock, kBlockTolerance) << "at " << d.blockX << "," << d.blockY;
}

class SamePicture : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = eng::assetRoots();
    bench_scenes::writeIconImages(assets_.path());
    bench_scenes::writeRunImages(assets_.path());
    std::vector<std::filesystem::path> roots = {assets_.path()};
    roots.insert(roots.end(), saved_.begin(), saved_.end());
    eng::setAssetRoots(roots);
  }
  void TearDown() override { eng::setAssetRoots(saved_); }
  TempDir assets_;
  TempDir data_;
  std::vector<std::filesystem::path> saved_;
};

// SDL's software renderer draws a textured quad whose corners happen to lie on an upright
// rectangle as a plain copy, so a picture turned by a quarter came out unturned there. A
// hundredth of a degree more keeps the old path on its triangles, which turn it.
void nudgeTurned(eng::Group& g) {
  for (const auto& child : g.children()) {
    if (auto sub = std::dynamic_pointer_cast<eng::Group>(child)) {
      nudgeTurned(*sub);
    } else {
      child->setRotation(child->rotation() + 0.01);
    }
  }
}

TEST_F(SamePicture, DisplayScene) {
  for (bool turned : {false, true}) {
    for (auto [w, h] : {std::pair{480, 320}, std::pair{1136, 640}}) {
      eng::App app(config(data_.path(), w, h));
      bench_scenes::buildDisplayScene(app.stage(), turned);
      if (turned) nudgeTurned(app.stage());
      eng::PixelImage mine = drawThroughCompositor(app);
      eng::PixelImage before = drawThroughSdl(app);
      Diff d = compare(before, mine, kTolerance);
      std::string name =
          std::string("display-") + (turned ? "turned-" : "upright-") + std::to_string(w);
      report(name.c_str(), before, mine, d);
      if (turned) {
        expectClose(d, kTurnedSceneShare);
      } else {
        // Upright pictures land on the same pixels and take the same texels: only the blending's
        // rounding differs.
        EXPECT_LE(d.worst, 6) << name;
      }
    }
  }
}

TEST_F(SamePicture, BusyRun) {
  eng::App app(config(data_.path(), 1136, 640));
  bench_scenes::BusyRun run(app.stage());
  app.stepFrames(20);
  run.advance(7);
  eng::PixelImage mine = drawThroughCompositor(app);
  eng::PixelImage before = drawThroughSdl(app);
  Diff d = compare(before, mine, kTolerance);
  report("busy", before, mine, d);
  expectClose(d, kBusyShare);
}

TEST_F(SamePicture, Menu) {
  bench_scenes::seedPlayerWithGames(config(data_.path(), 1136, 640));
  {
    eng::App app(config(data_.path(), 1136, 640));
    game::startGame(app);
    app.stepFrames(90);
    eng::PixelImage mine = drawThroughCompositor(app);
    eng::PixelImage before = drawThroughSdl(app);
    Diff d = compare(before, mine, kTolerance);
    report("menu", before, mine, d);
    expectClose(d, kMenuShare);
  }
  game::resetCommonData();
}

TEST_F(SamePicture, MirroredQuarterTurnIsTurned) {
  // The old path's copy shortcut drew a mirrored picture turned by a quarter transposed; the
  // compositor turns it, as SDL's triangles do a hair further round.
  auto draw = [&](double degrees, bool compositor) {
    eng::App app(config(data_.path(), 480, 320));
    auto g = eng::Group::create();
    g->setPosition(100, 100);
    g->setScale(-1, 1);
    app.stage().insert(g);
    auto img = eng::Image::create("images/b3.png", 48, 48);
    img->setRotation(degrees);
    g->insert(img);
    return compositor ? drawThroughCompositor(app) : drawThroughSdl(app);
  };
  for (double degrees : {90.0, 270.0}) {
    Diff d = compare(draw(degrees + 0.01, false), draw(degrees, true), kTolerance);
    // Edges fall a little differently; a transposed picture moves whole blocks.
    EXPECT_LE(d.over, 150) << degrees;
    EXPECT_LE(d.worstBlock, kBlockTolerance) << degrees;
  }
}

}  // namespace
