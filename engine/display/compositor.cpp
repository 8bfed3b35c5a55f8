#include "engine/display/compositor.h"

#include <pixman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/display/transform_cache.h"

namespace eng {
namespace {

// What the copies of scaled and turned pictures may take, in full screens of pixels: the album
// and the shop draw a screenful or two of scaled cards and icons every frame, a run's frame
// about as much in turned limbs. A frame that needs more keeps its own copies all the same.
constexpr std::size_t kCacheScreens = 4;
// A turned copy larger than this many screens is drawn directly instead.
constexpr double kTurnedCopyScreens = 1.5;
// A scaled copy larger than this many screens (a picture stretched far past the screen) is not
// kept: it is drawn directly, only where it shows.
constexpr double kCopyScreens = 4;
// Past this, a frame's own copies crowd out everything: new ones are drawn directly.
constexpr std::size_t kFrameCacheShare = 2;
// Steps of a full turn at which turned copies are kept.
constexpr std::int64_t kTurnSteps = 256;
// A quad this far outside the target (pixels) shows nothing: copies are placed on whole pixels
// and a turned copy has a pixel of border, so a few pixels of margin keep every drawn one.
constexpr double kCullMargin = 4;
// Window coordinates are kept within this of the origin before they become whole pixels: far
// past any screen, and small enough that a position plus a size stays an int.
constexpr double kCoordLimit = 1 << 28;

// A window coordinate that can become an int; NaN as 0.
double clampCoord(double v) {
  return std::isnan(v) ? 0 : std::clamp(v, -kCoordLimit, kCoordLimit);
}

// A texture coordinate kept where a picture's rectangle can still be found from it: values
// within a picture's width of it stay as they are, NaN is its edge.
float clampTexCoord(float v) {
  return std::isnan(v) ? 0.0f : std::clamp(v, -2.0f, 3.0f);
}

// A pixel bound kept within [lo, hi] before it becomes an int; NaN as lo.
int clipSpan(double v, int lo, int hi) {
  if (std::isnan(v)) return lo;
  return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
}

// The texel a coordinate falls in, of n; NaN as the first.
int texelIndex(double v, int n) {
  if (!(v >= 0)) return 0;
  return v >= n - 1 ? n - 1 : static_cast<int>(v);
}

std::uint32_t to8(float f) {
  return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// x * y / 255, rounded, for 0..255 values.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t y) {
  std::uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

inline std::uint32_t premultiply(const std::uint8_t* p) {
  std::uint32_t a = p[3];
  return a << 24 | mul255(p[0], a) << 16 | mul255(p[1], a) << 8 | mul255(p[2], a);
}

pixman_transform_t affineTransform(double a, double b, double c, double d, double tx, double ty) {
  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
  pixman_transform_t t;
  t.matrix[0][0] = pixman_double_to_fixed(a);
  t.matrix[0][1] = pixman_double_to_fixed(c);
  t.matrix[0][2] = pixman_double_to_fixed(tx);
  t.matrix[1][0] = pixman_double_to_fixed(b);
  t.matrix[1][1] = pixman_double_to_fixed(d);
  t.matrix[1][2] = pixman_double_to_fixed(ty);
  t.matrix[2][0] = 0;
  t.matrix[2][1] = 0;
  t.matrix[2][2] = pixman_fixed_1;
  return t;
}

// Samples src through `toSource` (window pixel -> texel) at pixel centres, the nearest texel
// taken the way SDL's integer steps take it (a point on a texel's edge belongs to that texel).
// False, with nothing set, when a value does not fit pixman's 16.16 fixed point: a picture
// squeezed almost flat (a card turning edge-on) has such an inverse, and covers no pixel.
bool setNearest(pixman_image_t* src, const Affine& toSource) {
  constexpr double kFixedLimit = 32767;
  for (double v : {toSource.a, toSource.b, toSource.c, toSource.d, toSource.tx, toSource.ty}) {
    if (!(std::abs(v) < kFixedLimit)) return false;
  }
  pixman_transform_t t =
      affineTransform(toSource.a, toSource.b, toSource.c, toSource.d, toSource.tx, toSource.ty);
  t.matrix[0][2] += pixman_fixed_e;
  t.matrix[1][2] += pixman_fixed_e;
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  return true;
}

}  // namespace

// A scaled copy's source and drawn sizes in whole pixels, and its mirroring.
struct Compositor::ScaleSteps {
  int sw, sh, dw, dh;
  bool flipX, flipY;
};

namespace {

// Samples src at the drawn size of `s` the way SDL's copy does: it steps through the source in
// 16.16 fixed point from half a step in, and mirrors after scaling. (ox, oy) is the first pixel
// drawn, from the drawn rectangle's corner. False, with nothing set, when a step does not fit.
bool setScaleSteps(pixman_image_t* src, const Compositor::ScaleSteps& s, int ox, int oy) {
  const std::int64_t incX = (static_cast<std::int64_t>(s.sw) << 16) / s.dw;
  const std::int64_t incY = (static_cast<std::int64_t>(s.sh) << 16) / s.dh;
  const std::int64_t tx = (s.flipX ? std::int64_t{s.dw} - ox : ox) * incX + pixman_fixed_e;
  const std::int64_t ty = (s.flipY ? std::int64_t{s.dh} - oy : oy) * incY + pixman_fixed_e;
  constexpr std::int64_t kFixedMax = std::numeric_limits<pixman_fixed_t>::max();
  for (std::int64_t v : {incX, incY, tx, ty}) {
    if (v < 0 || v > kFixedMax) return false;
  }
  pixman_transform_t t{};
  t.matrix[0][0] = static_cast<pixman_fixed_t>(s.flipX ? -incX : incX);
  t.matrix[0][2] = static_cast<pixman_fixed_t>(tx);
  t.matrix[1][1] = static_cast<pixman_fixed_t>(s.flipY ? -incY : incY);
  t.matrix[1][2] = static_cast<pixman_fixed_t>(ty);
  t.matrix[2][2] = pixman_fixed_1;
  pixman_image_set_transform(src, &t);
  pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
  return true;
}

}  // namespace

PixTexture::PixTexture(const PixelImage& image) {
  static std::atomic<std::uint64_t> nextId{1};
  id_ = nextId++;
  width_ = image.width;
  height_ = image.height;
  pixels_.resize(static_cast<std::size_t>(width_) * height_);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    const std::uint8_t* p = &image.rgba[i * 4];
    opaque_ = opaque_ && p[3] == 255;
    pixels_[i] = premultiply(p);
  }
  image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
}

PixTexture::~PixTexture() {
  for (auto& [key, img] : regions_) pixman_image_unref(img);
  if (image_) pixman_image_unref(image_);
}

pixman_image_t* PixTexture::region(int x, int y, int w, int h) const {
  if (x == 0 && y == 0 && w == width_ && h == height_) return image_;
  auto key = std::make_tuple(x, y, w, h);
  if (auto it = regions_.find(key); it != regions_.end()) return it->second;
  auto* bits =
      const_cast<std::uint32_t*>(pixels_.data()) + static_cast<std::size_t>(y) * width_ + x;
  pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits, width_ * 4);
  regions_[key] = img;
  return img;
}

