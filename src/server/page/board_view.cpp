/*
 * Maps boards and periods to their path names and titles, and path names back to values.
 */
#include "server/page/board_view.h"

namespace velmora::page {

std::string_view BoardName(Board board) {
  switch (board) {
    case Board::Easy: return "easy";
    case Board::Normal: return "normal";
    case Board::Hard: return "hard";
  }
  // Reached only by a value outside the enum, which is then treated as normal.
  return "normal";
}

std::string_view BoardTitle(Board board) {
  switch (board) {
    case Board::Easy: return "Easy";
    case Board::Normal: return "Normal";
    case Board::Hard: return "Hard";
  }
  return "Normal";
}

std::string_view PeriodName(Period period) {
  switch (period) {
    case Period::All: return "all";
    case Period::Week: return "week";
    case Period::Day: return "day";
  }
  return "all";
}

std::string_view PeriodTitle(Period period) {
  switch (period) {
    case Period::All: return "All time";
    case Period::Week: return "This week";
    case Period::Day: return "Today";
  }
  return "All time";
}

std::optional<Board> ParseBoard(std::string_view name) {
  // Comparing with BoardName() keeps reading and writing in step: "hard" is found, while "Hard"
  // and an empty name give nothing.
  for (Board b : kBoards)
    if (BoardName(b) == name) return b;
  return std::nullopt;
}

std::optional<Period> ParsePeriod(std::string_view name) {
  for (Period p : kPeriods)
    if (PeriodName(p) == name) return p;
  return std::nullopt;
}

}  // namespace velmora::page
