#include "engine/display/image.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/app/app.h"
#include "engine/app/assets.h"
#include "engine/display/image_file.h"
#include "engine/display/renderer.h"

namespace eng {
namespace {

// A file that exists but does not decode is reported once per path, like a missing one.
void warnUnreadable(const std::string& rel) {
  static std::set<std::string> warned;
  if (warned.insert(rel).second) {
    std::fprintf(stderr, "warning: asset '%s' is not a readable image\n", rel.c_str());
  }
}

// The texture of a file on the live app's renderer, or null without an app.
TexturePtr liveTexture(const std::string& file, const ImageFilter& filter = {}) {
  App* app = App::get();
  return app ? app->renderer().loadTexture(file, filter) : nullptr;
}

enum class FileSize { Known, Unreadable, TooLarge };

// The pixel size of an image file, from its header without decoding it; a file in a format
// whose header is not read here is decoded (through the renderer's cache when an app lives, as
// the texture is needed for drawing anyway). A picture over the limits is refused, with its
// own warning.
FileSize imageSize(const std::string& file, int& w, int& h) {
  if (auto size = readImageHeader(file)) {
    if (!admitImageSize(file, size->width, size->height)) return FileSize::TooLarge;
    w = size->width;
    h = size->height;
    return FileSize::Known;
  }
  if (App::get()) {
    TexturePtr t = liveTexture(file);
    if (!t) return FileSize::Unreadable;
    w = t->width();
    h = t->height();
    return FileSize::Known;
  }
  PixelImage img = readImageFile(file);
  w = img.width;
  h = img.height;
  return img.empty() ? FileSize::Unreadable : FileSize::Known;
}

AlphaMask maskOf(const PixelImage& img, int x0, int y0, int w, int h) {
  AlphaMask m;
  if (img.empty() || w <= 0 || h <= 0 || x0 < 0 || y0 < 0 || x0 + w > img.width ||
      y0 + h > img.height) {
    return m;
  }
  m.width = w;
  m.height = h;
  m.alpha.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) m.alpha[static_cast<std::size_t>(y) * w + x] = img.at(x0 + x, y0 + y)[3];
  }
  return m;
}

// Draws the texture rectangle [u0,u1]x[v0,v1] over an object's own box.
void drawBox(Renderer& r, const Texture* tex, const Affine& world, double x0, double y0, double w,
             double h, float u0, float v0, float u1, float v1, Color color, BlendMode blend) {
  Point corners[4] = {world.apply(Point{x0, y0}), world.apply(Point{x0 + w, y0}),
                      world.apply(Point{x0 + w, y0 + h}), world.apply(Point{x0, y0 + h})};
  r.drawQuad(tex, corners, u0, v0, u1, v1, color, blend);
}

}  // namespace

std::shared_ptr<Image> Image::create(const std::string& path) {
  auto img = std::shared_ptr<Image>(new Image());
  img->path_ = path;
  if (auto found = resolveAsset(path)) {
    std::string file = found->string();
    switch (imageSize(file, img->naturalW_, img->naturalH_)) {
      case FileSize::Known:
        img->file_ = file;
        break;
      case FileSize::Unreadable:
        warnUnreadable(path);
        break;
      case FileSize::TooLarge:
        break;
    }
  }
  img->w_ = img->naturalW_;
  img->h_ = img->naturalH_;
  return img;
}

std::shared_ptr<Image> Image::create(const std::string& path, double width, double height) {
  auto img = create(path);
  img->setWidth(width);
  img->setHeight(height);
  return img;
}

bool Image::loaded() const { return file_.has_value(); }
int Image::naturalWidth() const { return naturalW_; }
int Image::naturalHeight() const { return naturalH_; }

void Image::setFilter(ImageFilter f) { filter_ = f; }

AlphaMask Image::alphaMask() const {
  if (!file_) return AlphaMask{};
  PixelImage img = readImageFile(*file_);
  return maskOf(img, 0, 0, img.width, img.height);
}

bool Image::hitTest(Point content) const { return DisplayObject::hitTest(content); }

void Image::render(Renderer& r, const Affine& world, float alpha) {
  if (!file_ || w_ <= 0 || h_ <= 0) return;
  TexturePtr tex = r.loadTexture(*file_, filter_);
  if (!tex) {
    // Its header was sound but its pixels are not (a cut file): found out at its first draw.
    // Drawn where it cannot be seen, it may only not be decoded yet.
    if (!r.hidden()) warnUnreadable(path_);
    return;
  }
  Color c = tint_;
  c.a *= alpha;
  drawBox(r, tex.get(), world, -anchorX() * w_, -anchorY() * h_, w_, h_, 0, 0, 1, 1, c, blendMode());
}

bool Image::covers(Renderer& r, const Affine& world, float alpha) {
  if (!file_ || w_ <= 0 || h_ <= 0 || blendMode() != BlendMode::Normal) return false;
  Color c = tint_;
  c.a *= alpha;
  if (c.a < 1) return false;
  const double x0 = -anchorX() * w_, y0 = -anchorY() * h_;
  const Point corners[4] = {world.apply(Point{x0, y0}), world.apply(Point{x0 + w_, y0}),
                            world.apply(Point{x0 + w_, y0 + h_}), world.apply(Point{x0, y0 + h_})};
  // The picture's own pixels are looked at only for a box as large as the output.
  const double xMin = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const double yMin = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  const double xMax = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const double yMax = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  if (!(xMin <= 0 && yMin <= 0 && xMax >= r.outputWidth() && yMax >= r.outputHeight())) {
    return false;
  }
  TexturePtr tex = r.loadTexture(*file_, filter_);
  return r.covers(tex.get(), corners, 0, 0, 1, 1, c, blendMode());
}