struct Compositor::Target {
  Target(int w, int h) : width(std::max(1, w)), height(std::max(1, h)) {
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels.data(), width * 4);
  }
  ~Target() { pixman_image_unref(image); }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  int width, height;
  std::vector<std::uint32_t> pixels;
  pixman_image_t* image;
  // The clip: drawing keeps to [x0,x1) x [y0,y1).
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool clipped = false;
  int clipX0() const { return clipped ? x0 : 0; }
  int clipY0() const { return clipped ? y0 : 0; }
  int clipX1() const { return clipped ? x1 : width; }
  int clipY1() const { return clipped ? y1 : height; }
};

Compositor::Compositor(int width, int height)
    : screen_(std::make_unique<Target>(width, height)),
      current_(screen_.get()),
      cache_(std::make_unique<TransformCache>(0)) {
  cache_->setBudget(kCacheScreens * screenBytes());
  mask_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &maskPixel_, 4);
  pixman_image_set_repeat(mask_, PIXMAN_REPEAT_NORMAL);
}

Compositor::~Compositor() {
  pixman_image_unref(mask_);
}

bool Compositor::offscreen() const { return current_ != screen_.get(); }

std::size_t Compositor::cachedBytes() const {
  return cache_->bytes();
}

std::size_t Compositor::cacheBudget() const {
  return cache_->budget();
}

void Compositor::resize(int width, int height) {
  if (width <= 0 || height <= 0 || (width == screen_->width && height == screen_->height)) return;
  const bool onScreen = current_ == screen_.get();
  screen_ = std::make_unique<Target>(width, height);
  if (onScreen) current_ = screen_.get();
  cache_->setBudget(kCacheScreens * screenBytes());
}

std::size_t Compositor::screenBytes() const {
  return static_cast<std::size_t>(screen_->width) * screen_->height * 4;
}

bool Compositor::offTarget(double xMin, double yMin, double xMax, double yMax) const {
  const Target& t = *current_;
  // NaN fails every comparison, and so is off too.
  return !(xMax >= t.clipX0() - kCullMargin && xMin <= t.clipX1() + kCullMargin &&
           yMax >= t.clipY0() - kCullMargin && yMin <= t.clipY1() + kCullMargin);
}

double Compositor::maxTurnedBytes() const {
  return kTurnedCopyScreens * static_cast<double>(screenBytes());
}

bool Compositor::roomForCopy(double bytes) const {
  return bytes <= kCopyScreens * static_cast<double>(screenBytes()) &&
         static_cast<double>(cache_->frameBytes()) + bytes <=
             static_cast<double>(kFrameCacheShare * cache_->budget());
}

