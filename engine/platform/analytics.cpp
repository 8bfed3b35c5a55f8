/*
 * Holds events in memory until the service is ready, then writes each as a JSON line in the
 * platform folder. init checks the key and asks Standins for a completion; when that succeeds, the
 * backlog is sent and later logEvent calls write directly. After a refused key or a failed
 * completion, events only pile up and the destructor reports how many.
 */
#include "engine/platform/analytics.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/app.h"
#include "engine/platform/standins.h"
#include "engine/util/file_util.h"
#include "engine/util/json_util.h"

namespace eng {

AnalyticsService& analyticsService(App& app) {
  return app.service<DesktopAnalytics>();
}

bool isAnalyticsKey(const std::string& key) {
  return key.size() == 20 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
         });
}

DesktopAnalytics::DesktopAnalytics(App& app) : app_(app) {}

DesktopAnalytics::~DesktopAnalytics() {
  if (!waiting_.empty()) {
    std::fprintf(stderr, "analytics: %zu events never sent (the service was not ready)\n",
                 waiting_.size());
  }
}

void DesktopAnalytics::init(const AnalyticsOptions& options, std::function<void()> onReady) {
  if (started_) return;
  // Set before the key check, so a call with a refused key also counts as the start and later
  // calls return at once.
  started_ = true;
  if (!isAnalyticsKey(options.apiKey)) {
    std::fprintf(stderr,
                 "warning: analytics: the API key is not 20 upper-case letters and "
                 "digits; no event will be sent\n");
    return;
  }
  app_.service<Standins>().complete("analyticsReady",
                                    [this, onReady = std::move(onReady)](bool ok) {
                                      if (!ok) return;
                                      ready_ = true;
                                      // What waited goes out first, in the order it was logged.
                                      auto waiting = std::move(waiting_);
                                      // A moved-from vector has no promised contents; emptying it
                                      // makes waiting() and the destructor see no backlog.
                                      waiting_.clear();
                                      for (const auto& [name, params] : waiting) send(name, params);
                                      // Runs after the backlog, so events logged by the callback
                                      // land behind the older ones.
                                      if (onReady) onReady();
                                    });
}

void DesktopAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
  if (!ready_) {
    waiting_.emplace_back(name, params);
    return;
  }
  send(name, params);
}

void DesktopAnalytics::send(const std::string& name, const AnalyticsParams& params) {
  Json p = Json::object();
  for (const auto& [k, v] : params) p[k] = v;
  // Each line reaches the file at once, so nothing is lost when the process ends.
  appendLine(app_.platformDir() / "analytics.jsonl", jsonText(Json{{"name", name}, {"params", p}}));
}

}  // namespace eng
