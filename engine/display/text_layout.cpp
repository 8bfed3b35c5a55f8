#include "engine/display/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>

#include "config/build_paths.h"

namespace eng {
namespace {

// The largest glyph image a text may make; beyond it the text is cut rather than eating memory.
constexpr int kMaxTextPixels = 8192;
constexpr int kMaxFontPixels = 1024;

enum class Script { Common, Latin, Greek, Cyrillic, Hebrew, Arabic };

Script scriptOf(char32_t c) {
  if ((c >= 0x0590 && c <= 0x05FF) || (c >= 0xFB1D && c <= 0xFB4F)) return Script::Hebrew;
  if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
      (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
      (c >= 0xFE70 && c <= 0xFEFF)) {
    return Script::Arabic;
  }
  if (c >= 0x0400 && c <= 0x052F) return Script::Cyrillic;
  if (c >= 0x0370 && c <= 0x03FF) return Script::Greek;
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
      (c >= 0x00C0 && c <= 0x024F && c != 0xD7 && c != 0xF7)) {
    return Script::Latin;
  }
  return Script::Common;
}

const char* scriptTag(Script s) {
  switch (s) {
    case Script::Hebrew:
      return "Hebr";
    case Script::Arabic:
      return "Arab";
    case Script::Cyrillic:
      return "Cyrl";
    case Script::Greek:
      return "Grek";
    default:
      return "Latn";
  }
}

// Digits, spaces and punctuation belong to the script around them, so "שלום 123" is shaped as
// Hebrew and "abc, def" as one Latin run.
std::vector<Script> resolveScripts(const std::u32string& text) {
  std::vector<Script> out(text.size(), Script::Common);
  Script prev = Script::Common;
  for (std::size_t i = 0; i < text.size(); ++i) {
    Script s = scriptOf(text[i]);
    if (s != Script::Common) prev = s;
    out[i] = prev;
  }
  Script next = Script::Latin;
  for (std::size_t i = text.size(); i-- > 0;) {
    if (out[i] == Script::Common) {
      out[i] = next;
    } else {
      next = out[i];
    }
  }
  return out;
}

// Embedding levels of one paragraph; its base direction comes from its first strong letter.
std::vector<FriBidiLevel> bidiLevels(const std::u32string& para) {
  const auto n = static_cast<FriBidiStrIndex>(para.size());
  std::vector<FriBidiLevel> levels(para.size(), 0);
  if (n == 0) return levels;
  std::vector<FriBidiChar> str(para.begin(), para.end());
  std::vector<FriBidiCharType> types(para.size());
  std::vector<FriBidiBracketType> brackets(para.size());
  fribidi_get_bidi_types(str.data(), n, types.data());
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                           levels.data())) {
    std::fill(levels.begin(), levels.end(), 0);
  }
  return levels;
}

struct Run {
  int start = 0, end = 0;  // code point range in the paragraph
  int level = 0;
  Script script = Script::Latin;
  TTF_Font* font = nullptr;
  const std::string* file = nullptr;
  int width = 0;  // pixels
};

// The upright sans face of the same width and weight: it has Hebrew and Arabic, which the
// oblique faces (no Arabic) and the serif ones (neither) lack.
std::string fallbackFileFor(const std::string& file) {
  const bool bold = file.find("Bold") != std::string::npos;
  const bool condensed = file.find("Condensed") != std::string::npos;
  return std::string(config::kFontDir) + "/DejaVuSans" + (condensed ? "Condensed" : "") +
         (bold ? "-Bold" : "") + ".ttf";
}

// Shapes runs of one text: its face and a fallback face for scripts the face lacks.
class Shaper {
 public:
  Shaper(FontCache& fonts, std::string file, int px)
      : fonts_(fonts), file_(std::move(file)), fallbackFile_(fallbackFileFor(file_)), px_(px) {
    primary_ = fonts_.get(file_, px_);
  }
  TTF_Font* primary() const { return primary_; }

