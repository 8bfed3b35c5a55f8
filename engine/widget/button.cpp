/*
 * Builds a pressable control from three stacked backgrounds and a label, and turns touches into
 * its look and callbacks. Touch handling changes two pieces of state, the holding finger and the
 * pressed flag, and refreshLook() then shows the one background that matches, so it has to follow
 * each change to them. Drawing walks the children itself in order to send the label down its own
 * path, where a gradient is painted in clipped bands.
 */
#include "engine/widget/button.h"

#include "engine/app/app.h"
#include "engine/input/input.h"
#include "engine/widget/clip.h"
#include "engine/widget/scroll_view.h"

namespace eng {

namespace {
// Bands the gradient label is drawn in: enough for a smooth look at button sizes.
constexpr int kLabelBands = 8;
}  // namespace

std::shared_ptr<Button> Button::create(ButtonDef def) {
  std::shared_ptr<Button> b(new Button(std::move(def)));
  b->build();
  return b;
}

Button::Button(ButtonDef def) : def_(std::move(def)) {}

void Button::build() {
  setName(def_.name);
  if (def_.shapeFill) {
    w_ = def_.width;
    h_ = def_.height;
    // A missing pressed or disabled fill falls back to the normal fill, so all three backgrounds
    // exist and refreshLook() needs no null checks.
    auto rect = [&](const std::optional<Paint>& fill) -> DisplayObjectPtr {
      auto r = Rect::create(0, 0, w_, h_);
      r->setFill(fill ? *fill : *def_.shapeFill);
      return r;
    };
    normal_ = rect(def_.shapeFill);
    over_ = rect(def_.shapeOverFill);
    disabled_ = rect(def_.shapeDisabledFill);
  } else {
    auto first = Image::create(def_.defaultFile);
    // Each side is resolved on its own: width 100 with height 0 gives 100 by the image's natural
    // height, without keeping its proportions.
    w_ = def_.width > 0 ? def_.width : first->naturalWidth();
    h_ = def_.height > 0 ? def_.height : first->naturalHeight();
    auto image = [&](const std::string& file) -> DisplayObjectPtr {
      return Image::create(file.empty() ? def_.defaultFile : file, w_, h_);
    };
    normal_ = Image::create(def_.defaultFile, w_, h_);
    over_ = image(def_.overFile);
    disabled_ = image(def_.disabledFile);
  }
  insert(normal_);
  insert(over_);
  insert(disabled_);
  label_ = Text::create(TextDef{.text = def_.label,
                                .font = def_.font,
                                .size = def_.fontSize,
                                .fitWidth = def_.labelFitWidth});
  label_->setPosition(def_.labelXOffset, def_.labelYOffset);
  insert(label_);
  setTouchHandler([this](const TouchEvent& e) { return onTouch(e); });
  refreshLook();
}

void Button::setLabel(const std::string& text) { label_->setText(text); }

const std::string& Button::label() const { return label_->text(); }

void Button::setEnabled(bool enabled) {
  def_.enabled = enabled;
  // A showing press is dropped here because onTouch() turns every phase away once the button is
  // disabled, so the finger's lift could no longer clear it.
  if (!enabled && pressed_) {
    pressed_ = false;
    if (auto* app = App::get(); app && finger_ >= 0) {
      if (auto* input = app->findService<Input>()) input->setFocus(nullptr, finger_);
    }
    finger_ = -1;
  }
  refreshLook();
}

void Button::refreshLook() {
  normal_->setVisible(def_.enabled && !pressed_);
  over_->setVisible(def_.enabled && pressed_);
  disabled_->setVisible(!def_.enabled);
  // A solid label colour is the text's own; gradients are drawn band by band in render().
  const Paint& paint = pressed_ ? def_.labelOverColor : def_.labelColor;
  label_->setColor(paint.kind == Paint::Kind::Solid ? paint.color : paint.at(0));
}

Bounds Button::localBounds() const {
  Bounds b;
  b.add(Point{-w_ / 2, -h_ / 2});
  b.add(Point{w_ / 2, h_ / 2});
  return b;
}

bool Button::hitTest(Point content) const {
  Point p = contentToLocal(content);
  return localBounds().contains(p);
}

bool Button::onTouch(const TouchEvent& e) {
  if (!def_.enabled) return false;
  Input* input = App::get() ? &App::get()->service<Input>() : nullptr;
  const bool inside = hitTest(Point{e.x, e.y});
  switch (e.phase) {
    case TouchPhase::Began:
      if (finger_ >= 0) return true;  // another finger holds it
      finger_ = e.id;
      pressed_ = true;
      if (input) input->setFocus(this, e.id);
      refreshLook();
      // Runs after the press is recorded, so a callback that disables the button finds pressed_
      // set and setEnabled() can release the finger.
      if (def_.onPress) def_.onPress(e);
      return true;
    case TouchPhase::Moved:
      if (e.id != finger_) return true;
      // A drag along an enclosing scroll view's axis belongs to the view.
      for (Group* p = parent(); p; p = p->parent()) {
        // Only the nearest enclosing scroll view is asked; if it declines, the search stops and
        // the button keeps the drag.
        if (auto* view = dynamic_cast<ScrollView*>(p)) {
          if (view->wantsDrag(e)) {
            view->takeFocus(e);
            return true;
          }
          break;
        }
      }
      // Sliding off shows the normal look but keeps the finger, so sliding back presses the button
      // again.
      pressed_ = inside;
      refreshLook();
      return true;
    case TouchPhase::Ended: {
      const bool held = e.id == finger_;
      // The hold is cleared before onRelease runs, so the callback sees the button at rest.
      // Lifting outside clears it too, but calls nothing.
      if (held) {
        finger_ = -1;
        pressed_ = false;
        refreshLook();
      } else if (finger_ >= 0) {
        return true;  // another finger's lift while one holds the button
      }
      if (inside && def_.onRelease) def_.onRelease(e);
      return true;
    }
    case TouchPhase::Cancelled:
      if (e.id == finger_) {
        finger_ = -1;
        pressed_ = false;
        refreshLook();
      }
      return true;
  }
  return true;
}

void Button::render(Renderer& r, const Affine& world, float alpha) {
  for (const auto& c : std::vector<DisplayObjectPtr>(children())) {
    if (!c->isVisible() || c->alpha() <= 0) continue;
    if (c == label_) {
      // Gets the button's own transform and alpha, as renderLabel() applies the label's itself.
      renderLabel(r, world, alpha);
    } else {
      c->render(r, world * c->localTransform(), alpha * static_cast<float>(c->alpha()));
    }
  }
}

void Button::renderLabel(Renderer& r, const Affine& world, float alpha) {
  const Affine t = world * label_->localTransform();
  const float a = alpha * static_cast<float>(label_->alpha());
  const Paint& paint = pressed_ ? def_.labelOverColor : def_.labelColor;
  if (paint.kind == Paint::Kind::Solid || label_->text().empty()) {
    label_->render(r, t, a);
    return;
  }
  // A vertical gradient: the text is drawn once per horizontal band, each clipped to its band
  // and tinted with the gradient's colour at the band's middle.
  const Bounds box = t.apply(label_->localBounds());
  if (box.empty()) return;
  const double bandH = box.height() / kLabelBands;
  for (int i = 0; i < kLabelBands; ++i) {
    Bounds band{box.xMin, box.yMin + bandH * i, box.xMax, box.yMin + bandH * (i + 1)};
    // The scope ends with each pass; if it lasted longer, the next band would be intersected with
    // this one and come out empty.
    ClipScope clip(r, band);
    if (!clip.visible()) continue;
    // Samples the middle of each of the 8 bands: the first at 0.5 / 8 = 0.0625, the last at 7.5 /
    // 8 = 0.9375.
    label_->setColor(paint.at((static_cast<float>(i) + 0.5f) / kLabelBands));
    label_->render(r, t, a);
  }
  // Puts back the colour refreshLook() gives a gradient label, so the last band's tint does not
  // stay on the text.
  label_->setColor(paint.at(0));
}

}  // namespace eng
