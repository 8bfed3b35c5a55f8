// The continue dialog: the runner scene's topmost layer, made once with the scene and shown by
// opacity alone, so its buttons take touches only while an offer stands. A dimmed screen, the
// countdown, the coach, and the accept ("continueGame") and decline ("continueClose") buttons.
#pragma once

#include <functional>
#include <memory>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/widget/button.h"

namespace game {

class ContinueGame;

// The actual screen as the dialog lays itself out on it, in content units.
struct ContinueScreen {
  double width = 480;
  double height = 320;
  double margin = 0;  // half of (width - 480)
  double top = 0;     // the actual top edge's y
};

class ContinueDialog {
 public:
  // The button labels are translated now, in the language of the scene's creation.
  ContinueDialog(const ContinueScreen& screen, std::function<void()> accept,
                 std::function<void()> decline);
  ~ContinueDialog();

  // Shown with its countdown started; gives the countdown's length in ms.
  double show();
  // Hidden with its countdown stopped.
  void hide();
  bool isShown() const;

  const std::shared_ptr<eng::Group>& group() const { return group_; }
  ContinueGame& countdown() { return *countdown_; }

 private:
  std::shared_ptr<eng::Group> group_;
  std::unique_ptr<ContinueGame> countdown_;
  std::shared_ptr<eng::Button> accept_, decline_;
};

}  // namespace game
