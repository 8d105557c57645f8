#include "server/board_period.h"

namespace velmora::server {

namespace {

constexpr int64_t kDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t PeriodStart(Period period, int64_t atSeconds) {
  const int64_t day = FloorDiv(atSeconds, kDay);
  switch (period) {
    case Period::All: return 0;
    case Period::Day: return day * kDay;
    case Period::Week: {
      // 1970-01-01 was a Thursday: days since the Monday before it are day + 3.
      const int64_t monday = day - (((day + 3) % 7) + 7) % 7;
      return monday * kDay;
    }
  }
  return 0;
}

std::string BoardPartition(std::string_view board, Period period, int64_t atSeconds, bool pilot) {
  std::string key(board);
  key += '/';
  key += PeriodName(period);
  key += '/';
  key += std::to_string(PeriodStart(period, atSeconds));
  key += pilot ? "/pilot" : "/player";
  return key;
}

}  // namespace velmora::server
