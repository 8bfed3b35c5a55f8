// Easing curves: a progress 0..1 mapped to how far a transition has come (0 at the start, 1 at
// the end; Back and Elastic overshoot on the way).
#pragma once

#include <optional>
#include <string_view>

namespace eng {

using Easing = double (*)(double t);

namespace easing {
double linear(double t);
double inSine(double t);
double outSine(double t);
double inOutSine(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double inBack(double t);
double outBack(double t);
double inOutBack(double t);
double inElastic(double t);
double outElastic(double t);
double inOutElastic(double t);
double inBounce(double t);
double outBounce(double t);
double inOutBounce(double t);

// The curve of a name such as "linear", "outExpo" or "inOutBack"; nothing for an unknown name.
std::optional<Easing> byName(std::string_view name);
}  // namespace easing

}  // namespace eng
