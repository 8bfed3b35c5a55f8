// An analytics service that is ready at once and keeps every event it is asked to send, in
// order, for tests to read.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/analytics.h"

namespace testing_support {

class RecordingAnalytics : public eng::AnalyticsService {
 public:
  void init(const eng::AnalyticsOptions&, std::function<void()>) override {}
  bool isReady() const override { return true; }
  void logEvent(const std::string& name, const eng::AnalyticsParams& params) override {
    events.emplace_back(name, params);
  }
  std::vector<std::pair<std::string, eng::AnalyticsParams>> events;
};

}  // namespace testing_support
