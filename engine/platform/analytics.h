// The analytics service: events by name with a record of text values.
//
// Events logged before the service reports ready are kept, in order, and sent when it does.
// Desktop stand-in: each sent event is one JSON line {"name": ..., "params": {...}} appended to
// platform/analytics.jsonl; readiness follows the "analyticsReady" stand-in setting. The key is
// checked for its form and kept to itself: it is never written or printed.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class App;

using AnalyticsParams = std::map<std::string, std::string>;

struct AnalyticsOptions {
  std::string apiKey = {};  // 20 upper-case letters and digits
  bool crashReporting = true;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // Starts the service; onReady runs (in a later frame) once it is ready to send. A key of the
  // wrong form never gets ready.
  virtual void init(const AnalyticsOptions& options, std::function<void()> onReady) = 0;
  virtual bool isReady() const = 0;
  virtual void logEvent(const std::string& name, const AnalyticsParams& params = {}) = 0;
};

AnalyticsService& analyticsService(App& app);

// Whether a key has the form the service takes: 20 upper-case letters and digits.
bool isAnalyticsKey(const std::string& key);

class DesktopAnalytics : public AnalyticsService {
 public:
  explicit DesktopAnalytics(App& app);
  ~DesktopAnalytics() override;
  DesktopAnalytics(const DesktopAnalytics&) = delete;
  DesktopAnalytics& operator=(const DesktopAnalytics&) = delete;

  void init(const AnalyticsOptions& options, std::function<void()> onReady) override;
  bool isReady() const override { return ready_; }
  void logEvent(const std::string& name, const AnalyticsParams& params) override;

  // Events waiting for readiness.
  std::size_t waiting() const { return waiting_.size(); }

 private:
  void send(const std::string& name, const AnalyticsParams& params);

  App& app_;
  bool started_ = false;
  bool ready_ = false;
  std::vector<std::pair<std::string, AnalyticsParams>> waiting_;
};

}  // namespace eng
