// Button: a pressable control drawn from default, pressed and disabled images (or a plain
// rectangle), with an optional label in a vertical gradient. Its position is its centre.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/paint.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/input/touch_clip.h"

namespace eng {

struct ButtonDef {
  // Images (asset paths); the pressed and disabled images fall back to the default one.
  std::string defaultFile{};
  std::string overFile{};
  std::string disabledFile{};
  // A rectangle instead of images, when a fill is given.
  std::optional<Paint> shapeFill{};
  std::optional<Paint> shapeOverFill{};
  std::optional<Paint> shapeDisabledFill{};
  // Size in content units; 0 takes the default image's natural size.
  double width = 0;
  double height = 0;

  std::string label{};
  std::string font = "system";
  double fontSize = 14;
  Paint labelColor = Paint::solid(Color{});      // solid or vertical gradient, top to bottom
  Paint labelOverColor = Paint::solid(Color{});  // while pressed
  double labelXOffset = 0;
  double labelYOffset = 0;
  // The width the label must stay within, in the button's own units (0: no limit); a longer
  // label is drawn smaller, as TextDef::fitWidth does.
  double labelFitWidth = 0;

  bool enabled = true;
  std::string name{};
  // Acts when a touch ends inside the button (also one that began outside it).
  std::function<void(const TouchEvent&)> onRelease{};
  // For the rare control that also reacts when a touch begins on it.
  std::function<void(const TouchEvent&)> onPress{};
};

// While pressed the button keeps its finger (focus) and swallows every phase it gets; a
// disabled button shows its disabled look and lets touches through to what lies beneath.
// Inside a scroll view, a drag along the view's axis is handed to the view and the button's
// touch is cancelled.
class Button : public Group, public TouchClip {
 public:
  static std::shared_ptr<Button> create(ButtonDef def);

  void setLabel(const std::string& text);
  const std::string& label() const;
  void setEnabled(bool enabled);
  bool isEnabled() const { return def_.enabled; }
  bool isPressed() const { return pressed_; }
  void setOnRelease(std::function<void(const TouchEvent&)> fn) { def_.onRelease = std::move(fn); }
  void setOnPress(std::function<void(const TouchEvent&)> fn) { def_.onPress = std::move(fn); }

  // The button's box (the background's), in its own coordinates.
  Bounds localBounds() const override;
  bool hasSize() const override { return true; }
  double width() const override { return w_; }
  double height() const override { return h_; }
  bool hitTest(Point content) const override;
  bool admitsTouch(Point content) const override { return hitTest(content); }
  void render(Renderer& r, const Affine& world, float alpha) override;

 protected:
  explicit Button(ButtonDef def);

 private:
  void build();
  void refreshLook();
  bool onTouch(const TouchEvent& e);
  void renderLabel(Renderer& r, const Affine& world, float alpha);

  ButtonDef def_;
  double w_ = 0, h_ = 0;
  DisplayObjectPtr normal_, over_, disabled_;
  std::shared_ptr<Text> label_;
  bool pressed_ = false;
  int finger_ = -1;  // the finger holding the button, -1 for none
};

}  // namespace eng
