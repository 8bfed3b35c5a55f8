// The compositor draws whatever numbers reach it (a particle flung far away, a skeleton file's
// huge scales) without undefined behaviour or unbounded memory, and a picture too large to keep
// a copy of shows the same pixels as one drawn from its copy.
#include "engine/display/compositor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using eng::BlendMode;
using eng::Color;
using eng::Compositor;
using eng::PixelImage;
using eng::PixTexture;
using eng::Point;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int kW = 64, kH = 48;

// A picture whose every texel has its own colour, opaque or not.
PixelImage checker(int w, int h, bool opaque) {
  PixelImage img{w, h, {}};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      img.rgba.insert(img.rgba.end(), {static_cast<std::uint8_t>(40 + 50 * x % 200),
                                       static_cast<std::uint8_t>(30 + 60 * y % 200),
                                       static_cast<std::uint8_t>((x + y) % 2 ? 250 : 20),
                                       static_cast<std::uint8_t>(opaque ? 255 : 200)});
    }
  }
  return img;
}

// The corners of a box turned by `deg` about its centre.
std::vector<Point> turnedBox(double cx, double cy, double w, double h, double deg) {
  const double r = deg * M_PI / 180, cs = std::cos(r), sn = std::sin(r);
  std::vector<Point> out;
  for (auto [x, y] :
       {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}) {
    out.push_back(Point{cx + x * cs - y * sn, cy + x * sn + y * cs});
  }
  return out;
}

std::vector<Point> box(double x, double y, double w, double h) {
  return {Point{x, y}, Point{x + w, y}, Point{x + w, y + h}, Point{x, y + h}};
}

bool allBlack(const PixelImage& img) {
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    if (img.rgba[i] || img.rgba[i + 1] || img.rgba[i + 2]) return false;
  }
  return true;
}

bool anyBlack(const PixelImage& img) {
  for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
    if (!img.rgba[i] && !img.rgba[i + 1] && !img.rgba[i + 2]) return true;
  }
  return false;
}

enum class Shows { Nothing, Everywhere, Anything };

struct ExtremeQuad {
  const char* name;
  std::vector<Point> corners;
  Shows shows;
};

// Every quad is drawn upright through the picture path, and as the coloured triangles and boxes
// of a mesh, scaled and turned, in both blend modes.
TEST(Compositor, ExtremeQuadsDrawSafelyAndOnlyWhereTheyShow) {
  const double big = 1e15;
  const std::vector<ExtremeQuad> quads = {
      {"far right", box(big, 10, 20, 20), Shows::Nothing},
      {"far left", box(-big, 10, 20, 20), Shows::Nothing},
      {"far left and wide", box(-big, 10, big - 2000, 20), Shows::Nothing},
      {"below", box(10, big, 20, 20), Shows::Nothing},
      {"over the whole screen", box(-big, -big, 2 * big, 2 * big), Shows::Everywhere},
      {"past int range on every side", box(-3e9, -3e9, 6e9, 6e9), Shows::Everywhere},
      {"huge scale near the screen", box(-10, -10, 1e12, 1e12), Shows::Everywhere},
      {"NaN corner", box(kNaN, 10, 20, 20), Shows::Nothing},
      {"NaN size", box(10, 10, kNaN, 20), Shows::Nothing},
      {"infinite", box(-kInf, -kInf, kInf, kInf), Shows::Nothing},
      {"infinite width", box(10, 10, kInf, 20), Shows::Nothing},
      {"thinner than a pixel", box(10, 10, 1e-9, 20), Shows::Nothing},
      {"turned far away", turnedBox(-big, big, 30, 30, 33), Shows::Nothing},
      {"turned and huge", turnedBox(30, 20, 1e15, 1e15, 33), Shows::Everywhere},
      {"turned past int range", turnedBox(30, 20, 6e9, 6e9, 10), Shows::Everywhere},
      {"turned, one corner NaN",
       {Point{kNaN, 10}, Point{40, 12}, Point{30, 30}, Point{8, 28}},
       Shows::Nothing},
      {"turned, thinner than a pixel", turnedBox(30, 20, 1e-9, 40, 45), Shows::Nothing},
      {"turned and squeezed flat", turnedBox(30, 20, 40, 1e-9, 20), Shows::Anything},
      {"a sliver reaching far", turnedBox(30, 20, 1e15, 2, 1), Shows::Anything},
  };
  const PixTexture opaque(checker(4, 4, true));
  const PixTexture seeThrough(checker(5, 3, false));
  for (const ExtremeQuad& q : quads) {
    SCOPED_TRACE(q.name);
    for (BlendMode blend : {BlendMode::Normal, BlendMode::Add}) {
      for (const PixTexture* tex : {&opaque, &seeThrough}) {
        Compositor comp(kW, kH);
        comp.clear(Color{0, 0, 0, 1});
        comp.drawQuad(*tex, q.corners.data(), 0, 0, 1, 1, Color{}, blend);
        const PixelImage drawn = comp.readPixels();
        if (q.shows == Shows::Nothing) {
          EXPECT_TRUE(allBlack(drawn));
        }
        if (q.shows == Shows::Everywhere && tex == &opaque) {
          EXPECT_FALSE(anyBlack(drawn));
        }
        EXPECT_LE(comp.cachedBytes(), comp.cacheBudget());
      }
      // The same corners as a mesh of two coloured triangles, and as the box of colour a
      // plain rectangle is.
      std::vector<eng::Vertex> v;
      for (const Point& p : q.corners) {
        v.push_back(eng::Vertex{static_cast<float>(p.x), static_cast<float>(p.y),
                                Color{1, 0.5f, 0.25f, 1}, 0.5f, 0.5f});
      }
      Compositor comp(kW, kH);
      comp.clear(Color{0, 0, 0, 1});
      comp.drawTriangles(v, {0, 1, 2, 0, 2, 3}, nullptr, blend);
      comp.drawTriangles(v, {0, 1, 2, 2, 3, 0}, &opaque, blend);
      if (q.shows == Shows::Nothing) {
        EXPECT_TRUE(allBlack(comp.readPixels()));
      }
    }
  }
}

