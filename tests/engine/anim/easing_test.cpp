/*
 * Fetches easing functions by their string name and samples them at 0, 0.5 and 1, so a name bound
 * to the wrong curve fails just as a wrong formula does. Further tests check the symmetry of
 * in-out curves and the empty result for names that are not known.
 */
#include "engine/anim/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Curve {
  const char* name;
  double mid;  // value at t = 0.5
};

// One row per curve: both end points are exact and the midpoint matches the curve's formula.
TEST(Easing, EndPointsAndMidpoints) {
  const Curve curves[] = {
      {"linear", 0.5},      {"inSine", 1 - std::cos(M_PI / 4)}, {"outSine", std::sin(M_PI / 4)},
      {"inOutSine", 0.5},   {"inQuad", 0.25},     {"outQuad", 0.75},     {"inOutQuad", 0.5},
      {"inCubic", 0.125},   {"outCubic", 0.875},  {"inOutCubic", 0.5},   {"inExpo", 1 / 32.0},
      {"outExpo", 1 - 1 / 32.0}, {"inOutExpo", 0.5}, {"inBack", -0.0876975}, {"outBack", 1.0876975},
      {"inOutBack", 0.5},   {"inElastic", -0.0156250}, {"outElastic", 1.0156250},
      {"inOutElastic", 0.5}, {"inBounce", 0.234375}, {"outBounce", 0.765625}, {"inOutBounce", 0.5},
  };
  for (const auto& c : curves) {
    SCOPED_TRACE(c.name);
    auto fn = eng::easing::byName(c.name);
    ASSERT_TRUE(fn.has_value());
    // The plain inExpo formula 2^(10t - 10) is about 0.00098 at t = 0, far outside this tolerance,
    // so such curves must hit their end points exactly.
    EXPECT_NEAR((*fn)(0), 0, 1e-9);
    EXPECT_NEAR((*fn)(1), 1, 1e-9);
    EXPECT_NEAR((*fn)(0.5), c.mid, 1e-6);
  }
}

// Symmetry means f(t) + f(1 - t) = 1; the midpoint check alone would accept two halves that don't
// match.
TEST(Easing, InOutHalvesAreSymmetric) {
  for (const char* name : {"inOutQuad", "inOutBack", "inOutBounce", "inOutElastic", "inOutExpo"}) {
    SCOPED_TRACE(name);
    auto fn = *eng::easing::byName(name);
    EXPECT_NEAR(fn(0.3) + fn(0.7), 1, 1e-9);
  }
}

TEST(Easing, UnknownNameGivesNothing) {
  EXPECT_FALSE(eng::easing::byName("outQuint").has_value());
  EXPECT_FALSE(eng::easing::byName("").has_value());
}

}  // namespace