void Compositor::drawScaledDirect(pixman_image_t* src, const ScaleSteps& s, int dx, int dy,
                                  const Rgba8& m, BlendMode blend, bool opaque) {
  // Only the part inside the clip is sampled, from its own first pixel, so no coordinate
  // pixman sees grows with the drawn size.
  const Target& t = *current_;
  const std::int64_t x0 = std::max<std::int64_t>(dx, t.clipX0());
  const std::int64_t y0 = std::max<std::int64_t>(dy, t.clipY0());
  const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{dx} + s.dw, t.clipX1());
  const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{dy} + s.dh, t.clipY1());
  if (x1 <= x0 || y1 <= y0) return;
  if (!setScaleSteps(src, s, static_cast<int>(x0 - dx), static_cast<int>(y0 - dy))) return;
  composite(src, 0, 0, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
            static_cast<int>(y1 - y0), m, blend, opaque);
  pixman_image_set_transform(src, nullptr);
}

const std::uint32_t* Compositor::pixels() const {
  return screen_->pixels.data();
}

int Compositor::width() const {
  return current_->width;
}
int Compositor::height() const {
  return current_->height;
}

void Compositor::clear(Color c) {
  // Like SDL's clear, the whole target whatever the clip, the colour as given.
  std::uint32_t a = to8(c.a);
  std::uint32_t px =
      a << 24 | mul255(to8(c.r), a) << 16 | mul255(to8(c.g), a) << 8 | mul255(to8(c.b), a);
  std::fill(current_->pixels.begin(), current_->pixels.end(), px);
  // A cleared screen starts a frame.
  if (current_ == screen_.get()) cache_->nextFrame();
}

void Compositor::setClip(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) {
    clearClip();
    return;
  }
  Target& t = *current_;
  t.clipped = true;
  t.x0 = std::clamp(x, 0, t.width);
  t.y0 = std::clamp(y, 0, t.height);
  t.x1 = std::clamp(x + w, t.x0, t.width);
  t.y1 = std::clamp(y + h, t.y0, t.height);
  pixman_region32_t region;
  pixman_region32_init_rect(&region, t.x0, t.y0, static_cast<unsigned>(t.x1 - t.x0),
                            static_cast<unsigned>(t.y1 - t.y0));
  pixman_image_set_clip_region32(t.image, &region);
  pixman_region32_fini(&region);
}

void Compositor::clearClip() {
  current_->clipped = false;
  pixman_image_set_clip_region32(current_->image, nullptr);
}

void Compositor::composite(pixman_image_t* src, int srcX, int srcY, int dstX, int dstY, int w,
                           int h, const Rgba8& m, BlendMode blend, bool opaqueCover) {
  if (w <= 0 || h <= 0) return;
  pixman_image_t* dst = current_->image;
  const bool white = m.r == 255 && m.g == 255 && m.b == 255;
  auto run = [&](pixman_op_t op, bool masked) {
    pixman_image_composite32(op, src, masked ? mask_ : nullptr, dst, srcX, srcY, 0, 0, dstX, dstY,
                             w, h);
  };
  if (blend == BlendMode::Add) {
    // dest += src * tint * alpha, the destination's alpha kept.
    if (white && m.a == 255) return run(PIXMAN_OP_ADD, false);
    maskPixel_ = mul255(m.r, m.a) << 16 | mul255(m.g, m.a) << 8 | mul255(m.b, m.a);
    pixman_image_set_component_alpha(mask_, 1);
    return run(PIXMAN_OP_ADD, true);
  }
  if (white) {
    if (m.a == 255) return run(opaqueCover ? PIXMAN_OP_SRC : PIXMAN_OP_OVER, false);
    maskPixel_ = m.a << 24;
    pixman_image_set_component_alpha(mask_, 0);
    return run(PIXMAN_OP_OVER, true);
  }
  // A tinted picture: the destination is first thinned by the picture's coverage, then the
  // tinted colour is added, which together is "over" with a colour-modulated source.
  maskPixel_ = m.a << 24;
  pixman_image_set_component_alpha(mask_, 0);
  run(PIXMAN_OP_OUT_REVERSE, true);
  maskPixel_ = m.a << 24 | mul255(m.r, m.a) << 16 | mul255(m.g, m.a) << 8 | mul255(m.b, m.a);
  pixman_image_set_component_alpha(mask_, 1);
  run(PIXMAN_OP_ADD, true);
}

