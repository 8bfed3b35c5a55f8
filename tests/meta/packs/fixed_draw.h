// A random source for the prize draw that the test writes out: how many rolls beyond ten, the
// rolls of 1 to 5000 in turn (the last one repeats), and the picks from the lists in turn (1
// once they run out). It records every range it was asked for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "actors/random_draw.h"

namespace packs_test {

struct FixedDraw {
  std::int64_t extra = 1;
  std::vector<std::int64_t> rolls;
  std::vector<std::int64_t> picks;

  int rollsAsked = 0;
  std::vector<std::int64_t> pickRanges;  // n of each pick, in turn
  bool extraAsked = false;

  std::int64_t operator()(std::int64_t n) {
    if (!extraAsked) {
      extraAsked = true;
      EXPECT_EQ(n, 10) << "the number of extra rolls is drawn first, from 1 to 10";
      return extra;
    }
    if (n == 5000) {
      const std::size_t i = std::min<std::size_t>(rollsAsked++, rolls.size() - 1);
      return rolls.at(i);
    }
    pickRanges.push_back(n);
    const std::size_t i = pickRanges.size() - 1;
    return i < picks.size() ? picks[i] : 1;
  }
};

// A random source that gives its values in turn, whatever range is asked (1 once they run out):
// for draws over several openings, written out as extra rolls, then roll and pick in turn.
struct QueueDraw {
  std::vector<std::int64_t> values;
  std::size_t next = 0;
  std::int64_t operator()(std::int64_t n) {
    const std::int64_t v = next < values.size() ? values[next++] : 1;
    return std::clamp<std::int64_t>(v, 1, n);
  }
  // One opening of 11 rolls, every roll the same and every pick the same (a pool with rows).
  void addOpening(std::int64_t roll, std::int64_t pick) {
    values.push_back(1);
    for (int i = 0; i < 11; ++i) {
      values.push_back(roll);
      values.push_back(pick);
    }
  }
};

// A RandomDraw that calls the test's source (which must outlive it).
template <typename Draw>
game::RandomDraw drawFrom(Draw& fixed) {
  return [&fixed](std::int64_t n) { return fixed(n); };
}

}  // namespace packs_test
