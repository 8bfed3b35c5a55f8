#include "engine/display/renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/display/compositor.h"
#include "engine/display/image_file.h"
#include "engine/display/picture_decoder.h"
#include "engine/util/file_util.h"

namespace eng {
namespace {

struct SdlTexture final : Texture {
  SdlTexture(SDL_Texture* t, int w, int h) : tex(t) {
    width_ = w;
    height_ = h;
  }
  ~SdlTexture() override {
    if (tex) SDL_DestroyTexture(tex);
  }
  SDL_Texture* tex;
};

SDL_Color toSdl(const Color& c) {
  auto to8 = [](float f) { return static_cast<Uint8>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

SDL_BlendMode toSdl(BlendMode m) {
  return m == BlendMode::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

// What the file cache may hold, in bytes of pixels. Pictures do not grow with the window, so
// this is fixed: a scene's pictures and the menu's fit with room to spare.
constexpr std::size_t kTextureBudget = 24u << 20;
// A texture drawn within this many frames is never let go.
constexpr std::uint64_t kKeepFrames = 30;

// A texture of the file cache, with the frame it was last drawn in (or arrived in, decoded
// ahead) and the batch of pictures decoded ahead it came with (0: loaded when first drawn).
struct CachedTexture {
  TexturePtr tex;
  std::uint64_t used = 0;
  std::uint64_t batch = 0;
  bool drawn = false;
  bool kept = false;  // never let go
};

std::size_t bytesOf(const Texture& t) {
  return static_cast<std::size_t>(t.width()) * t.height() * 4;
}

struct Renderer::Impl {
  // Loaded files. Beyond the budget, the least recently drawn go (they are loaded again when
  // drawn again), never one drawn in the last kKeepFrames frames nor one decoded ahead for the
  // latest batch and not drawn yet.
  std::unordered_map<std::string, CachedTexture> strong;
  std::size_t strongBytes = 0;
  std::uint64_t frame = 0;
  std::uint64_t batch = 0;  // the latest batch of pictures decoded ahead
  std::unordered_map<std::string, std::uint64_t> queuedBatch;  // decoding ahead, by batch
  std::unordered_map<std::string, PixelImage> decoded;  // files drawn with a filter, decoded
  std::unordered_set<std::string> failed;       // files that did not decode, not tried again
  std::vector<std::weak_ptr<SdlTexture>> made;  // every texture, to empty at the end
  std::vector<SDL_Vertex> scratch;
  SDL_Texture* offscreen = nullptr;
  int offW = 0, offH = 0;
  std::unique_ptr<Compositor> comp;         // drawing in memory instead of through SDL
  std::unique_ptr<PictureDecoder> decoder;  // pictures decoded ahead, made on first preload
  SDL_Window* window = nullptr;             // where the compositor's frames are shown, if anywhere

  const TexturePtr& keep(const std::string& key, TexturePtr tex, std::uint64_t fromBatch,
                         bool drawnNow, bool kept = false) {
    CachedTexture& c = strong[key];
    if (c.tex) strongBytes -= bytesOf(*c.tex);
    strongBytes += bytesOf(*tex);
    c = CachedTexture{std::move(tex), frame, fromBatch, drawnNow, kept};
    return c.tex;
  }
  PictureDecoder& ensureDecoder() {
    if (!decoder) {
      PictureDecoder::Prepare prepare;
      // The compositor's textures are plain memory, made on the worker too; SDL's are not.
      if (comp) {
        prepare = [](const PixelImage& img) -> TexturePtr {
          return std::make_shared<PixTexture>(img);
        };
      }
      decoder = std::make_unique<PictureDecoder>(std::move(prepare));
    }
    return *decoder;
  }
  // A picture drawn hidden and not loaded yet: the worker decodes it for a later frame.
  void queueUnseen(const std::filesystem::path& file, const std::string& key) {
    if (strong.contains(key)) return;
    queuedBatch.try_emplace(key, batch);
    ensureDecoder().queue(file);
  }
  // A new frame: the textures the worker has made join the cache, and the cache is brought
  // back within its budget.
  void nextFrame() {
    ++frame;
    if (decoder) {
      for (auto& [file, tex] : decoder->takeTextures()) {
        std::uint64_t from = batch;
        if (auto it = queuedBatch.find(file); it != queuedBatch.end()) {
          from = it->second;
          queuedBatch.erase(it);
        }
        if (!strong.contains(file)) keep(file, std::move(tex), from, false);
      }
    }
    if (strongBytes <= kTextureBudget) return;
    std::vector<std::pair<std::uint64_t, std::string>> old;
    for (const auto& [key, c] : strong) {
      const bool ahead = !c.drawn && c.batch == batch && batch > 0;
      if (!ahead && !c.kept && c.used + kKeepFrames < frame) old.emplace_back(c.used, key);
    }
    std::sort(old.begin(), old.end());
    for (const auto& [used, key] : old) {
      if (strongBytes <= kTextureBudget) break;
      auto it = strong.find(key);
      strongBytes -= bytesOf(*it->second.tex);
      strong.erase(it);
    }
  }
};

namespace {
std::uint64_t nextSerial() {
  static std::uint64_t next = 1;
  return next++;
}

const PixTexture* pix(const Texture* t) {
  return static_cast<const PixTexture*>(t);
}
}  // namespace

Renderer::Renderer(SDL_Renderer* sdl)
    : impl_(std::make_unique<Impl>()), sdl_(sdl), serial_(nextSerial()) {}

Renderer::Renderer(int width, int height)
    : impl_(std::make_unique<Impl>()), sdl_(nullptr), serial_(nextSerial()) {
  impl_->comp = std::make_unique<Compositor>(width, height);
}

Renderer::Renderer(SDL_Window* window)
    : impl_(std::make_unique<Impl>()), sdl_(nullptr), serial_(nextSerial()) {
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window, &w, &h);
  impl_->comp = std::make_unique<Compositor>(w, h);
  impl_->window = window;
}

Renderer::~Renderer() {
  impl_->decoder.reset();
  if (impl_->offscreen) SDL_DestroyTexture(impl_->offscreen);
  // Texts and images may still hold textures; they must not free them after SDL has.
  for (auto& w : impl_->made) {
    if (auto t = w.lock()) {
      SDL_DestroyTexture(t->tex);
      t->tex = nullptr;
    }
  }
}

int Renderer::outputWidth() const {
  if (impl_->comp) return impl_->comp->width();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return w;
}

int Renderer::outputHeight() const {
  if (impl_->comp) return impl_->comp->height();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  return h;
}

void Renderer::clear(Color c) {
  if (!impl_->offscreen && !(impl_->comp && impl_->comp->offscreen())) impl_->nextFrame();
  if (impl_->comp) {
    if (impl_->window) {
      // A frame starts at the window's present size.
      int w = 0, h = 0;
      SDL_GetWindowSizeInPixels(impl_->window, &w, &h);
      impl_->comp->resize(w, h);
    }
    return impl_->comp->clear(c);
  }
  SDL_Color s = toSdl(c);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(sdl_, s.r, s.g, s.b, s.a);
  SDL_RenderClear(sdl_);
}

void Renderer::drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                             const Texture* tex, BlendMode blend) {
  if (vertices.empty() || indices.empty()) return;
  if (impl_->comp) return impl_->comp->drawTriangles(vertices, indices, pix(tex), blend);
  auto& sv = impl_->scratch;
  sv.resize(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    sv[i] = SDL_Vertex{SDL_FPoint{v.x, v.y}, toSdl(v.color), SDL_FPoint{v.u, v.v}};
  }
  SDL_Texture* t = tex ? static_cast<const SdlTexture*>(tex)->tex : nullptr;
  if (tex && !t) return;  // a texture of a renderer that is gone
  if (t) {
    SDL_SetTextureBlendMode(t, toSdl(blend));
  } else {
    SDL_SetRenderDrawBlendMode(sdl_, toSdl(blend));
  }
  SDL_RenderGeometry(sdl_, t, sv.data(), static_cast<int>(sv.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void Renderer::drawQuad(const Texture* tex, const Point corners[4], float u0, float v0, float u1,
                        float v1, Color color, BlendMode blend) {
  // Upright quads (mirrored or not) go through the plain copy, which the software renderer does
  // several times faster than triangles; turned ones fall through to the geometry.
  if (impl_->comp) {
    if (tex) impl_->comp->drawQuad(*pix(tex), corners, u0, v0, u1, v1, color, blend);
    return;
  }
  SDL_Texture* t = tex ? static_cast<const SdlTexture*>(tex)->tex : nullptr;
  if (tex && !t) return;
  const Point &a = corners[0], &b = corners[1], &c = corners[2], &d = corners[3];
  auto same = [](double p, double q) { return std::abs(p - q) < 1e-3; };
  if (t && same(a.y, b.y) && same(c.y, d.y) && same(a.x, d.x) && same(b.x, c.x)) {
    SDL_FRect dst{static_cast<float>(std::min(a.x, b.x)), static_cast<float>(std::min(a.y, d.y)),
                  static_cast<float>(std::abs(b.x - a.x)), static_cast<float>(std::abs(d.y - a.y))};
    if (dst.w <= 0 || dst.h <= 0) return;
    int flip = (b.x < a.x ? SDL_FLIP_HORIZONTAL : 0) | (d.y < a.y ? SDL_FLIP_VERTICAL : 0);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tex->width())),
                 static_cast<int>(std::lround(v0 * tex->height())),
                 static_cast<int>(std::lround((u1 - u0) * tex->width())),
                 static_cast<int>(std::lround((v1 - v0) * tex->height()))};
    SDL_Color m = toSdl(color);
    SDL_SetTextureColorMod(t, m.r, m.g, m.b);
    SDL_SetTextureAlphaMod(t, m.a);
    SDL_SetTextureBlendMode(t, toSdl(blend));
    SDL_RenderCopyExF(sdl_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    return;
  }
  std::vector<Vertex> v = {
      {static_cast<float>(corners[0].x), static_cast<float>(corners[0].y), color, u0, v0},
      {static_cast<float>(corners[1].x), static_cast<float>(corners[1].y), color, u1, v0},
      {static_cast<float>(corners[2].x), static_cast<float>(corners[2].y), color, u1, v1},
      {static_cast<float>(corners[3].x), static_cast<float>(corners[3].y), color, u0, v1}};
  static const std::vector<int> idx = {0, 1, 2, 0, 2, 3};
  drawTriangles(v, idx, tex, blend);
}

bool Renderer::covers(const Texture* tex, const Point corners[4], float u0, float v0, float u1,
                      float v1, Color color, BlendMode blend) const {
  return impl_->comp && tex && impl_->comp->coversTarget(*pix(tex), corners, u0, v0, u1, v1, color, blend);
}

bool Renderer::setHidden(bool hidden) {
  return std::exchange(hidden_, hidden);
}

bool Renderer::setKeeping(bool keeping) {
  return std::exchange(keeping_, keeping);
}

void Renderer::setClip(int x, int y, int w, int h) {
  if (impl_->comp) return impl_->comp->setClip(x, y, w, h);
  if (w <= 0 || h <= 0) {
    SDL_RenderSetClipRect(sdl_, nullptr);
    return;
  }
  SDL_Rect r{x, y, w, h};
  SDL_RenderSetClipRect(sdl_, &r);
}

void Renderer::clearClip() {
  if (impl_->comp) return impl_->comp->clearClip();
  SDL_RenderSetClipRect(sdl_, nullptr);
}

TexturePtr Renderer::createTexture(const PixelImage& image) {
  if (image.empty()) return nullptr;
  if (impl_->comp) return std::make_shared<PixTexture>(image);
  SDL_Texture* t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     image.width, image.height);
  if (!t) {
    std::fprintf(stderr, "warning: cannot make a %dx%d texture: %s\n", image.width, image.height,
                 SDL_GetError());
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, image.rgba.data(), image.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto made = std::make_shared<SdlTexture>(t, image.width, image.height);
  if (impl_->made.size() % 256 == 255) {
    std::erase_if(impl_->made, [](const std::weak_ptr<SdlTexture>& w) { return w.expired(); });
  }
  impl_->made.push_back(made);
  return made;
}

TexturePtr Renderer::loadTexture(const std::filesystem::path& file, const ImageFilter& filter) {
  std::string plainKey = file.string();
  std::string fkey = filterKey(filter);
  std::string key = fkey.empty() ? plainKey : plainKey + '\n' + fkey;
  if (auto it = impl_->strong.find(key); it != impl_->strong.end()) {
    it->second.used = impl_->frame;
    it->second.drawn = true;
    it->second.kept = it->second.kept || keeping_;
    return it->second.tex;
  }
  if (impl_->failed.contains(plainKey)) return nullptr;
  if (hidden_) {
    // Not seen this frame: the worker decodes it (a filtered copy waits for its first showing).
    if (fkey.empty()) impl_->queueUnseen(file, plainKey);
    return nullptr;
  }
  PixelImage img;
  // A picture decoded ahead is taken as it is: a texture already made, or its pixels.
  DecodedPicture ahead;
  bool decodedAhead = false;
  if (impl_->decoder && !impl_->strong.contains(plainKey)) {
    if (auto taken = impl_->decoder->take(file)) {
      ahead = std::move(*taken);
      decodedAhead = true;
    }
    impl_->queuedBatch.erase(plainKey);
  }
  if (ahead.texture) {
    const TexturePtr& t = impl_->keep(plainKey, std::move(ahead.texture), 0, true, keeping_);
    if (fkey.empty()) return t;
    decodedAhead = false;
  }
  if (fkey.empty()) {
    img = decodedAhead ? std::move(ahead.image) : readImageFile(file);
  } else {
    // A filter that steps (a hue turning) asks for many filtered copies of one file: it is
    // decoded once and each copy filtered from the decoded pixels.
    auto [it, fresh] = impl_->decoded.try_emplace(plainKey);
    if (fresh) it->second = readImageFile(file);
    img = it->second;
  }
  if (img.empty()) {
    impl_->failed.insert(plainKey);
    return nullptr;
  }
  applyFilter(img, filter);
  TexturePtr t = createTexture(img);
  if (t) impl_->keep(key, t, 0, true, keeping_);
  return t;
}

void Renderer::preload(const std::vector<std::filesystem::path>& files) {
  impl_->ensureDecoder();
  // A new batch: what earlier batches brought and no scene drew may go beyond the budget.
  ++impl_->batch;
  for (const auto& f : files) {
    const std::string key = f.string();
    if (auto it = impl_->strong.find(key); it != impl_->strong.end()) {
      // Kept for this batch's scene as if it had just come.
      if (!it->second.drawn) it->second.batch = impl_->batch;
      continue;
    }
    if (impl_->failed.contains(key)) continue;
    impl_->queuedBatch[key] = impl_->batch;
    impl_->decoder->queue(f);
  }
}

std::size_t Renderer::preloadsPending() const {
  return impl_->decoder ? impl_->decoder->pending() : 0;
}

std::size_t Renderer::cachedTextureCount() const {
  return impl_->strong.size();
}

std::size_t Renderer::cachedTextureBytes() const {
  std::size_t n = 0;
  for (const auto& [key, c] : impl_->strong) n += bytesOf(*c.tex);
  return n;
}

std::size_t Renderer::transformCacheBytes() const {
  return impl_->comp ? impl_->comp->cachedBytes() : 0;
}

void Renderer::clearCache() {
  impl_->strong.clear();
  impl_->strongBytes = 0;
  impl_->failed.clear();
}

PixelImage Renderer::readPixels() const {
  if (impl_->comp) return impl_->comp->readPixels();
  PixelImage img;
  int w = 0, h = 0;
  if (impl_->offscreen) {
    w = impl_->offW;
    h = impl_->offH;
  } else {
    SDL_GetRendererOutputSize(sdl_, &w, &h);
  }
  if (w <= 0 || h <= 0) return img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), w * 4) != 0) {
    std::fprintf(stderr, "warning: cannot read the screen: %s\n", SDL_GetError());
    return PixelImage{};
  }
  return img;
}

void Renderer::present() {
  if (sdl_) {
    SDL_RenderPresent(sdl_);
    return;
  }
  if (!impl_->window) return;
  SDL_Surface* surface = SDL_GetWindowSurface(impl_->window);
  if (!surface) return;
  int w = std::min(surface->w, impl_->comp->width()),
      h = std::min(surface->h, impl_->comp->height());
  if (w <= 0 || h <= 0) return;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  // The compositor's pixels are premultiplied ARGB, opaque on the screen: ARGB8888 as they are.
  SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, impl_->comp->pixels(), impl_->comp->width() * 4,
                    surface->format->format, surface->pixels, surface->pitch);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(impl_->window);
}

