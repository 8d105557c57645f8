#include "ui/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora {

namespace {

// The shortest fixed-point digits of |value| rounded half away from zero to `decimals`.
// Worked in fixed buffers: the HUD formats its score every frame.
std::string RoundedDigits(float value, int decimals) {
  char text[64];
  const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed).ptr;
  const char* point = std::find(static_cast<const char*>(text), end, '.');
  const char* fraction = point == end ? end : point + 1;
  const auto fractionLength = static_cast<size_t>(end - fraction);
  const auto places = static_cast<size_t>(std::max(decimals, 0));
  auto fractionDigit = [&](size_t i) { return i < fractionLength ? fraction[i] : '0'; };
  // Digits kept, after a free place for a carry out of the first; then one more decides the
  // rounding (the shortest form has no hidden tail).
  char kept[sizeof text + 8];
  size_t first = 1, n = 1;
  for (const char* c = text; c != point; ++c) kept[n++] = *c;
  for (size_t i = 0; i < places; ++i) kept[n++] = fractionDigit(i);
  if (fractionDigit(places) >= '5') {
    size_t i = n;
    while (i > first && kept[i - 1] == '9') kept[--i] = '0';
    if (i == first) kept[first = 0] = '1';
    else ++kept[i - 1];
  }
  std::string out(kept + first, kept + n - places);
  if (places > 0) {
    out.push_back('.');
    out.append(kept + n - places, kept + n);
  }
  return out;
}

bool Special(float value, std::string& out) {
  if (std::isnan(value)) out = "NaN";
  else if (std::isinf(value)) out = value > 0 ? "Infinity" : "-Infinity";
  else return false;
  return true;
}

std::string Signed(float value, std::string digits) {
  bool zero = digits.find_first_not_of("0.") == std::string::npos;
  return value < 0 && !zero ? "-" + digits : digits;
}

}  // namespace

std::string FormatOneDecimal(float value) {
  std::string special;
  if (Special(value, special)) return special;
  return Signed(value, RoundedDigits(value, 1));
}

std::string FormatWhole(float value) {
  std::string special;
  if (Special(value, special)) return special;
  return Signed(value, RoundedDigits(value, 0));
}

std::string FormatWholeOrBlank(float value) {
  std::string whole = FormatWhole(value);
  return whole == "0" ? std::string() : whole;
}

}  // namespace velmora
