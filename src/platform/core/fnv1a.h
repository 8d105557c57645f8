#pragma once
// FNV-1a, 64 bits: a small stable hash for content keys and change detection (not for
// anything an attacker chooses to collide).

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct Fnv1a {
  static constexpr uint64_t kOffset = 14695981039346656037ull;
  static constexpr uint64_t kPrime = 1099511628211ull;

  uint64_t value = kOffset;

  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) value = (value ^ p[i]) * kPrime;
  }
  void bytes(std::string_view s) { bytes(s.data(), s.size()); }
};

}  // namespace platform
