// The text engine behind Text: fonts by file and pixel size, bidirectional runs, shaping and
// line breaking, producing white glyph pixels that Text tints when it draws.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/pixels.h"
#include "engine/display/text.h"

struct _TTF_Font;

namespace eng {

class App;

// The per-app font cache: every face at every pixel size is opened once, and closed before the
// app shuts the font library down.
class FontCache {
 public:
  explicit FontCache(App& app);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The face at a pixel size; null (with one warning per file) when it cannot be opened.
  _TTF_Font* get(const std::string& file, int pixelSize);

 private:
  std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
};

struct TextLayoutResult {
  double width = 0, height = 0;  // the box, content units
  double drawnWidth = 0;         // the widest line, content units
  double drawnSize = 0;          // the font size drawn, after any shrinking into the fit box
  int lines = 0;
  PixelImage pixels;  // white glyphs with coverage in alpha; empty when nothing shows
  double imageX = 0;  // the image's left edge from the box's, content units (<= 0)
  std::vector<TextRun> runs;
};

// Lays out a text at `scale` pixels per content unit, shrunk into its fit box when it has one.
TextLayoutResult layoutText(FontCache& fonts, const TextDef& def, double scale);

}  // namespace eng
