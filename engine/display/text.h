// Text: a line or a wrapped block of text in a named font. Hebrew and Arabic are laid out right
// to left and shaped; invalid UTF-8 shows replacement characters.
#pragma once

#include <memory>
#include <string>

#include "engine/display/display_object.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

struct TextDef {
  std::string text;
  std::string font = "system";  // a font name of the game, mapped to a DejaVu face
  double size = 14;             // content units
  double wrapWidth = 0;         // 0: no wrapping (only explicit "\n" breaks)
  TextAlign align = TextAlign::Center;
  Color color;
};

class Text : public DisplayObject {
 public:
  static std::shared_ptr<Text> create(TextDef def);

  const std::string& text() const { return def_.text; }
  void setText(std::string t);
  const std::string& font() const { return def_.font; }
  double fontSize() const { return def_.size; }
  void setFontSize(double s);
  void setColor(Color c) { def_.color = c; }
  Color color() const { return def_.color; }
  void setAlign(TextAlign a);
  void setWrapWidth(double w);

  // The measured size in content units (also the box for bounds and touches).
  bool hasSize() const override { return true; }
  double width() const override;
  double height() const override;

  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  explicit Text(TextDef def) : def_(std::move(def)) {}

 private:
  void layout() const;
  TextDef def_;
  struct Layout;
  mutable std::shared_ptr<Layout> layout_;
};

// The DejaVu file a game font name maps to (e.g. "UnitedSansRgHv" -> DejaVuSans-Bold.ttf).
std::string fontFileFor(const std::string& fontName);

}  // namespace eng
