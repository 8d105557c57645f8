#pragma once
// The boards: three difficulties, each with an all-time, a weekly (ISO week, from Monday
// 00:00 UTC) and a daily (UTC day) period, and a pilot's board beside each.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/page/board_view.h"

namespace velmora::server {

// The boards' and periods' names are the pages' (and the API's) own.
using Period = page::Period;
using page::ParsePeriod;
using page::PeriodName;
inline bool IsBoardName(std::string_view board) { return page::ParseBoard(board).has_value(); }  // "easy", "normal", "hard"
// The UNIX second the period holding `atSeconds` starts at (0 for All).
int64_t PeriodStart(Period period, int64_t atSeconds);
// The key of one board's period in storage: "normal/week/1767571200/player".
std::string BoardPartition(std::string_view board, Period period, int64_t atSeconds, bool pilot);

}  // namespace velmora::server
