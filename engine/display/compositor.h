// Compositor: the headless and software drawing path. Draws into premultiplied 32-bit pixels
// with pixman, sampling pictures the way SDL's renderers do (nearest texel, pixel centres), so a
// frame looks the same here as through SDL. Scaled, mirrored and turned pictures are drawn from
// copies made once and kept in a bounded cache (engine/display/transform_cache.h).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/display/affine.h"
#include "engine/display/color.h"
#include "engine/display/pixels.h"
#include "engine/display/renderer.h"

typedef union pixman_image pixman_image_t;

namespace eng {

// A picture in premultiplied ARGB (pixman's a8r8g8b8); opaque when every pixel is, found once
// when it is made, so it can be copied without blending.
class TransformCache;

class PixTexture final : public Texture {
 public:
  explicit PixTexture(const PixelImage& image);
  ~PixTexture() override;
  PixTexture(const PixTexture&) = delete;
  PixTexture& operator=(const PixTexture&) = delete;

  bool opaque() const { return opaque_; }
  std::uint64_t id() const { return id_; }
  pixman_image_t* image() const { return image_; }
  // The picture limited to a rectangle of it (a sprite sheet's frame), sharing its pixels, so
  // nothing of the neighbours shows when it is turned or scaled.
  pixman_image_t* region(int x, int y, int w, int h) const;

 private:
  std::vector<std::uint32_t> pixels_;
  pixman_image_t* image_ = nullptr;
  bool opaque_ = true;
  std::uint64_t id_ = 0;
  mutable std::map<std::tuple<int, int, int, int>, pixman_image_t*> regions_;
};

class Compositor {
 public:
  Compositor(int width, int height);
  ~Compositor();
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  // Size of the current target (the screen or an offscreen capture).
  int width() const;
  int height() const;

  // True while drawing into an offscreen capture.
  bool offscreen() const;
  // Whether drawQuad with these arguments would set every pixel of the current target (clip
  // aside), hiding whatever was drawn before: an upright, opaque, whole picture at full alpha
  // whose pixels reach past every edge.
  bool coversTarget(const PixTexture& tex, const Point corners[4], float u0, float v0, float u1,
                    float v1, Color color, BlendMode blend) const;
  // Makes the screen this size (its pixels cleared) when it is not already.
  void resize(int width, int height);
  // The screen's pixels, row after row.
  const std::uint32_t* pixels() const;

  void clear(Color c);
  void drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     const PixTexture* tex, BlendMode blend);
  void drawQuad(const PixTexture& tex, const Point corners[4], float u0, float v0, float u1,
                float v1, Color color, BlendMode blend);
  void setClip(int x, int y, int w, int h);
  void clearClip();

  PixelImage readPixels() const;
  bool beginOffscreen(int width, int height);
  PixelImage endOffscreen();

  // The bytes the copies of scaled and turned pictures take.
  std::size_t cachedBytes() const;
  // What those copies may take: a number of full screens of the screen's size.
  std::size_t cacheBudget() const;

  struct ScaleSteps;

 private:
  struct Target;
  struct Rgba8 {
    std::uint32_t r, g, b, a;
  };
  void composite(pixman_image_t* src, int srcX, int srcY, int dstX, int dstY, int w, int h,
                 const Rgba8& m, BlendMode blend, bool opaqueCover);
  void fillTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const PixTexture* tex,
                    BlendMode blend);
  bool fillBox(const Vertex* q[4], BlendMode blend);
  // The screen's pixels in bytes.
  std::size_t screenBytes() const;
  // True when a box (window pixels) lies wholly outside the clip, margin included, or is NaN.
  bool offTarget(double xMin, double yMin, double xMax, double yMax) const;
  // Whether a new copy of this many bytes may be kept: not too large for one, and not more
  // than this frame's share of the cache.
  bool roomForCopy(double bytes) const;
  // The largest turned copy kept (a turned picture makes one per angle).
  double maxTurnedBytes() const;
  // Draws a scaled or mirrored picture without a copy, only where it shows.
  void drawScaledDirect(pixman_image_t* src, const ScaleSteps& s, int dx, int dy, const Rgba8& m,
                        BlendMode blend, bool opaque);
  // Draws a turned picture from its copy at the nearest kept angle and scale, made on first
  // use; false when no copy can be kept (too large), so the caller draws it directly.
  bool drawTurnedCopy(const PixTexture& tex, pixman_image_t* src, int rx, int ry, int rw, int rh,
                      const Affine& fromTexel, const Affine& linear, Point origin, const Rgba8& m,
                      BlendMode blend);

  std::unique_ptr<Target> screen_;
  std::unique_ptr<Target> offscreen_;
  Target* current_ = nullptr;
  pixman_image_t* mask_ = nullptr;  // one pixel, repeated: the draw's tint and alpha
  std::uint32_t maskPixel_ = 0;
  std::unique_ptr<TransformCache> cache_;
};

}  // namespace eng
