// The whole-number draws of the runner's cast and the praise words: the app's seeded generator,
// or a caller's own draw (tests fix the sequence with one).
#pragma once

#include <cstdint>
#include <functional>

namespace game {

// Gives a uniform whole number from 1 to n.
using RandomDraw = std::function<std::int64_t(std::int64_t n)>;

// A whole number 1 to n from the app's generator; 1 without an app.
std::int64_t appDraw(std::int64_t n);

// The draw itself when one is given, else the app's generator.
RandomDraw drawOrApp(RandomDraw draw);

}  // namespace game
