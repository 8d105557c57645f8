#include "ui/number_format.h"

#include <charconv>
#include <cmath>

namespace velmora {

namespace {

// The shortest fixed-point digits of |value| rounded half away from zero to `decimals`.
std::string RoundedDigits(float value, int decimals) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  size_t point = text.find('.');
  std::string whole = point == std::string::npos ? text : text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  fraction.resize(std::max<size_t>(fraction.size(), static_cast<size_t>(decimals) + 1), '0');
  // Digits kept, then one more decides the rounding (the shortest form has no hidden tail).
  std::string kept = whole + fraction.substr(0, static_cast<size_t>(decimals));
  if (fraction[static_cast<size_t>(decimals)] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
    if (i < 0) kept.insert(kept.begin(), '1');
    else ++kept[static_cast<size_t>(i)];
  }
  if (decimals > 0) kept.insert(kept.size() - static_cast<size_t>(decimals), ".");
  return kept;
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
