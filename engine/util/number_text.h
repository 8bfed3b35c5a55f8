// How the game turns numbers into texts (labels, analytics values).
#pragma once

#include <string>

namespace eng {

// The shortest decimal text of the value with at most 14 significant digits: whole numbers
// without a point ("250"), others with the decimals they need ("37.5", 1000/3 gives
// "333.33333333333"). From 1e15 up (in size) the 14-digit exponent form ("1e+15"); tiny values
// below 1e-4 also take the exponent form. NaN and infinities give "0", as does -0.
std::string numberText(double value);

// The value shown with no decimals: the nearest whole number, one exactly halfway going to the
// even one (2.5 gives "2", 3.5 gives "4").
std::string wholeNumberText(double value);

}  // namespace eng
