#include "engine/display/text.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "config/build_paths.h"
#include "engine/app/app.h"
#include "engine/display/renderer.h"
#include "engine/display/text_layout.h"

namespace eng {

// The laid-out glyphs at one drawing scale, and their texture on the renderer that drew them.
struct Text::Layout {
  double scale = -1;  // -1: laid out with no app (nothing measured)
  TextLayoutResult result;
  TexturePtr texture;
  std::uint64_t textureSerial = 0;
};

std::string fontFileFor(const std::string& fontName) {
  // The game's faces are narrow ones: the heavy weights take the condensed bold face, the italic
  // heavy its oblique, the medium the condensed book face, the figures' display face the
  // condensed serif bold. Wider faces would push the labels out of the boxes they were placed in.
  static const std::unordered_map<std::string, const char*> map = {
      {"UnitedSansRgHv", "DejaVuSansCondensed-Bold.ttf"},
      {"UnitedItalicRgHv", "DejaVuSansCondensed-BoldOblique.ttf"},
      {"UnitedSansRgStencil", "DejaVuSansCondensed-Bold.ttf"},
      {"UnitedSansRgBk", "DejaVuSansCondensed-Bold.ttf"},
      {"UnitedSansRgMd", "DejaVuSansCondensed.ttf"},
      {"troika", "DejaVuSerifCondensed-Bold.ttf"},
      {"Helvetica", "DejaVuSans.ttf"},
      {"system", "DejaVuSans.ttf"},
  };
  auto it = map.find(fontName);
  return std::string(config::kFontDir) + "/" + (it == map.end() ? "DejaVuSans.ttf" : it->second);
}

std::shared_ptr<Text> Text::create(TextDef def) {
  return std::shared_ptr<Text>(new Text(std::move(def)));
}

void Text::setText(std::string t) {
  if (t == def_.text) return;
  def_.text = std::move(t);
  invalidate();
}

void Text::setFont(std::string name) {
  if (name == def_.font) return;
  def_.font = std::move(name);
  invalidate();
}

void Text::setFontSize(double s) {
  if (s == def_.size) return;
  def_.size = s;
  invalidate();
}

void Text::setAlign(TextAlign a) {
  if (a == def_.align) return;
  def_.align = a;
  invalidate();
}

void Text::setWrapWidth(double w) {
  if (w == def_.wrapWidth) return;
  def_.wrapWidth = w;
  invalidate();
}

void Text::setFitBox(double width, double height) {
  if (width == def_.fitWidth && height == def_.fitHeight) return;
  def_.fitWidth = width;
  def_.fitHeight = height;
  invalidate();
}

void Text::layout() const {
  App* app = App::get();
  double scale = app ? app->contentScale() : -1;
  if (!(scale > 0) && app) scale = 1;
  if (layout_ && layout_->scale == scale) return;
  layout_ = std::make_shared<Layout>();
  layout_->scale = scale;
  // Fonts live in the app; with none there is nothing to measure.
  if (app) layout_->result = layoutText(app->service<FontCache>(), def_, scale);
}

const TextLayoutResult& Text::laidOut() const {
  layout();
  return layout_->result;
}

double Text::width() const {
  return laidOut().width;
}

double Text::height() const {
  return laidOut().height;
}

int Text::lineCount() const {
  return laidOut().lines;
}

double Text::drawnWidth() const {
  return laidOut().drawnWidth;
}

double Text::drawnSize() const {
  return laidOut().drawnSize;
}

Bounds Text::inkBounds() const {
  const TextLayoutResult& res = laidOut();
  const PixelImage& px = res.pixels;
  int minX = px.width, minY = px.height, maxX = -1, maxY = -1;
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      if (px.at(x, y)[3] == 0) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  Bounds b;
  if (maxX < 0) return b;
  const double s = layout_->scale;
  const double x0 = -anchorX() * res.width + res.imageX, y0 = -anchorY() * res.height;
  b.add(Point{x0 + minX / s, y0 + minY / s});
  b.add(Point{x0 + (maxX + 1) / s, y0 + (maxY + 1) / s});
  return b;
}

const std::vector<TextRun>& Text::runs() const {
  return laidOut().runs;
}

void Text::render(Renderer& r, const Affine& world, float alpha) {
  layout();
  Layout& l = *layout_;
  if (l.result.pixels.empty()) return;
  if (!l.texture || l.textureSerial != r.serial()) {
    l.texture = r.createTexture(l.result.pixels);
    l.textureSerial = r.serial();
    if (!l.texture) return;
  }
  // The glyph image covers the box and any word drawn past its sides, unless it was cut at the
  // size limit.
  double w = l.result.pixels.width / l.scale, h = l.result.pixels.height / l.scale;
  double x0 = -anchorX() * l.result.width + l.result.imageX, y0 = -anchorY() * l.result.height;
  Point corners[4] = {world.apply(Point{x0, y0}), world.apply(Point{x0 + w, y0}),
                      world.apply(Point{x0 + w, y0 + h}), world.apply(Point{x0, y0 + h})};
  Color c = def_.color;
  c.a *= alpha;
  r.drawQuad(l.texture.get(), corners, 0, 0, 1, 1, c, blendMode());
}

}  // namespace eng
