/*
 * Reads the time as the app's wall time plus one stored offset, so setting the clock only replaces
 * that offset. The conversions between a moment and calendar fields touch no member and go through
 * the C library's time functions.
 */
#include "engine/util/wall_clock.h"

#include <ctime>

#include "engine/app/app.h"

namespace eng {
namespace {

// std::tm counts years from 1900, and months and days of the year from 0; a negative tm_isdst,
// meaning unknown, becomes false.
CalendarFields fromTm(const std::tm& t) {
  return CalendarFields{.year = t.tm_year + 1900,
                        .month = t.tm_mon + 1,
                        .day = t.tm_mday,
                        .hour = t.tm_hour,
                        .minute = t.tm_min,
                        .second = t.tm_sec,
                        .weekday = t.tm_wday,
                        .yearDay = t.tm_yday + 1,
                        .isDst = t.tm_isdst > 0};
}

// Rounds down where plain division rounds toward zero, so a moment before 1970 falls in the second
// that contains it: -1500 ms gives -1 - 1 = -2.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

WallClock::WallClock(App& app) : app_(app) {}

std::int64_t WallClock::nowMs() const {
  return app_.wallTimeMs() + offsetMs_;
}

std::int64_t WallClock::nowSeconds() const {
  return floorDiv(nowMs(), 1000);
}

void WallClock::setNowSeconds(std::int64_t epochSeconds) {
  offsetMs_ = epochSeconds * 1000 - app_.wallTimeMs();
}

CalendarFields WallClock::localFields(std::int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm out{};
  localtime_r(&t, &out);
  return fromTm(out);
}

CalendarFields WallClock::utcFields(std::int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm out{};
  gmtime_r(&t, &out);
  return fromTm(out);
}

std::int64_t WallClock::fromLocal(const CalendarFields& f) {
  std::tm t{};
  t.tm_year = f.year - 1900;
  t.tm_mon = f.month - 1;
  t.tm_mday = f.day;
  t.tm_hour = f.hour;
  t.tm_min = f.minute;
  t.tm_sec = f.second;
  t.tm_isdst = -1;  // let the zone's rules decide
  return static_cast<std::int64_t>(std::mktime(&t));
}

}  // namespace eng
