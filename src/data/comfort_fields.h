#pragma once
// The comfort settings, described once: each row is one preference key, the member it fills
// and, for a number, the range it keeps to. Loading, storing and clamping walk this table; the
// defaults are ComfortSettings' own initial values. A new setting is one member and one row.
//
// How a member is stored follows from its type: a bool as the int 0 or 1, a ColorVision as the
// lower-case words of ColorVisionName, an int as itself within [lo, hi].

#include <span>
#include <string_view>
#include <variant>

#include "data/comfort_settings.h"

namespace velmora {

struct ComfortField {
  using Member = std::variant<bool ComfortSettings::*, int ComfortSettings::*, ColorVision ComfortSettings::*>;

  std::string_view key;
  Member member;
  int lo = 0, hi = 1;  // ints only
};

// In the order the keys are read and written.
std::span<const ComfortField> ComfortFields();

}  // namespace velmora
