/*
 * Computes the easing curves as stateless functions of progress and finds one by its name. Many
 * "out" curves mirror their "in" curve as 1 - in(1 - t), and most "in-out" curves go through one
 * shared helper, so changing a base curve changes its relatives too. Progress is mostly not
 * clamped: linear(1.2) gives 1.2.
 */
#include "engine/anim/easing.h"

#include <array>
#include <cmath>
#include <utility>

namespace eng::easing {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Every "in-out" curve is its "in" half followed by the mirrored "in" half.
double inOutOf(Easing in, double t) {
  // The halves meet at 0.5 because in(1) is 1. With inQuad, t = 0.75 gives 1 - inQuad(0.5) / 2 =
  // 0.875.
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
}  // namespace

double linear(double t) { return t; }
double inSine(double t) { return 1 - std::cos(t * kPi / 2); }
double outSine(double t) { return std::sin(t * kPi / 2); }
double inOutSine(double t) { return -(std::cos(kPi * t) - 1) / 2; }
double inQuad(double t) { return t * t; }
double outQuad(double t) { return 1 - (1 - t) * (1 - t); }
double inOutQuad(double t) { return inOutOf(inQuad, t); }
double inCubic(double t) { return t * t * t; }
double outCubic(double t) { return 1 - std::pow(1 - t, 3); }
double inOutCubic(double t) { return inOutOf(inCubic, t); }

// The exponential curves reach their end points exactly instead of stopping 2^-10 short.
double inExpo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * t - 10); }
double outExpo(double t) { return t >= 1 ? 1 : 1 - std::pow(2, -10 * t); }
double inOutExpo(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  return inOutOf(inExpo, t);
}

// Dips below 0 before rising: t = 0.5 gives about -0.088.
double inBack(double t) { return (kBack + 1) * t * t * t - kBack * t * t; }
double outBack(double t) { return 1 - inBack(1 - t); }
double inOutBack(double t) {
  // Same shape as inBack but with the larger kBackInOut, so inOutOf(inBack, t) would overshoot
  // less.
  auto in = [](double u) { return (kBackInOut + 1) * u * u * u - kBackInOut * u * u; };
  return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

double inElastic(double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  // The 10.75 makes the sine -1 at t = 1, so the swing ends on 1; at t = 0 the formula leaves
  // about -0.0005, hence the guard above.
  return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * (2 * kPi / 3));
}
double outElastic(double t) { return 1 - inElastic(1 - t); }
double inOutElastic(double t) { return inOutOf(inElastic, t); }

double outBounce(double t) {
  // n equals d * d, so each arc reaches exactly 1 where the next begins; change them together.
  constexpr double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}
double inBounce(double t) { return 1 - outBounce(1 - t); }
double inOutBounce(double t) { return inOutOf(inBounce, t); }

std::optional<Easing> byName(std::string_view name) {
  // The size must match the rows: a spare slot would pair an empty name with a null function.
  static constexpr std::array<std::pair<std::string_view, Easing>, 22> kCurves{{
      {"linear", linear},         {"inSine", inSine},       {"outSine", outSine},
      {"inOutSine", inOutSine},   {"inQuad", inQuad},       {"outQuad", outQuad},
      {"inOutQuad", inOutQuad},   {"inCubic", inCubic},     {"outCubic", outCubic},
      {"inOutCubic", inOutCubic}, {"inExpo", inExpo},       {"outExpo", outExpo},
      {"inOutExpo", inOutExpo},   {"inBack", inBack},       {"outBack", outBack},
      {"inOutBack", inOutBack},   {"inElastic", inElastic}, {"outElastic", outElastic},
      {"inOutElastic", inOutElastic}, {"inBounce", inBounce}, {"outBounce", outBounce},
      {"inOutBounce", inOutBounce},
  }};
  for (const auto& [n, fn] : kCurves) {
    if (n == name) return fn;
  }
  return std::nullopt;
}

}  // namespace eng::easing
