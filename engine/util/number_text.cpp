#include "engine/util/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {
namespace {

constexpr int kDigits = 14;
// 2^53: from here on a double no longer holds every whole number.
constexpr double kExactWholeLimit = 9007199254740992.0;

std::string format(const char* fmt, int precision, double v) {
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, fmt, precision, v);
  return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Fixed notation keeps trailing zeros; the text needs only the decimals that carry something.
void trimZeros(std::string& s) {
  auto dot = s.find('.');
  if (dot == std::string::npos) return;
  auto last = s.find_last_not_of('0');
  s.erase(last == dot ? dot : last + 1);
}

}  // namespace

std::string numberText(double value) {
  if (!std::isfinite(value) || value == 0) return "0";
  double mag = std::fabs(value);
  if (mag >= kExactWholeLimit || mag < 1e-4) return format("%.*g", kDigits, value);
  // A whole number keeps every digit: a score of 123456789012345 is not rounded to 14 of them.
  if (value == std::trunc(value)) return format("%.*f", 0, value);

  // Other values get as many decimals as 14 significant digits leave; one with 14 whole digits
  // or more has no room for any and shows its nearest whole number.
  int intDigits = static_cast<int>(std::floor(std::log10(mag))) + 1;
  std::string s = format("%.*f", std::max(kDigits - intDigits, 0), value);
  trimZeros(s);
  if (s == "-0") return "0";
  return s;
}

std::string wholeNumberText(double value) {
  if (!std::isfinite(value)) return "0";
  return numberText(std::nearbyint(value));
}

}  // namespace eng