bool Compositor::coversTarget(const PixTexture& tex, const Point corners[4], float u0, float v0,
                              float u1, float v1, Color color, BlendMode blend) const {
  if (blend != BlendMode::Normal || to8(color.a) != 255 || !tex.opaque()) return false;
  if (u0 != 0 || v0 != 0 || u1 != 1 || v1 != 1) return false;
  const Point &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
  auto same = [](double p, double q) { return std::abs(p - q) < 1e-3; };
  if (!(same(a.y, b.y) && same(c.y, d.y) && same(a.x, d.x) && same(b.x, c.x))) return false;
  // The whole pixels drawQuad's upright copy takes, as it truncates them.
  const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, d.y);
  const double x1 = std::max(a.x, b.x), y1 = std::max(a.y, d.y);
  // Within the range drawQuad takes as it is; NaN is not a cover either.
  if (!(x0 <= 0 && y0 <= 0 && x0 > -kCoordLimit && y0 > -kCoordLimit)) return false;
  const int dx = static_cast<int>(static_cast<float>(x0)),
            dy = static_cast<int>(static_cast<float>(y0));
  const int dw = static_cast<int>(static_cast<float>(x1 - x0)),
            dh = static_cast<int>(static_cast<float>(y1 - y0));
  return x1 < kCoordLimit && y1 < kCoordLimit && dx + dw >= current_->width &&
         dy + dh >= current_->height;
}

void Compositor::drawQuad(const PixTexture& tex, const Point corners[4], float u0, float v0,
                          float u1, float v1, Color color, BlendMode blend) {
  const Rgba8 m{to8(color.r), to8(color.g), to8(color.b), to8(color.a)};
  if (m.a == 0) return;
  const int tw = tex.width(), th = tex.height();
  u0 = clampTexCoord(u0);
  v0 = clampTexCoord(v0);
  u1 = clampTexCoord(u1);
  v1 = clampTexCoord(v1);
  const Point &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
  for (const Point& p : {a, b, c, d}) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  }
  if (offTarget(std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y}))) {
    return;
  }
  auto same = [](double p, double q) { return std::abs(p - q) < 1e-3; };
  if (same(a.y, b.y) && same(c.y, d.y) && same(a.x, d.x) && same(b.x, c.x)) {
    // Upright, mirrored or not: SDL's copy places the picture on the whole pixels its float
    // rectangle truncates to, and picks the texel under each pixel's centre. A rectangle
    // reaching past int range is cut back to a size that still covers the whole screen.
    const float fx = static_cast<float>(clampCoord(std::min(a.x, b.x))),
                fy = static_cast<float>(clampCoord(std::min(a.y, d.y)));
    const float fw = static_cast<float>(std::min(std::abs(b.x - a.x), 2 * kCoordLimit)),
                fh = static_cast<float>(std::min(std::abs(d.y - a.y), 2 * kCoordLimit));
    const int dx = static_cast<int>(fx), dy = static_cast<int>(fy);
    const int dw = static_cast<int>(fw), dh = static_cast<int>(fh);
    if (dw <= 0 || dh <= 0) return;
    int sx = static_cast<int>(std::lround(u0 * tw)), sy = static_cast<int>(std::lround(v0 * th));
    int sw = static_cast<int>(std::lround((u1 - u0) * tw)),
        sh = static_cast<int>(std::lround((v1 - v0) * th));
    int sx1 = std::min(sx + sw, tw), sy1 = std::min(sy + sh, th);
    sx = std::max(sx, 0);
    sy = std::max(sy, 0);
    sw = sx1 - sx;
    sh = sy1 - sy;
    if (sw <= 0 || sh <= 0) return;
    const bool flipX = b.x < a.x, flipY = d.y < a.y;
    pixman_image_t* src = tex.region(sx, sy, sw, sh);
    if (sw == dw && sh == dh && !flipX && !flipY) {
      composite(src, 0, 0, dx, dy, dw, dh, m, blend, tex.opaque());
      return;
    }
    // A scaled or mirrored picture is drawn from its copy at the drawn size, made once, unless
    // the copy would be too large to keep.
    const ScaleSteps steps{sw, sh, dw, dh, flipX, flipY};
    const double copyBytes = 4.0 * dw * dh;
    if (!roomForCopy(copyBytes)) {
      drawScaledDirect(src, steps, dx, dy, m, blend, tex.opaque());
      return;
    }
    const TransformCache::Key key{
        0, static_cast<std::int64_t>(tex.id()), sx, sy, sw, sh, dw, dh, flipX, flipY};
    const TransformedPicture* pic = cache_->find(key);
    if (!pic) {
      auto made = std::make_unique<TransformedPicture>(dw, dh, 0, 0, tex.opaque());
      if (!setScaleSteps(src, steps, 0, 0)) return;
      pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, made->image, 0, 0, 0, 0, 0, 0, dw, dh);
      pixman_image_set_transform(src, nullptr);
      pic = cache_->add(key, std::move(made));
    }
    composite(pic->image, 0, 0, dx, dy, dw, dh, m, blend, pic->opaque);
    return;
  }
  // Turned: SDL's triangles take whole texels at the corners and stretch the texels from the
  // first to the last over the quad, so the last row and column show only on its very edge.
  const int s0x = static_cast<int>(u0 * tw), s0y = static_cast<int>(v0 * th);
  const int s1x = static_cast<int>(u1 * tw), s1y = static_cast<int>(v1 * th);
  const int rx = std::clamp(std::min(s0x, s1x), 0, tw - 1);
  const int ry = std::clamp(std::min(s0y, s1y), 0, th - 1);
  const int rw = std::clamp(std::abs(s1x - s0x) - 1, 1, tw - rx);
  const int rh = std::clamp(std::abs(s1y - s0y) - 1, 1, th - ry);
  const double spanX = (s1x >= s0x ? 1 : -1) * std::max(1.0, std::abs(s1x - s0x) - 1.0);
  const double spanY = (s1y >= s0y ? 1 : -1) * std::max(1.0, std::abs(s1y - s0y) - 1.0);
  pixman_image_t* src = tex.region(rx, ry, rw, rh);
  const Affine fromTexel = Affine::translate(rx - s0x, ry - s0y);  // region -> the quad's texels

  // Texel -> window, without the placement: one column per texel axis.
  const double l00 = (b.x - a.x) / spanX, l10 = (b.y - a.y) / spanX;
  const double l01 = (d.x - a.x) / spanY, l11 = (d.y - a.y) / spanY;
  if (drawTurnedCopy(tex, src, rx, ry, rw, rh, fromTexel, Affine{l00, l10, l01, l11, 0, 0}, a, m,
                     blend)) {
    return;
  }
  // Too large to keep a copy per angle: drawn directly, with the corners snapped to whole
  // pixels (truncating) as SDL's triangles have them.
  const Point ia{std::trunc(a.x), std::trunc(a.y)}, ib{std::trunc(b.x), std::trunc(b.y)};
  const Point id{std::trunc(d.x), std::trunc(d.y)};
  Affine e{ib.x - ia.x, ib.y - ia.y, id.x - ia.x, id.y - ia.y, ia.x, ia.y};
  if (std::abs(e.determinant()) < 1e-9) return;
  Affine toRegion = fromTexel.inverse() * Affine::scale(spanX, spanY) * e.inverse();
  double xMin = std::min({a.x, b.x, c.x, d.x}), xMax = std::max({a.x, b.x, c.x, d.x});
  double yMin = std::min({a.y, b.y, c.y, d.y}), yMax = std::max({a.y, b.y, c.y, d.y});
  const Target& tg = *current_;
  const int x0 = clipSpan(std::floor(xMin) - 1, tg.clipX0(), tg.clipX1());
  const int y0 = clipSpan(std::floor(yMin) - 1, tg.clipY0(), tg.clipY1());
  const int x1 = clipSpan(std::ceil(xMax) + 1, tg.clipX0(), tg.clipX1());
  const int y1 = clipSpan(std::ceil(yMax) + 1, tg.clipY0(), tg.clipY1());
  if (x1 <= x0 || y1 <= y0 || !setNearest(src, toRegion)) return;
  composite(src, x0, y0, x0, y0, x1 - x0, y1 - y0, m, blend, false);
  pixman_image_set_transform(src, nullptr);
}