// A picture stretched past what may be kept is drawn directly, only where it shows, with the
// texels its copy would have had: the same pixels as a screen large enough to keep the copy.
TEST(Compositor, APictureTooLargeToKeepShowsWhatItsCopyWould) {
  const PixTexture tex(checker(7, 5, false));
  struct Case {
    const char* name;
    std::vector<Point> corners;
  };
  // 300x220 pixels: far over four screens of 64x48, under four of 400x300.
  const std::vector<Case> cases = {
      {"scaled", box(-100.3, -60.7, 300, 220)},
      {"mirrored", {Point{199.6, -60}, Point{-100.2, -60}, Point{-100.2, 160}, Point{199.6, 160}}},
      {"upside down",
       {Point{-100, 159.2}, Point{200, 159.2}, Point{200, -60.5}, Point{-100, -60.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (BlendMode blend : {BlendMode::Normal, BlendMode::Add}) {
      Compositor small(kW, kH), large(400, 300);
      for (Compositor* comp : {&small, &large}) {
        comp->clear(Color{0.1f, 0.2f, 0.3f, 1});
        comp->drawQuad(tex, c.corners.data(), 0, 0, 1, 1, Color{1, 0.8f, 0.6f, 0.9f}, blend);
      }
      EXPECT_EQ(small.cachedBytes(), 0u) << "drawn directly";
      EXPECT_GT(large.cachedBytes(), 0u) << "drawn from its copy";
      const PixelImage a = small.readPixels(), b = large.readPixels();
      int differ = 0;
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          for (int k = 0; k < 4; ++k) differ += a.at(x, y)[k] != b.at(x, y)[k] ? 1 : 0;
        }
      }
      EXPECT_EQ(differ, 0);
    }
  }
}

// The copies' budget is a number of full screens, following the screen's size.
TEST(Compositor, TheCopiesBudgetFollowsTheScreensPixels) {
  Compositor comp(1136, 640);
  const std::size_t budget = comp.cacheBudget();
  EXPECT_GE(budget, 1136u * 640 * 4 * 4);
  comp.resize(2272, 1280);
  EXPECT_EQ(comp.cacheBudget(), 4 * budget);
}

}  // namespace
