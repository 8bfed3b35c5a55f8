/*
 * Builds each alert as a group on the stage: a dim, a panel sized to its texts and a row of
 * buttons. The list of open alerts runs from oldest to newest and keeps each group alive even when
 * something else takes it off the stage. A hook in the animations step puts the groups back and
 * raises them in that order, so the newest ends up in front. Releasing a button takes its alert
 * off the list first and posts the answer afterwards, so one alert gives at most one answer.
 */
#include "engine/platform/native_alert.h"

#include <algorithm>

#include "engine/display/group.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"

namespace eng {
namespace {

constexpr double kPanelWidth = 300;
constexpr double kButtonHeight = 30;
constexpr double kMargin = 14;
constexpr Color kPanel = Color::rgb255(240, 240, 240);
constexpr Color kButton = Color::rgb255(210, 214, 222);
constexpr Color kButtonPressed = Color::rgb255(170, 176, 190);
constexpr Color kInk = Color::rgb255(20, 20, 20);

}  // namespace

NativeAlerts::NativeAlerts(App& app) : app_(app) {
  hook_ = app_.addStepHook(FrameStep::Animations, [this] { keepOnTop(); });
}

// The hook captures this, so it goes before the members it reads. Alerts still open leave the
// stage without calling their done.
NativeAlerts::~NativeAlerts() {
  app_.removeStepHook(hook_);
  for (auto& o : open_) o.modal->removeSelf();
}

std::shared_ptr<Group> NativeAlerts::topAlert() const {
  return open_.empty() ? nullptr : open_.back().modal;
}

void NativeAlerts::show(const AlertDef& def, std::function<void(int button)> done) {
  std::vector<std::string> labels = def.buttons;
  // There is at least one button from here on, so the width division below never has a zero count.
  if (labels.empty()) labels.push_back("OK");

  auto modal = Group::create();
  modal->setName("nativeAlert");

  // The dim covers the real screen, margins included, and takes every touch.
  auto dim = Rect::create(App::kContentWidth / 2, App::kContentHeight / 2,
                          app_.actualContentWidth() + 2, app_.actualContentHeight() + 2);
  dim->setFillColor(Color{0, 0, 0, 0.5f});
  dim->setTouchHandler([](const TouchEvent&) { return true; });
  modal->insert(dim);

  auto title = Text::create(TextDef{.text = def.title,
                                    .font = "UnitedSansRgHv",
                                    .size = 16,
                                    .wrapWidth = kPanelWidth - 2 * kMargin,
                                    .color = kInk});
  auto message = Text::create(TextDef{
      .text = def.message, .size = 12, .wrapWidth = kPanelWidth - 2 * kMargin, .color = kInk});
  // An empty text counts as no height and is not inserted; an empty title also drops the 8 units
  // under it. With heights of 20 and 30 the panel is 14 + 20 + 8 + 30 + 14 + 30 + 14 = 130 high.
  double titleH = def.title.empty() ? 0 : title->height();
  double messageH = def.message.empty() ? 0 : message->height();
  double panelH =
      kMargin + titleH + (titleH > 0 ? 8 : 0) + messageH + kMargin + kButtonHeight + kMargin;
  double top = App::kContentHeight / 2 - panelH / 2;

  auto panel = Rect::create(App::kContentWidth / 2, App::kContentHeight / 2, kPanelWidth, panelH);
  panel->setFillColor(kPanel);
  modal->insert(panel);
  double y = top + kMargin;
  if (titleH > 0) {
    title->setPosition(App::kContentWidth / 2, y + titleH / 2);
    modal->insert(title);
    y += titleH + 8;
  }
  if (messageH > 0) {
    message->setPosition(App::kContentWidth / 2, y + messageH / 2);
    modal->insert(message);
  }

  // Buttons share the row equally.
  double rowW = kPanelWidth - 2 * kMargin;
  double gap = 8;
  double n = static_cast<double>(labels.size());
  // Two buttons get (272 - 8) / 2 = 132 each, with centres 70 left and right of the middle.
  double bw = (rowW - gap * (n - 1)) / n;
  double by = top + panelH - kMargin - kButtonHeight / 2;
  // The buttons' handlers all hold the same callback, so it is kept once however often a handler
  // is copied.
  auto shared = std::make_shared<std::function<void(int)>>(std::move(done));
  Group* modalRaw = modal.get();
  for (std::size_t i = 0; i < labels.size(); ++i) {
    double bx = App::kContentWidth / 2 - rowW / 2 + bw / 2 + static_cast<double>(i) * (bw + gap);
    auto button = Rect::create(bx, by, bw, kButtonHeight);
    button->setFillColor(kButton);
    button->setName("nativeAlertButton" + std::to_string(i + 1));
    // A shared_ptr captured here would let the button's handler keep its own button alive.
    Rect* raw = button.get();
    int number = static_cast<int>(i) + 1;
    button->setTouchHandler([this, raw, modalRaw, number, shared](const TouchEvent& e) {
      if (e.phase == TouchPhase::Began) raw->setFillColor(kButtonPressed);
      if (e.phase == TouchPhase::Cancelled) raw->setFillColor(kButton);
      if (e.phase == TouchPhase::Ended) {
        // A second finger on a closed alert answers nothing.
        if (!close(modalRaw)) return true;
        // Posting lets done run after this touch has been handled, so it may open another alert.
        app_.post([shared, number] {
          if (*shared) (*shared)(number);
        });
      }
      return true;
    });
    modal->insert(button);
    auto label = Text::create(
        TextDef{.text = labels[i], .font = "UnitedSansRgHv", .size = 13, .color = kInk});
    label->setPosition(bx, by);
    modal->insert(label);
  }

  app_.stage().insert(modal);
  open_.push_back(Open{std::move(modal)});
}

// Compares addresses only, so a pointer to a group no longer listed is not followed.
bool NativeAlerts::close(Group* modal) {
  auto it = std::find_if(open_.begin(), open_.end(),
                         [modal](const Open& o) { return o.modal.get() == modal; });
  if (it == open_.end()) return false;
  it->modal->removeSelf();
  open_.erase(it);
  return true;
}

void NativeAlerts::keepOnTop() {
  // Whatever the game added to the stage since, the open alerts stay above it, oldest first.
  Group& stage = app_.stage();
  for (auto& o : open_) {
    if (o.modal->parent() != &stage) stage.insert(o.modal);
    stage.toFront(o.modal.get());
  }
}

void showAlert(App& app, const AlertDef& def, std::function<void(int button)> done) {
  app.service<NativeAlerts>().show(def, std::move(done));
}

}  // namespace eng