bool Compositor::drawTurnedCopy(const PixTexture& tex, pixman_image_t* src, int rx, int ry, int rw,
                                int rh, const Affine& fromTexel, const Affine& linear, Point origin,
                                const Rgba8& m, BlendMode blend) {
  // The turn is kept in kTurnSteps steps and the scale in 1/64ths of a pixel per texel, or,
  // for additive sprites (particles shrinking and growing), in eighths of an octave.
  const double angle = std::atan2(linear.b, linear.a);
  const double cs = std::cos(angle), sn = std::sin(angle);
  const double sx = std::hypot(linear.a, linear.b);
  const double shear = cs * linear.c + sn * linear.d, sy = -sn * linear.c + cs * linear.d;
  if (!(sx > 1e-6) || !(std::abs(sy) > 1e-6) || !std::isfinite(sx) || !std::isfinite(sy) ||
      !std::isfinite(shear)) {
    return false;
  }
  const bool additive = blend == BlendMode::Add;
  auto scaleStep = [additive](double v) {
    double mag = std::abs(v);
    std::int64_t q = additive ? std::llround(std::log2(mag) * 8) : std::llround(mag * 64);
    return v < 0 ? -q - 1 : q;
  };
  auto scaleOf = [additive](std::int64_t q) {
    bool neg = q < 0;
    double mag = neg ? static_cast<double>(-q - 1) : static_cast<double>(q);
    mag = additive ? std::exp2(mag / 8) : mag / 64;
    return neg ? -mag : mag;
  };
  std::int64_t turn = std::llround(angle / (2 * M_PI) * kTurnSteps) % kTurnSteps;
  if (turn < 0) turn += kTurnSteps;
  const std::int64_t qx = scaleStep(sx), qy = scaleStep(sy), qk = std::llround(shear * 64);
  const TransformCache::Key key{
      additive ? 2 : 1, static_cast<std::int64_t>(tex.id()), rx, ry, rw, rh, turn, qx, qy, qk};
  const TransformedPicture* pic = cache_->find(key);
  if (!pic) {
    const double qa = turn * 2 * M_PI / kTurnSteps, qcs = std::cos(qa), qsn = std::sin(qa);
    const double qsx = scaleOf(qx), qsy = scaleOf(qy), qsh = qk / 64.0;
    if (qsx == 0 || qsy == 0) return false;
    // R(angle) * [[sx, shear], [0, sy]], texel -> window.
    const Affine lq{qcs * qsx, qsn * qsx, qcs * qsh - qsn * qsy, qsn * qsh + qcs * qsy, 0, 0};
    const Affine fwd = lq * fromTexel;
    Bounds box = fwd.apply(Bounds{0, 0, static_cast<double>(rw), static_cast<double>(rh)});
    // The size is weighed before it becomes an int: a turned picture scaled up without bound
    // is drawn directly.
    const double fw = std::ceil(box.xMax) - std::floor(box.xMin) + 2;
    const double fh = std::ceil(box.yMax) - std::floor(box.yMin) + 2;
    if (!(4 * fw * fh <= maxTurnedBytes()) || !roomForCopy(4 * fw * fh)) return false;
    const int offX = static_cast<int>(std::floor(box.xMin)) - 1;
    const int offY = static_cast<int>(std::floor(box.yMin)) - 1;
    const int w = static_cast<int>(fw), h = static_cast<int>(fh);
    auto made = std::make_unique<TransformedPicture>(w, h, offX, offY, false);
    const Affine toRegion = fwd.inverse() * Affine::translate(offX, offY);
    if (!setNearest(src, toRegion)) return false;
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, made->image, 0, 0, 0, 0, 0, 0, w, h);
    pixman_image_set_transform(src, nullptr);
    pic = cache_->add(key, std::move(made));
  }
  // Placed on whole pixels, where SDL's triangles put the first corner (truncated).
  const int px = static_cast<int>(std::trunc(clampCoord(origin.x))),
            py = static_cast<int>(std::trunc(clampCoord(origin.y)));
  composite(pic->image, 0, 0, px + pic->offsetX, py + pic->offsetY, pic->width, pic->height, m,
            blend, false);
  return true;
}

