#include "engine/util/random.h"

#include <chrono>
#include <limits>
#include <utility>

#include "engine/app/app.h"

namespace eng {
namespace {

std::uint64_t clockSeed() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Random::Random(App& app) : engine_(app.config().seed ? *app.config().seed : clockSeed()) {}

std::int64_t Random::inRange(std::int64_t lo, std::int64_t hi) {
  if (hi < lo) std::swap(lo, hi);
  // The span in unsigned arithmetic, so the full 64-bit range does not overflow; 0 stands for
  // all 2^64 values.
  std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
  std::uint64_t draw = engine_();
  if (span != 0) {
    // Rejection keeps every value equally likely: draws from the incomplete last block of
    // `span` values are thrown away.
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                          std::numeric_limits<std::uint64_t>::max() % span;
    while (draw >= limit) draw = engine_();
    draw %= span;
  }
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + draw);
}

double Random::real() {
  // The top 53 bits fill a double's mantissa exactly.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

}  // namespace eng
