// The wall clock: dates and times of day, apart from the frame clock. It reads App::wallTimeMs
// (the real time, or the --time start advancing with the frame clock headless); tests can set it.
// Local fields follow the process's time zone, which the App takes from --tz.
#pragma once

#include <cstdint>

namespace eng {

class App;

// A moment broken into calendar fields.
struct CalendarFields {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 Sunday .. 6 Saturday
  int yearDay = 1;  // 1..366
  bool isDst = false;
};

class WallClock {
 public:
  explicit WallClock(App& app);

  // Seconds since 1970, whole.
  std::int64_t nowSeconds() const;
  // Milliseconds since 1970.
  std::int64_t nowMs() const;

  // Makes the clock read this moment now; it goes on advancing from there as before.
  void setNowSeconds(std::int64_t epochSeconds);

  CalendarFields local() const { return localFields(nowSeconds()); }
  CalendarFields utc() const { return utcFields(nowSeconds()); }

  static CalendarFields localFields(std::int64_t epochSeconds);
  static CalendarFields utcFields(std::int64_t epochSeconds);
  // The moment of the given local date and time (fields beyond their range roll over, so day 0
  // is the last of the month before); weekday, yearDay and isDst are not read.
  static std::int64_t fromLocal(const CalendarFields& fields);

 private:
  App& app_;
  std::int64_t offsetMs_ = 0;
};

}  // namespace eng
