// Text: a line or a wrapped block of text in a named font. Hebrew and Arabic are laid out right
// to left and shaped; invalid UTF-8 shows replacement characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.h"

namespace eng {

struct TextLayoutResult;

enum class TextAlign { Left, Center, Right };

struct TextDef {
  std::string text;
  std::string font = "system";  // a font name of the game, mapped to a DejaVu face
  double size = 14;             // content units
  double wrapWidth = 0;         // 0: no wrapping (only explicit "\n" breaks)
  TextAlign align = TextAlign::Center;
  Color color;
  // The box a text placed by a layout must stay inside, in content units (0: no limit). When
  // its widest line is wider than fitWidth, or its lines together taller than fitHeight, the
  // whole text is drawn at a smaller size, the largest that fits, wrapped again at that size.
  double fitWidth = 0;
  double fitHeight = 0;
};

// One shaped run of a laid-out text, in visual order: where it stands and what it holds.
struct TextRun {
  std::string text;  // the run's characters in logical order (UTF-8)
  int line = 0;      // from 0
  double x = 0;      // left edge in content units from the text's box
  double width = 0;  // content units
  bool rightToLeft = false;
  std::string fontFile;  // the face that drew it (a fallback when the font lacks the script)
};

class Text : public DisplayObject {
 public:
  static std::shared_ptr<Text> create(TextDef def);

  const std::string& text() const { return def_.text; }
  void setText(std::string t);
  const std::string& font() const { return def_.font; }
  void setFont(std::string name);
  double fontSize() const { return def_.size; }
  void setFontSize(double s);
  // The colour tints the cached glyphs, so changing it costs no new layout.
  void setColor(Color c) { def_.color = c; }
  Color color() const { return def_.color; }
  TextAlign align() const { return def_.align; }
  void setAlign(TextAlign a);
  double wrapWidth() const { return def_.wrapWidth; }
  void setWrapWidth(double w);
  double fitWidth() const { return def_.fitWidth; }
  double fitHeight() const { return def_.fitHeight; }
  void setFitBox(double width, double height);

  // The measured size in content units (also the box for bounds and touches). With a wrapping
  // width the box is that wide and the lines are aligned inside it; a word wider than the box
  // stands alone on its line and is drawn whole, past the box's sides.
  bool hasSize() const override { return true; }
  double width() const override;
  double height() const override;
  int lineCount() const;
  // What is drawn: the widest line's width, and the size the text is drawn at (smaller than
  // fontSize() when the text was shrunk into its fit box).
  double drawnWidth() const;
  double drawnSize() const;
  // Where the glyphs put ink, in the text's own coordinates (empty when nothing is drawn): what
  // a layout checks to keep texts off each other and off icons.
  Bounds inkBounds() const;
  // The shaped runs, line by line in visual order (left to right).
  const std::vector<TextRun>& runs() const;

  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  explicit Text(TextDef def) : def_(std::move(def)) {}

 private:
  void layout() const;
  const TextLayoutResult& laidOut() const;
  void invalidate() { layout_.reset(); }
  TextDef def_;
  struct Layout;
  mutable std::shared_ptr<Layout> layout_;
};

// The DejaVu file a game font name maps to (e.g. "UnitedSansRgHv" -> DejaVuSans-Bold.ttf),
// as a full path under the build's font folder; unknown names get the plain face.
std::string fontFileFor(const std::string& fontName);

// Text as code points: invalid UTF-8 sequences become U+FFFD, one per bad sequence.
std::u32string decodeUtf8(const std::string& s);
std::string encodeUtf8(const std::u32string& s);

}  // namespace eng
