/*
 * Keeps the pending notifications in memory and rewrites the whole file after scheduling,
 * cancelling or delivery changes them. The constructor loads the list, then adds an input-step
 * hook that compares fire times with the wall clock and hands due entries to the listener.
 */
#include "engine/platform/notifications.h"

#include <cmath>

#include "engine/platform/standins.h"
#include "engine/util/file_util.h"
#include "engine/util/wall_clock.h"

namespace eng {

NotificationService& notificationService(App& app) {
  return app.service<DesktopNotifications>();
}

DesktopNotifications::DesktopNotifications(App& app) : app_(app) {
  std::int64_t now = app.service<WallClock>().nowSeconds();
  if (auto j = app.service<Standins>().readFile("notifications.json")) {
    auto list = j->find("pending");
    if (list != j->end() && list->is_array()) {
      for (const auto& e : *list) {
        // A moment beyond a whole 64-bit number of seconds is no moment: the entry is dropped.
        auto fireAt = memberNumber<std::int64_t>(e, "fireAt");
        if (!fireAt) continue;
        PendingNotification p{.fireAt = *fireAt,
                              .alert = readText(e, "alert"),
                              .custom = e.contains("custom") ? e["custom"] : Json::object()};
        // An entry due exactly now is dropped too; the file keeps dropped entries until the next
        // save.
        if (p.fireAt > now) pending_.push_back(std::move(p));
      }
    }
  }
  if (auto n = app.service<Standins>().launchNotification()) {
    launch_ = Notification{.type = readText(*n, "type", "local"),
                           .alert = readText(*n, "alert"),
                           .custom = n->contains("custom") ? (*n)["custom"] : Json::object()};
  }
  hook_ = app_.addStepHook(FrameStep::Input, [this] { deliverDue(); });
}

DesktopNotifications::~DesktopNotifications() {
  app_.removeStepHook(hook_);
}

void DesktopNotifications::save() const {
  Json list = Json::array();
  for (const auto& p : pending_) {
    list.push_back(Json{{"fireAt", p.fireAt}, {"alert", p.alert}, {"custom", p.custom}});
  }
  writeFileAtomically(app_.platformDir() / "notifications.json", jsonText(Json{{"pending", list}}));
}

void DesktopNotifications::cancelAll() {
  pending_.clear();
  save();
}

void DesktopNotifications::schedule(double seconds, const std::string& alert, const Json& custom) {
  // A NaN, infinite or negative delay means due at once.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  std::int64_t now = app_.service<WallClock>().nowSeconds();
  // The clock gives whole seconds, so fractions round up: 1.2 seconds from 1000 gives 1002.
  pending_.push_back(
      PendingNotification{.fireAt = now + static_cast<std::int64_t>(std::ceil(seconds)),
                          .alert = alert,
                          .custom = custom});
  save();
}

void DesktopNotifications::deliverDue() {
  if (pending_.empty()) return;
  std::int64_t now = app_.service<WallClock>().nowSeconds();
  std::vector<PendingNotification> due;
  // Due entries move to their own list before the listener is called, so it may schedule or cancel
  // without disturbing the loop below. They go out in list order, not by fire time.
  std::erase_if(pending_, [&](PendingNotification& p) {
    if (p.fireAt > now) return false;
    due.push_back(std::move(p));
    return true;
  });
  if (due.empty()) return;
  save();
  for (auto& p : due) {
    // Without a listener the entry is lost, as it has already left the list and the file.
    if (listener_) listener_(Notification{.type = "local", .alert = p.alert, .custom = p.custom});
  }
}

}  // namespace eng