bool Compositor::fillBox(const Vertex* q[4], BlendMode blend) {
  // Four corners of one colour on two x and two y values: a box, filled by pixman directly.
  for (int k = 1; k < 4; ++k) {
    if (!(q[k]->color == q[0]->color)) return false;
  }
  float xs[2] = {q[0]->x, q[0]->x}, ys[2] = {q[0]->y, q[0]->y};
  for (int k = 1; k < 4; ++k) {
    xs[0] = std::min(xs[0], q[k]->x);
    xs[1] = std::max(xs[1], q[k]->x);
    ys[0] = std::min(ys[0], q[k]->y);
    ys[1] = std::max(ys[1], q[k]->y);
  }
  int corners = 0;
  for (int k = 0; k < 4; ++k) {
    bool onX = q[k]->x == xs[0] || q[k]->x == xs[1], onY = q[k]->y == ys[0] || q[k]->y == ys[1];
    if (!onX || !onY) return false;
    corners |= 1 << ((q[k]->x == xs[1] ? 1 : 0) + (q[k]->y == ys[1] ? 2 : 0));
  }
  if (corners != 15) return false;
  // A pixel is inside when its centre is, left and top edges included.
  const Target& t = *current_;
  // A box with an endless side is nothing, as a quad of a picture with one is.
  if (!std::isfinite(xs[1] - xs[0]) || !std::isfinite(ys[1] - ys[0])) return true;
  if (offTarget(xs[0], ys[0], xs[1], ys[1])) return true;
  const int x0 = clipSpan(std::ceil(xs[0] - 0.5), t.clipX0(), t.clipX1());
  const int x1 = clipSpan(std::ceil(xs[1] - 0.5), t.clipX0(), t.clipX1());
  const int y0 = clipSpan(std::ceil(ys[0] - 0.5), t.clipY0(), t.clipY1());
  const int y1 = clipSpan(std::ceil(ys[1] - 0.5), t.clipY0(), t.clipY1());
  if (x1 <= x0 || y1 <= y0) return true;
  const Color& c = q[0]->color;
  std::uint32_t a = to8(c.a);
  if (a == 0) return true;
  auto wide = [](std::uint32_t v) { return static_cast<std::uint16_t>(v * 257); };
  pixman_color_t pc;
  pixman_box32_t box{x0, y0, x1, y1};
  if (blend == BlendMode::Add) {
    pc = {wide(mul255(to8(c.r), a)), wide(mul255(to8(c.g), a)), wide(mul255(to8(c.b), a)), 0};
    pixman_image_fill_boxes(PIXMAN_OP_ADD, t.image, &pc, 1, &box);
  } else {
    pc = {wide(mul255(to8(c.r), a)), wide(mul255(to8(c.g), a)), wide(mul255(to8(c.b), a)), wide(a)};
    pixman_image_fill_boxes(PIXMAN_OP_OVER, t.image, &pc, 1, &box);
  }
  return true;
}

