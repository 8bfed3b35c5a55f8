#include "engine/util/wall_clock.h"

#include <gtest/gtest.h>

#include "tests/support/test_app.h"

namespace {

constexpr std::int64_t kStart = 1798761600;  // 2027-01-01 00:00 UTC, the fixture's --time

TEST(WallClock, StartsAtTimeOptionAndAdvancesWithFrames) {
  testing_support::HeadlessApp app;
  auto& clock = app->service<eng::WallClock>();
  EXPECT_EQ(clock.nowSeconds(), kStart);
  app->stepFrames(61);  // frame 60 starts at exactly 2000 ms
  EXPECT_EQ(clock.nowSeconds(), kStart + 2);
  auto u = clock.utc();
  EXPECT_EQ(u.year, 2027);
  EXPECT_EQ(u.month, 1);
  EXPECT_EQ(u.day, 1);
  EXPECT_EQ(u.hour, 0);
  EXPECT_EQ(u.second, 2);
  EXPECT_EQ(u.weekday, 5);  // a Friday
}

TEST(WallClock, SetForTestsKeepsAdvancing) {
  testing_support::HeadlessApp app;
  auto& clock = app->service<eng::WallClock>();
  clock.setNowSeconds(kStart + 10 * 3600 - 1);  // 09:59:59
  EXPECT_EQ(clock.local().hour, 9);
  app->stepFrames(31);
  EXPECT_EQ(clock.local().hour, 10);
  EXPECT_EQ(clock.nowSeconds(), kStart + 10 * 3600);
}

TEST(WallClock, TimeZoneOptionMovesLocalFields) {
  struct Case {
    const char* zone;
    int day, hour;
  };
  // 2027-01-01 00:00 UTC seen from three zones.
  for (const Case& c :
       {Case{"UTC", 1, 0}, Case{"Asia/Jerusalem", 1, 2}, Case{"America/New_York", 31, 19}}) {
    testing_support::TempDir dir;
    auto cfg = testing_support::headlessConfig(dir.path());
    cfg.timeZone = c.zone;
    testing_support::HeadlessApp app(cfg);
    auto& clock = app->service<eng::WallClock>();
    EXPECT_EQ(clock.local().day, c.day) << c.zone;
    EXPECT_EQ(clock.local().hour, c.hour) << c.zone;
    EXPECT_EQ(clock.utc().hour, 0) << c.zone;
    // Local midnight of the day maps back to a moment in that zone.
    auto midnight = clock.local();
    midnight.hour = midnight.minute = midnight.second = 0;
    EXPECT_EQ(eng::WallClock::localFields(eng::WallClock::fromLocal(midnight)).hour, 0);
  }
  // Later apps in the same process go back to the fixture's zone.
  testing_support::HeadlessApp app;
  EXPECT_EQ(app->service<eng::WallClock>().local().hour, 0);
}

}  // namespace