std::shared_ptr<ImageSheet> ImageSheet::load(const std::string& path, int frameWidth,
                                             int frameHeight, int frameCount) {
  if (frameWidth <= 0 || frameHeight <= 0 || frameCount <= 0) return nullptr;
  auto found = resolveAsset(path);
  if (!found) return nullptr;
  auto sheet = std::shared_ptr<ImageSheet>(new ImageSheet());
  sheet->path_ = path;
  sheet->file_ = found->string();
  switch (imageSize(sheet->file_, sheet->imageW_, sheet->imageH_)) {
    case FileSize::Known:
      break;
    case FileSize::Unreadable:
      warnUnreadable(path);
      return nullptr;
    case FileSize::TooLarge:
      return nullptr;
  }
  sheet->fw_ = frameWidth;
  sheet->fh_ = frameHeight;
  sheet->columns_ = sheet->imageW_ / frameWidth;
  int rows = sheet->imageH_ / frameHeight;
  sheet->count_ = std::min(frameCount, sheet->columns_ * rows);
  if (sheet->count_ <= 0) return nullptr;
  return sheet;
}

AlphaMask ImageSheet::frameMask(int frame) const {
  if (frame < 0 || frame >= count_) return AlphaMask{};
  PixelImage img = readImageFile(file_);
  return maskOf(img, (frame % columns_) * fw_, (frame / columns_) * fh_, fw_, fh_);
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<ImageSheet> sheet,
                                       std::vector<SpriteSequence> sequences) {
  auto s = std::shared_ptr<Sprite>(new Sprite());
  int frames = sheet ? sheet->frameCount() : 0;
  // Sequences are kept inside the sheet so a frame number can never read past its grid.
  for (auto& q : sequences) {
    q.start = std::clamp(q.start, 1, std::max(1, frames));
    q.count = std::clamp(q.count, 1, std::max(1, frames - q.start + 1));
    q.loopCount = std::max(0, q.loopCount);
  }
  if (sequences.empty()) sequences.push_back(SpriteSequence{.name = "", .start = 1, .count = std::max(1, frames), .time = 1000, .loopCount = 0});
  s->sheet_ = std::move(sheet);
  s->sequences_ = std::move(sequences);
  s->current_ = s->sequences_.front();
  if (s->sheet_) {
    s->w_ = s->sheet_->frameWidth();
    s->h_ = s->sheet_->frameHeight();
  }
  if (App* app = App::get()) app->service<SpriteClock>().add(s);
  return s;
}

void Sprite::setSequence(const std::string& name) {
  for (const auto& q : sequences_) {
    if (q.name == name) {
      current_ = q;
      frame_ = 1;
      elapsed_ = 0;
      loopsDone_ = 0;
      return;
    }
  }
}

void Sprite::play() {
  // A sequence that ran out of loops starts again from its first frame.
  if (current_.loopCount > 0 && loopsDone_ >= current_.loopCount) {
    frame_ = 1;
    elapsed_ = 0;
    loopsDone_ = 0;
  }
  playing_ = true;
}

void Sprite::pause() { playing_ = false; }

void Sprite::setFrame(int frame) {
  frame_ = std::clamp(frame, 1, current_.count);
  elapsed_ = current_.time > 0 ? current_.time * (frame_ - 1) / current_.count : 0;
}

void Sprite::advance(double ms) {
  if (!playing_ || !(ms > 0)) return;
  if (!(current_.time > 0)) {
    // No duration: nothing to pace the frames by, so the sprite stays where it is.
    return;
  }
  double frameMs = current_.time / current_.count;
  elapsed_ += ms;
  while (elapsed_ >= current_.time) {
    ++loopsDone_;
    if (current_.loopCount > 0 && loopsDone_ >= current_.loopCount) {
      frame_ = current_.count;
      elapsed_ = 0;
      playing_ = false;
      return;
    }
    elapsed_ -= current_.time;
  }
  frame_ = std::clamp(static_cast<int>(elapsed_ / frameMs) + 1, 1, current_.count);
}

void Sprite::render(Renderer& r, const Affine& world, float alpha) {
  if (!sheet_ || w_ <= 0 || h_ <= 0) return;
  TexturePtr tex = r.loadTexture(sheet_->file_);
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return;
  int idx = std::clamp(sheetFrame() - 1, 0, sheet_->count_ - 1);
  double tw = tex->width(), th = tex->height();
  double px = (idx % sheet_->columns_) * sheet_->fw_, py = (idx / sheet_->columns_) * sheet_->fh_;
  Color c{1, 1, 1, alpha};
  drawBox(r, tex.get(), world, -anchorX() * w_, -anchorY() * h_, w_, h_, static_cast<float>(px / tw),
          static_cast<float>(py / th), static_cast<float>((px + sheet_->fw_) / tw),
          static_cast<float>((py + sheet_->fh_) / th), c, blendMode());
}

SpriteClock::SpriteClock(App& app) : app_(app), last_(app.now()) {
  hook_ = app_.addStepHook(FrameStep::Animations, [this] { tick(); });
}

SpriteClock::~SpriteClock() { app_.removeStepHook(hook_); }

void SpriteClock::add(const std::shared_ptr<Sprite>& sprite) { sprites_.push_back(sprite); }

std::size_t SpriteClock::size() const {
  std::size_t n = 0;
  for (const auto& w : sprites_) n += w.expired() ? 0 : 1;
  return n;
}

void SpriteClock::tick() {
  double now = app_.now();
  double dt = now - last_;
  last_ = now;
  std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) { return w.expired(); });
  // Copy: a sprite made while advancing (none today, but cheap to allow) joins next frame.
  auto live = sprites_;
  for (auto& w : live) {
    if (auto s = w.lock()) s->advance(dt);
  }
}

}  // namespace eng
