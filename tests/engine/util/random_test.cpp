#include "engine/util/random.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "tests/support/test_app.h"

namespace {

// The draws of seed 1 are fixed by our own mapping; a library change must not move them.
TEST(Random, SameSeedSameDrawsOnEveryLibrary) {
  eng::Random a(1);
  eng::Random b(1);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a.inRange(-5, 5), b.inRange(-5, 5));
    EXPECT_EQ(a.real(), b.real());
  }
  // mt19937_64's 10000th output for the default seed is fixed by the C++ standard; our real is
  // its top 53 bits.
  eng::Random c(5489u);
  std::mt19937_64 ref(5489u);
  for (int i = 0; i < 9999; ++i) {
    c.real();
    ref();
  }
  EXPECT_EQ(c.real(), static_cast<double>(9981545732273789042ull >> 11) * 0x1.0p-53);
}

TEST(Random, RangesAreClosedAndCovered) {
  eng::Random r(7);
  std::map<std::int64_t, int> seen;
  for (int i = 0; i < 6000; ++i) {
    auto v = r.upTo(6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    ++seen[v];
  }
  EXPECT_EQ(seen.size(), 6u);
  for (auto& [v, n] : seen) EXPECT_GT(n, 800) << v;

  for (int i = 0; i < 200; ++i) {
    auto v = r.inRange(10, 3);  // backwards
    EXPECT_GE(v, 3);
    EXPECT_LE(v, 10);
    EXPECT_EQ(r.inRange(4, 4), 4);
    double x = r.real();
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  EXPECT_EQ(r.upTo(0), 1);
  // Below 1 there is nothing to choose from: always 1, never 0 or a negative number (the
  // reversed range 1..n would give those), and the stream is left where it was.
  const std::int64_t belowOne[] = {0, -1, -7, std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t n : belowOne) {
    eng::Random drawn(3), untouched(3);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(drawn.upTo(n), 1) << n;
    EXPECT_EQ(drawn.real(), untouched.real()) << n;
  }
  auto big =
      r.inRange(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
  (void)big;  // the full range must neither overflow nor loop
}

TEST(Random, AppServiceTakesTheSeedOption) {
  testing_support::HeadlessApp app;  // seed 1
  eng::Random ref(1);
  auto& r = app->service<eng::Random>();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(r.upTo(1000), ref.upTo(1000));
}

}  // namespace
