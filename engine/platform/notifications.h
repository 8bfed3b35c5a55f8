// Local notifications: schedule, cancel, and hear of one that arrives or launched the app.
//
// Desktop stand-in: pending notifications live in platform/notifications.json (fire time in
// seconds since 1970, alert text, custom payload). One that comes due on the wall clock while
// the app runs is delivered to the listener in the input step and leaves the file; those due
// while the app was closed were the system's to show and are dropped at start. The launch
// notification comes from "launchNotification" in platform/standins.json.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/util/json_util.h"

namespace eng {

struct Notification {
  std::string type = "local";  // "local" or "remote"
  std::string alert = {};
  Json custom = Json::object();
};

struct PendingNotification {
  std::int64_t fireAt = 0;  // seconds since 1970
  std::string alert = {};
  Json custom = Json::object();
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  // Cancels every pending local notification.
  virtual void cancelAll() = 0;
  // Schedules one, `seconds` from now, with an alert text and a custom payload.
  virtual void schedule(double seconds, const std::string& alert, const Json& custom) = 0;
  // The one listener that hears notifications arriving while the app runs (an empty function
  // removes it).
  virtual void setListener(std::function<void(const Notification&)> listener) = 0;
  // The notification the app was opened from, if any.
  virtual std::optional<Notification> launchNotification() const = 0;
};

NotificationService& notificationService(App& app);

class DesktopNotifications : public NotificationService {
 public:
  explicit DesktopNotifications(App& app);
  ~DesktopNotifications() override;
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;

  void cancelAll() override;
  void schedule(double seconds, const std::string& alert, const Json& custom) override;
  void setListener(std::function<void(const Notification&)> listener) override {
    listener_ = std::move(listener);
  }
  std::optional<Notification> launchNotification() const override { return launch_; }

  const std::vector<PendingNotification>& pending() const { return pending_; }

 private:
  void save() const;
  void deliverDue();

  App& app_;
  std::vector<PendingNotification> pending_;
  std::optional<Notification> launch_;
  std::function<void(const Notification&)> listener_;
  ListenerId hook_ = 0;
};

}  // namespace eng
