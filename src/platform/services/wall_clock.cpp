#include "platform/services/wall_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace platform {

int64_t SystemUnixSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string FormatUtcDate(int64_t unixSeconds) {
  constexpr int64_t kYear10000 = 253402300800;  // 10000-01-01T00:00:00Z
  if (unixSeconds < 0 || unixSeconds >= kYear10000) return "";
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm utc{};
  if (!gmtime_r(&t, &utc)) return "";
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
  return text;
}

}  // namespace platform
