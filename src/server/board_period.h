#pragma once
// The boards: three difficulties, each with an all-time, a weekly (ISO week, from Monday
// 00:00 UTC) and a daily (UTC day) period, and a pilot's board beside each.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::server {

enum class Period { All, Week, Day };

bool IsBoardName(std::string_view board);  // "easy", "normal", "hard"
std::optional<Period> ParsePeriod(std::string_view text);
std::string_view PeriodName(Period period);
// The UNIX second the period holding `atSeconds` starts at (0 for All).
int64_t PeriodStart(Period period, int64_t atSeconds);
// The key of one board's period in storage: "normal/week/1767571200/player".
std::string BoardPartition(std::string_view board, Period period, int64_t atSeconds, bool pilot);

}  // namespace velmora::server
