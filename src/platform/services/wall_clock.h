#pragma once
// Wall-clock time for the platform services: Unix seconds (UTC). The services take a clock
// as a setting so tests can move time by hand instead of waiting.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Seconds since 1970-01-01T00:00:00Z.
using WallClock = std::function<int64_t()>;

int64_t SystemUnixSeconds();

// "2026-12-24" for a time in Unix seconds (UTC); empty for times before 1970 or past 9999.
std::string FormatUtcDate(int64_t unixSeconds);

}  // namespace platform
