#pragma once
// The number formats the screens print. Each rounds half away from zero on the number's
// shortest decimal form (the digits that read back as the same float), so 57.25 shows as
// "57.3" and 0.35f, stored as 0.3499999940..., as "0.4" — as a player reading the digits expects.

#include <string>

namespace velmora {

// "0.0": exactly one digit after the point (57.26 → "57.3", 1 → "1.0").
std::string FormatOneDecimal(float value);
// "0": a whole number (4.5 → "5", 0 → "0").
std::string FormatWhole(float value);
// "###": the nearest whole number, and no digits at all when that is zero (0.4 → "").
std::string FormatWholeOrBlank(float value);

}  // namespace velmora