void Compositor::drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                               const PixTexture* tex, BlendMode blend) {
  const int n = static_cast<int>(vertices.size());
  auto valid = [&](int i) { return i >= 0 && i < n; };
  std::size_t i = 0;
  while (i + 2 < indices.size()) {
    const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    if (!valid(i0) || !valid(i1) || !valid(i2)) {
      i += 3;
      continue;
    }
    // Two triangles over one quad (a b c, a c d): a picture's quad or a box of colour.
    if (i + 5 < indices.size() && indices[i + 3] == i0 && indices[i + 4] == i2 &&
        valid(indices[i + 5])) {
      const Vertex* q[4] = {&vertices[i0], &vertices[i1], &vertices[i2], &vertices[indices[i + 5]]};
      bool done = false;
      if (tex) {
        bool oneColour =
            q[1]->color == q[0]->color && q[2]->color == q[0]->color && q[3]->color == q[0]->color;
        bool quadUv =
            q[0]->u == q[3]->u && q[1]->u == q[2]->u && q[0]->v == q[1]->v && q[2]->v == q[3]->v;
        if (oneColour && quadUv) {
          Point corners[4];
          for (int k = 0; k < 4; ++k) corners[k] = Point{q[k]->x, q[k]->y};
          drawQuad(*tex, corners, q[0]->u, q[0]->v, q[2]->u, q[2]->v, q[0]->color, blend);
          done = true;
        }
      } else {
        done = fillBox(q, blend);
      }
      if (done) {
        i += 6;
        continue;
      }
    }
    fillTriangle(vertices[i0], vertices[i1], vertices[i2], tex, blend);
    i += 3;
  }
}

