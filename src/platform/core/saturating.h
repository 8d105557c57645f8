#pragma once
// Integer arithmetic that stops at the type's limit instead of overflowing. For counters fed
// by stored values (a save or a preference edited to INT_MAX must not turn the next pickup
// into undefined behaviour, nor wrap a balance to a large negative one).
//
//   keys = platform::SaturatingAdd(keys, bundle);      // INT_MAX + 3 stays INT_MAX
//   cost = platform::SaturatingMul(cost, 2);           // INT_MAX * 2 stays INT_MAX

#include <concepts>
#include <limits>
#include <type_traits>

namespace platform {

template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
  T sum{};
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  if constexpr (std::is_signed_v<T>) {
    if (b < 0) return std::numeric_limits<T>::min();
  }
  return std::numeric_limits<T>::max();
}

template <std::integral T>
constexpr T SaturatingMul(T a, T b) {
  T product{};
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  if constexpr (std::is_signed_v<T>) {
    if ((a < 0) != (b < 0)) return std::numeric_limits<T>::min();
  }
  return std::numeric_limits<T>::max();
}

}  // namespace platform