  // Splits [s, e) of a paragraph into runs of one level, one script and one face.
  std::vector<Run> itemize(const std::u32string& para, const std::vector<FriBidiLevel>& levels,
                           const std::vector<Script>& scripts, int s, int e) {
    std::vector<Run> runs;
    int i = s;
    while (i < e) {
      int j = i + 1;
      while (j < e && levels[j] == levels[i] && scripts[j] == scripts[i]) ++j;
      Run r{i, j, levels[i], scripts[i], primary_, &file_, 0};
      if (!provides(primary_, para, i, j)) {
        TTF_Font* fb = fallback();
        if (fb && provides(fb, para, i, j)) {
          r.font = fb;
          r.file = &fallbackFile_;
        }
      }
      r.width = measure(r, para);
      runs.push_back(r);
      i = j;
    }
    return runs;
  }

  // Renders a run's glyphs in white; null for an empty run.
  SDL_Surface* render(const Run& r, const std::u32string& para) {
    std::string utf8 = encodeUtf8(para.substr(r.start, r.end - r.start));
    if (utf8.empty() || !r.font) return nullptr;
    prepare(r);
    return TTF_RenderUTF8_Blended(r.font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  }

 private:
  // Each run is shaped in logical order with its own direction and script; the runs themselves
  // are then placed in visual order, so HarfBuzz never sees reversed text.
  void prepare(const Run& r) {
    TTF_SetFontDirection(r.font, (r.level & 1) ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(r.font, scriptTag(r.script));
  }

  int measure(const Run& r, const std::u32string& para) {
    std::string utf8 = encodeUtf8(para.substr(r.start, r.end - r.start));
    if (utf8.empty() || !r.font) return 0;
    prepare(r);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(r.font, utf8.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  static bool provides(TTF_Font* font, const std::u32string& para, int s, int e) {
    if (!font) return false;
    for (int i = s; i < e; ++i) {
      char32_t c = para[i];
      if (c > 0x20 && c != 0xFFFD && !TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)))
        return false;
    }
    return true;
  }

  TTF_Font* fallback() {
    if (!fallbackTried_) {
      fallbackTried_ = true;
      fallbackFont_ = fallbackFile_ == file_ ? nullptr : fonts_.get(fallbackFile_, px_);
    }
    return fallbackFont_;
  }

  FontCache& fonts_;
  std::string file_, fallbackFile_;
  int px_;
  TTF_Font* primary_ = nullptr;
  TTF_Font* fallbackFont_ = nullptr;
  bool fallbackTried_ = false;
};

// L2 of the bidirectional algorithm on whole runs: from the highest level down to the lowest odd
// one, every stretch of runs at that level or above turns round.
void toVisualOrder(std::vector<Run>& runs) {
  int maxLevel = 0, minOdd = 1000;
  for (const auto& r : runs) {
    maxLevel = std::max(maxLevel, r.level);
    if (r.level & 1) minOdd = std::min(minOdd, r.level);
  }
  for (int lvl = maxLevel; lvl >= minOdd; --lvl) {
    for (std::size_t i = 0; i < runs.size();) {
      if (runs[i].level < lvl) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < runs.size() && runs[j].level >= lvl) ++j;
      std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                   runs.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

int sumWidths(const std::vector<Run>& runs) {
  int w = 0;
  for (const auto& r : runs) w += r.width;
  return w;
}

int trimEnd(const std::u32string& para, int s, int e) {
  while (e > s && para[e - 1] == U' ') --e;
  return e;
}

struct Paragraph {
  std::u32string text;
  std::vector<FriBidiLevel> levels;
  std::vector<Script> scripts;
};

struct Line {
  const Paragraph* para = nullptr;
  std::vector<Run> runs;  // visual order
  int width = 0;
};

// Greedy breaking at spaces by measuring, since the font library's own wrapping knows only one
// direction. A word longer than the width stands alone on its line.
void breakParagraph(Shaper& shaper, const Paragraph& p, int wrapPx, std::vector<Line>& out) {
  int n = static_cast<int>(p.text.size());
  auto lineOf = [&](int s, int e) {
    Line l;
    l.para = &p;
    l.runs = shaper.itemize(p.text, p.levels, p.scripts, s, trimEnd(p.text, s, e));
    l.width = sumWidths(l.runs);
    return l;
  };
  if (wrapPx <= 0 || n == 0) {
    out.push_back(lineOf(0, n));
    toVisualOrder(out.back().runs);
    return;
  }
  int lineStart = 0, lineEnd = 0;
  Line fitted;
  int i = 0;
  while (i < n) {
    int te = i;
    while (te < n && p.text[te] != U' ') ++te;
    while (te < n && p.text[te] == U' ') ++te;
    Line candidate = lineOf(lineStart, te);
    if (candidate.width > wrapPx && lineEnd > lineStart) {
      out.push_back(std::move(fitted));
      lineStart = lineEnd;
      candidate = lineOf(lineStart, te);
    }
    fitted = std::move(candidate);
    lineEnd = te;
    i = te;
  }
  out.push_back(std::move(fitted));
  for (auto& l : out) {
    if (l.para == &p) toVisualOrder(l.runs);
  }
}

// Lays white glyph coverage over the image (source over, alpha only).
void blit(PixelImage& dst, SDL_Surface* src, int x0, int y0) {
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) return;
  SDL_LockSurface(conv);
  for (int y = 0; y < conv->h; ++y) {
    int dy = y0 + y;
    if (dy < 0 || dy >= dst.height) continue;
    const Uint8* row =
        static_cast<const Uint8*>(conv->pixels) + static_cast<std::size_t>(y) * conv->pitch;
    for (int x = 0; x < conv->w; ++x) {
      int dx = x0 + x;
      if (dx < 0 || dx >= dst.width) continue;
      unsigned a = row[x * 4 + 3];
      if (!a) continue;
      std::uint8_t* d = dst.at(dx, dy);
      d[3] = static_cast<std::uint8_t>(a + d[3] * (255 - a) / 255);
    }
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
}

std::vector<std::u32string> paragraphsOf(const std::string& text) {
  std::vector<std::u32string> out(1);
  for (char32_t c : decodeUtf8(text)) {
    if (c == U'\n') {
      out.emplace_back();
    } else if (c == U'\t') {
      out.back() += U' ';
    } else if (c >= 0x20 && c != 0x7F) {
      out.back() += c;
    }
  }
  return out;
}

}  // namespace

FontCache::FontCache(App&) {}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
}

TTF_Font* FontCache::get(const std::string& file, int pixelSize) {
  auto key = std::make_pair(file, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_WasInit() ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr;
  if (!font) {
    static std::set<std::string> warned;
    if (warned.insert(file).second) {
      std::fprintf(stderr, "warning: cannot open the font %s: %s\n", file.c_str(), TTF_GetError());
    }
  }
  fonts_[key] = font;
  return font;
}

namespace {

// The lines of a text at one pixel size.
struct Measured {
  std::vector<Line> lines;
  int widest = 0;  // pixels
  int skip = 0;    // line distance, pixels
  int ascent = 0;
};

Measured measureAt(Shaper& shaper, const std::vector<Paragraph>& paras, int wrapPx) {
  Measured m;
  for (const auto& p : paras) breakParagraph(shaper, p, wrapPx, m.lines);
  for (const auto& l : m.lines) m.widest = std::max(m.widest, l.width);
  m.skip = TTF_FontLineSkip(shaper.primary());
  m.ascent = TTF_FontAscent(shaper.primary());
  return m;
}

}  // namespace

TextLayoutResult layoutText(FontCache& fonts, const TextDef& def, double scale) {
  TextLayoutResult res;
  if (!(scale > 0) || !(def.size > 0)) return res;
  int px = static_cast<int>(std::lround(std::min(def.size * scale, double(kMaxFontPixels))));
  if (px < 1) return res;
  const std::string file = fontFileFor(def.font);

  std::vector<Paragraph> paras;
  for (auto& t : paragraphsOf(def.text)) {
    Paragraph p;
    p.levels = bidiLevels(t);
    p.scripts = resolveScripts(t);
    p.text = std::move(t);
    paras.push_back(std::move(p));
  }
  double wrap = std::isfinite(def.wrapWidth) && def.wrapWidth > 0 ? def.wrapWidth : 0;
  int wrapPx = wrap > 0 ? std::max(1, static_cast<int>(std::lround(wrap * scale))) : 0;
  auto limit = [scale](double v) {
    return std::isfinite(v) && v > 0 ? v * scale : std::numeric_limits<double>::infinity();
  };
  const double fitW = limit(def.fitWidth), fitH = limit(def.fitHeight);

  // A text too big for its fit box is drawn at the largest pixel size that fits, found by
  // halving the range; the lines may break differently at each size.
  std::optional<Shaper> shaper;
  Measured m;
  auto fitsAt = [&](int size) {
    shaper.emplace(fonts, file, size);
    if (!shaper->primary()) return true;
    m = measureAt(*shaper, paras, wrapPx);
    return m.widest <= fitW &&
           static_cast<double>(m.skip) * static_cast<double>(m.lines.size()) <= fitH;
  };
  if (!fitsAt(px) && px > 1) {
    int fits = 1, tooBig = px;
    while (tooBig - fits > 1) {
      const int mid = fits + (tooBig - fits) / 2;
      (fitsAt(mid) ? fits : tooBig) = mid;
    }
    px = fits;
    fitsAt(px);
  }
  if (!shaper->primary()) return res;
  const std::vector<Line>& lines = m.lines;
  const int skip = m.skip;
  const int boxW = wrapPx > 0 ? wrapPx : m.widest;
  res.lines = static_cast<int>(lines.size());
  res.width = wrap > 0 ? wrap : m.widest / scale;
  res.height = static_cast<double>(skip) * res.lines / scale;
  res.drawnWidth = m.widest / scale;
  res.drawnSize = px / scale;

  // Each line's left edge in the box; a line wider than the box spills past its sides.
  std::vector<int> lineX(lines.size(), 0);
  int left = 0, right = boxW;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const int w = lines[li].width;
    if (def.align == TextAlign::Center) lineX[li] = (boxW - w) / 2;
    if (def.align == TextAlign::Right) lineX[li] = boxW - w;
    left = std::min(left, lineX[li]);
    right = std::max(right, lineX[li] + w);
  }
  res.imageX = left / scale;

  int imgW = std::min(right - left, kMaxTextPixels),
      imgH = std::min(skip * res.lines, kMaxTextPixels);
  bool draw = imgW > 0 && imgH > 0;
  if (draw) {
    res.pixels.width = imgW;
    res.pixels.height = imgH;
    // White everywhere with zero coverage, so tinting and filtering at the edges stay clean.
    res.pixels.rgba.assign(static_cast<std::size_t>(imgW) * imgH * 4, 255);
    for (std::size_t i = 3; i < res.pixels.rgba.size(); i += 4) res.pixels.rgba[i] = 0;
  }
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    int x = lineX[li];
    int y = static_cast<int>(li) * skip;
    for (const auto& r : l.runs) {
      res.runs.push_back(TextRun{encodeUtf8(l.para->text.substr(r.start, r.end - r.start)),
                                 static_cast<int>(li), x / scale, r.width / scale,
                                 (r.level & 1) != 0, *r.file});
      if (draw && r.width > 0) {
        if (SDL_Surface* s = shaper->render(r, l.para->text)) {
          // Faces differ in ascent; every run sits on the line's baseline.
          blit(res.pixels, s, x - left, y + m.ascent - TTF_FontAscent(r.font));
          SDL_FreeSurface(s);
        }
      }
      x += r.width;
    }
  }
  return res;
}

std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0, n = s.size();
  auto cont = [&](std::size_t k) {
    return k < n && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80;
  };
  while (i < n) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t cp = 0;
    std::size_t len = 0;
    char32_t min = 0;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      cp = b & 0x1F;
      len = 2;
      min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      cp = b & 0x0F;
      len = 3;
      min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      cp = b & 0x07;
      len = 4;
      min = 0x10000;
    }
    // A bad lead byte, or a sequence cut short: one replacement for what was read so far.
    std::size_t k = 1;
    bool ok = len > 0;
    for (; ok && k < len; ++k) {
      if (!cont(i + k)) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out += cp;
      i += len;
    } else {
      out += U'\uFFFD';
      i += std::max<std::size_t>(1, k);
    }
  }
  return out;
}

std::string encodeUtf8(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace eng