bool Renderer::beginOffscreen(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  if (impl_->comp) return impl_->comp->beginOffscreen(width, height);
  if (impl_->offscreen) SDL_DestroyTexture(impl_->offscreen);
  impl_->offscreen =
      SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!impl_->offscreen) return false;
  impl_->offW = width;
  impl_->offH = height;
  SDL_SetRenderTarget(sdl_, impl_->offscreen);
  clear(Color{0, 0, 0, 0});
  return true;
}

PixelImage Renderer::endOffscreen() {
  if (impl_->comp) return impl_->comp->endOffscreen();
  if (!impl_->offscreen) return PixelImage{};
  PixelImage img = readPixels();
  SDL_SetRenderTarget(sdl_, nullptr);
  SDL_DestroyTexture(impl_->offscreen);
  impl_->offscreen = nullptr;
  return img;
}

PixelImage readImageFile(const std::filesystem::path& file) {
  PixelImage img;
  // A picture too large to keep is refused from its header, before any pixel is decoded; a
  // format without a header we read is weighed once decoded.
  if (auto size = readImageHeader(file); size && !admitImageSize(file, size->width, size->height)) {
    return img;
  }
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return img;
  if (!admitImageSize(file, raw->w, raw->h)) {
    SDL_FreeSurface(raw);
    return img;
  }
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!conv) return img;
  if (conv->w > 0 && conv->h > 0) {
    img.width = conv->w;
    img.height = conv->h;
    img.rgba.resize(static_cast<std::size_t>(conv->w) * conv->h * 4);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
      std::memcpy(
          &img.rgba[static_cast<std::size_t>(y) * conv->w * 4],
          static_cast<const Uint8*>(conv->pixels) + static_cast<std::size_t>(y) * conv->pitch,
          static_cast<std::size_t>(conv->w) * 4);
    }
    SDL_UnlockSurface(conv);
  }
  SDL_FreeSurface(conv);
  return img;
}

bool writePng(const PixelImage& image, const std::filesystem::path& file) {
  if (image.empty()) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                         image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Written only into a regular file: never through a link or into a pipe put in its place.
  bool refused = false;
  int fd = openRegularForWriting(file, OpenFor::Replace, refused);
  FILE* out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (fd >= 0 && !out) ::close(fd);
  SDL_RWops* rw = out ? SDL_RWFromFP(out, SDL_TRUE) : nullptr;
  if (out && !rw) std::fclose(out);
  bool ok = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace eng
