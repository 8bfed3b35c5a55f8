/*
 * Pins how doubles become text with two tables of values and expected strings. numberText keeps 14
 * significant digits, but writes whole numbers in full below 2^53; wholeNumberText rounds to a
 * whole number. Values that are not finite come out as "0".
 */
#include "engine/util/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberText, Table) {
  // 0.1 + 0.2 is slightly above 0.3 as a double, and 14 digits hide the difference. Negative zero
  // loses its sign.
  const std::pair<double, const char*> cases[] = {
      {250, "250"},
      {37.5, "37.5"},
      {1000.0 / 3, "333.33333333333"},
      {2.0 / 3, "0.66666666666667"},
      {-1234.5, "-1234.5"},
      {0.1 + 0.2, "0.3"},
      {0, "0"},
      {-0.0, "0"},
      {1e14, "100000000000000"},
      // Whole numbers keep every digit, up to where doubles still hold each whole number.
      {123456789012345, "123456789012345"},
      {-123456789012345, "-123456789012345"},
      {999999999999999, "999999999999999"},
      {1e15, "1000000000000000"},
      {9007199254740991, "9007199254740991"},
      {9007199254740992, "9.007199254741e+15"},
      {-1e16, "-1e+16"},
      {1.5e20, "1.5e+20"},
      // No room for decimals past 14 whole digits: the nearest whole number, whole.
      {12345678901234.75, "12345678901235"},
      {123456789012345.5, "123456789012346"},
      {0.001, "0.001"},
      {std::nan(""), "0"},
      {std::numeric_limits<double>::infinity(), "0"},
      {-std::numeric_limits<double>::infinity(), "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(eng::numberText(value), text) << value;
}

TEST(NumberText, WholeNumbersRoundHalfToEven) {
  // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 2.5001 gives 3.
  const std::pair<double, const char*> cases[] = {
      {2.5, "2"},    {3.5, "4"},    {-2.5, "-2"},      {0.5, "0"},
      {2.4999, "2"}, {2.5001, "3"}, {66.666666, "67"}, {std::nan(""), "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(eng::wholeNumberText(value), text) << value;
}

}  // namespace
