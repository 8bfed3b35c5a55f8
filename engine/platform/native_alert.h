// Native alerts with buttons, drawn on the desktop as a modal in the game window: a dim over the
// whole screen that swallows every touch, a panel with the title and message, and a row of
// buttons that act when the touch ends. The modal stays on top of the stage while it is open.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"

namespace eng {

class Group;

struct AlertDef {
  std::string title = {};
  std::string message = {};
  std::vector<std::string> buttons = {};  // "OK" when empty
};

class NativeAlerts {
 public:
  explicit NativeAlerts(App& app);
  ~NativeAlerts();
  NativeAlerts(const NativeAlerts&) = delete;
  NativeAlerts& operator=(const NativeAlerts&) = delete;

  // Shows an alert; when a button is released the alert closes and done hears the button's
  // number, counting from 1, in the next frame's input step. The modal group is named
  // "nativeAlert", its buttons "nativeAlertButton1", "nativeAlertButton2"...
  void show(const AlertDef& def, std::function<void(int button)> done);

  // Whether an alert is open, and the newest one's modal group (nullptr when none).
  bool isShowing() const { return !open_.empty(); }
  std::shared_ptr<Group> topAlert() const;

 private:
  struct Open {
    std::shared_ptr<Group> modal;
  };
  // Removes the alert; false when it was already closed.
  bool close(Group* modal);
  void keepOnTop();

  App& app_;
  std::vector<Open> open_;
  ListenerId hook_ = 0;
};

// Shows an alert through the app's alert service.
void showAlert(App& app, const AlertDef& def, std::function<void(int button)> done = {});

}  // namespace eng