void Compositor::fillTriangle(const Vertex& va, const Vertex& vb, const Vertex& vc,
                              const PixTexture* tex, BlendMode blend) {
  // Pixel centres inside the triangle, the top-left rule deciding centres on an edge, colour
  // and texture coordinates interpolated across it, as SDL's triangle filler does.
  const Vertex* p[3] = {&va, &vb, &vc};
  double area =
      (double(vb.x) - va.x) * (double(vc.y) - va.y) - (double(vb.y) - va.y) * (double(vc.x) - va.x);
  if (area == 0 || !std::isfinite(area)) return;
  if (area < 0) {
    std::swap(p[1], p[2]);
    area = -area;
  }
  Target& t = *current_;
  double xMin = std::min({va.x, vb.x, vc.x}), xMax = std::max({va.x, vb.x, vc.x});
  double yMin = std::min({va.y, vb.y, vc.y}), yMax = std::max({va.y, vb.y, vc.y});
  if (offTarget(xMin, yMin, xMax, yMax)) return;
  const int x0 = clipSpan(std::floor(xMin), t.clipX0(), t.clipX1());
  const int x1 = clipSpan(std::ceil(xMax), t.clipX0(), t.clipX1());
  const int y0 = clipSpan(std::floor(yMin), t.clipY0(), t.clipY1());
  const int y1 = clipSpan(std::ceil(yMax), t.clipY0(), t.clipY1());
  if (x1 <= x0 || y1 <= y0) return;
  // Edge k runs from p[k] to p[k+1]; w_k(x, y) >= 0 inside (clockwise on a y-down screen).
  struct Edge {
    double A, B, C;
    bool inclusive;
  } e[3];
  for (int k = 0; k < 3; ++k) {
    const Vertex& s = *p[k];
    const Vertex& f = *p[(k + 1) % 3];
    double A = -(double(f.y) - s.y), B = double(f.x) - s.x;
    // w(x,y) = (f.x - s.x)(y - s.y) - (f.y - s.y)(x - s.x)
    e[k].A = A;
    e[k].B = B;
    e[k].C = -(A * s.x + B * s.y);
    bool top = f.y == s.y && f.x > s.x;  // a horizontal edge above the inside
    bool left = f.y < s.y;
    e[k].inclusive = top || left;
  }
  // The weight of vertex k is the edge opposite it: edge (k+1) over the area.
  std::uint32_t cr[3], cg[3], cb[3], ca[3];
  for (int k = 0; k < 3; ++k) {
    cr[k] = to8(p[k]->color.r);
    cg[k] = to8(p[k]->color.g);
    cb[k] = to8(p[k]->color.b);
    ca[k] = to8(p[k]->color.a);
  }
  const bool flat = cr[0] == cr[1] && cr[1] == cr[2] && cg[0] == cg[1] && cg[1] == cg[2] &&
                    cb[0] == cb[1] && cb[1] == cb[2] && ca[0] == ca[1] && ca[1] == ca[2];
  const std::uint32_t* texPx = tex ? pixman_image_get_data(tex->image()) : nullptr;
  const int tw = tex ? tex->width() : 0, th = tex ? tex->height() : 0;
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    double lo = x0, hi = x1;  // centre range [lo, hi)
    bool empty = false;
    for (const Edge& ed : e) {
      double rest = ed.B * yc + ed.C;  // w = A * x + rest
      if (ed.A == 0) {
        if (rest < 0 || (rest == 0 && !ed.inclusive)) empty = true;
        continue;
      }
      double xb = -rest / ed.A;
      if (ed.A > 0) {
        lo = std::max(lo, xb);  // x >= xb (x > xb when exclusive)
      } else {
        hi = std::min(hi, xb);
      }
    }
    if (empty) continue;
    const int ix0 = clipSpan(std::ceil(lo - 0.5), x0, x1);
    const int ix1 = clipSpan(std::floor(hi - 0.5) + 1, x0, x1);
    std::uint32_t* row = &t.pixels[static_cast<std::size_t>(y) * t.width];
    for (int x = ix0; x < ix1; ++x) {
      const double xc = x + 0.5;
      double w[3];
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        double v = e[k].A * xc + e[k].B * yc + e[k].C;
        if (v < 0 || (v == 0 && !e[k].inclusive)) inside = false;
        w[k] = v;
      }
      if (!inside) continue;
      // Barycentric weights: vertex k is opposite edge k+1.
      double b0 = w[1] / area, b1 = w[2] / area, b2 = w[0] / area;
      std::uint32_t sr, sg, sb, sa;
      if (flat) {
        sr = cr[0];
        sg = cg[0];
        sb = cb[0];
        sa = ca[0];
      } else {
        auto mix = [&](const std::uint32_t* v) {
          return static_cast<std::uint32_t>(
              std::clamp(b0 * v[0] + b1 * v[1] + b2 * v[2], 0.0, 255.0) + 0.5);
        };
        sr = mix(cr);
        sg = mix(cg);
        sb = mix(cb);
        sa = mix(ca);
      }
      // Premultiplied source.
      std::uint32_t pr = mul255(sr, sa), pg = mul255(sg, sa), pb = mul255(sb, sa), pa = sa;
      if (texPx) {
        double u = b0 * p[0]->u + b1 * p[1]->u + b2 * p[2]->u;
        double v = b0 * p[0]->v + b1 * p[1]->v + b2 * p[2]->v;
        const int tx = texelIndex(u * tw, tw), ty = texelIndex(v * th, th);
        std::uint32_t tp = texPx[static_cast<std::size_t>(ty) * tw + tx];
        pr = mul255(pr, (tp >> 16) & 255);
        pg = mul255(pg, (tp >> 8) & 255);
        pb = mul255(pb, tp & 255);
        pa = mul255(pa, tp >> 24);
      }
      std::uint32_t d = row[x];
      std::uint32_t da = d >> 24, dr = (d >> 16) & 255, dg = (d >> 8) & 255, db = d & 255;
      if (blend == BlendMode::Add) {
        dr = std::min(255u, dr + pr);
        dg = std::min(255u, dg + pg);
        db = std::min(255u, db + pb);
      } else {
        std::uint32_t k = 255 - pa;
        dr = pr + mul255(dr, k);
        dg = pg + mul255(dg, k);
        db = pb + mul255(db, k);
        da = pa + mul255(da, k);
      }
      row[x] = da << 24 | dr << 16 | dg << 8 | db;
    }
  }
}

PixelImage Compositor::readPixels() const {
  const Target& t = *current_;
  PixelImage img;
  img.width = t.width;
  img.height = t.height;
  img.rgba.resize(static_cast<std::size_t>(t.width) * t.height * 4);
  for (std::size_t i = 0; i < t.pixels.size(); ++i) {
    std::uint32_t px = t.pixels[i], a = px >> 24;
    std::uint8_t* o = &img.rgba[i * 4];
    auto un = [a](std::uint32_t c) {
      return static_cast<std::uint8_t>(a == 255 ? c
                                       : a == 0 ? 0
                                                : std::min(255u, (c * 255 + a / 2) / a));
    };
    o[0] = un((px >> 16) & 255);
    o[1] = un((px >> 8) & 255);
    o[2] = un(px & 255);
    o[3] = static_cast<std::uint8_t>(a);
  }
  return img;
}

bool Compositor::beginOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  offscreen_ = std::make_unique<Target>(width, height);
  current_ = offscreen_.get();
  return true;
}

PixelImage Compositor::endOffscreen() {
  if (!offscreen_) return PixelImage{};
  PixelImage img = readPixels();
  current_ = screen_.get();
  offscreen_.reset();
  return img;
}

}  // namespace eng
