// How the game turns numbers into texts (labels, analytics values).
#pragma once

#include <string>

namespace eng {

// The decimal text of the value: a whole number with every digit and no point ("250",
// "123456789012345"), another value with the decimals it needs within 14 significant digits
// ("37.5", 1000/3 gives "333.33333333333"; one with 14 whole digits or more shows its nearest
// whole number). From 2^53 up in size, where doubles no longer hold every whole number, and
// below 1e-4, the 14-digit exponent form ("1.5e+20"). NaN and infinities give "0", as does -0.
std::string numberText(double value);

// The value shown with no decimals: the nearest whole number, one exactly halfway going to the
// even one (2.5 gives "2", 3.5 gives "4").
std::string wholeNumberText(double value);

}  // namespace eng
