// Uniform random numbers over a seeded 64-bit Mersenne Twister. The mapping from the engine's
// raw output to ranges is our own (the standard library's distributions differ between
// implementations), so one seed gives the same draws on every machine.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class App;

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // The app's generator: seeded from --seed when given, else from the clock.
  explicit Random(App& app);

  // Starts the sequence again from this seed.
  void reseed(std::uint64_t seed) { engine_.seed(seed); }

  // A whole number from 1 to n, each equally likely; 1 when n is below 1 (no draw is made).
  std::int64_t upTo(std::int64_t n) { return n < 1 ? 1 : inRange(1, n); }

  // A whole number from lo to hi, both included, each equally likely. A range given backwards
  // is the same range (hi to lo).
  std::int64_t inRange(std::int64_t lo, std::int64_t hi);

  // A real in [0, 1), on a grid of 2^-53.
  double real();

 private:
  std::mt19937_64 engine_;
};

}  // namespace eng
