// How many times a kill test kills its child: the environment variable's whole number when it
// holds one above zero, else the count CI runs. The on-demand soak asks for many more.
#pragma once

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace testing_support {

inline int killCount(const char* variable, int fallback) {
  const char* text = std::getenv(variable);
  if (!text) return fallback;
  int count = 0;
  const char* end = text + std::strlen(text);
  auto [last, error] = std::from_chars(text, end, count);
  return error == std::errc() && last == end && count > 0 ? count : fallback;
}

}  // namespace testing_support
