#include "engine/util/number_text.h"

#include <cmath>
#include <cstdio>

namespace eng {
namespace {

constexpr int kDigits = 14;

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
  if (mag >= 1e15 || mag < 1e-4) return format("%.*g", kDigits, value);

  // Below 1e15 a whole number is written out in full, so the fixed form is used with as many
  // decimals as 14 significant digits leave.
  int intDigits = static_cast<int>(std::floor(std::log10(mag))) + 1;
  int decimals = kDigits - intDigits;
  if (decimals < 0) {
    // 15 digits: round to 14 significant ones, then write the whole number.
    double scaled = std::nearbyint(value / 10.0) * 10.0;
    std::string s = format("%.*f", 0, scaled);
    return s;
  }
  std::string s = format("%.*f", decimals, value);
  trimZeros(s);
  if (s == "-0") return "0";
  return s;
}

std::string wholeNumberText(double value) {
  if (!std::isfinite(value)) return "0";
  return numberText(std::nearbyint(value));
}

}  // namespace eng
