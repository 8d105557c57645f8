/*
 * Builds the fixed views that the page tests render. The list of names feeds the rest: the board
 * makes one entry from each name, the index slices the board's entries, and the player borrows the
 * first name. The values are constants, so repeated calls give equal views.
 */
#include "sample_boards.h"

namespace velmora::test {

using page::Board;
using page::BoardEntry;
using page::Period;

const std::vector<HostileName>& HostileNames() {
  static const std::vector<HostileName> names = {
      {"a script element", "<script>alert(\"gotcha\")</script>"},
      {"an attribute break-out", "\"><img src=x onerror=alert(1)>"},
      {"quotes and ampersands", "Tom & 'Jerry' &amp; \"Co\""},
      {"a right-to-left name", "\u05E9\u05DC\u05D5\u05DD \u0645\u0631\u062D\u0628\u0627"},
      {"a right-to-left override", "\u202Eevil 99.9"},
      {"emoji", "\U0001F680 Rocket \U0001F469\u200D\U0001F680"},
      {"a plain name", "Ada"},
  };
  return names;
}

page::BoardView SampleBoard() {
  page::BoardView view;
  view.board = Board::Normal;
  view.period = Period::All;
  int64_t rank = 1;
  for (const HostileName& n : HostileNames()) {
    BoardEntry e;
    e.rank = rank;
    e.playerId = 100 + rank;
    e.name = n.name;
    // Each rank costs 137 tenths: the seventh name still gets 2000 - 959 = 1041, but a fifteenth
    // would fall below zero.
    e.scoreTenths = 2000 - 137 * rank;  // 186.3, 172.6, ...
    e.runId = 5000 + rank;
    e.offline = rank == 3;
    e.at = 1798968851 - 86400 * rank;
    view.entries.push_back(e);
    ++rank;
  }
  return view;
}

page::PlayerView SamplePlayer() {
  page::PlayerView view;
  view.id = 101;
  view.name = HostileNames()[0].name;
  view.bests = {
      {Board::Hard, Period::Day, 4, 315, 7003, false, 1798968851},
      {Board::Easy, Period::All, 12, 1204, 7001, true, 1798000000},
      {Board::Hard, Period::All, 9, 415, 7002, false, 1798500000},
      {Board::Normal, Period::Week, 1, 572, 7004, false, 1798900000},
  };
  return view;
}

page::IndexView SampleIndex() {
  page::IndexView view;
  const page::BoardView board = SampleBoard();
  // Entries 0 to 2 go to Normal and 3 to 4 to Easy, keeping their ranks, so Easy starts at rank 4.
  // The list of names must hold at least five.
  view.boards.push_back({Board::Normal, {board.entries.begin(), board.entries.begin() + 3}});
  view.boards.push_back({Board::Easy, {board.entries.begin() + 3, board.entries.begin() + 5}});
  return view;
}

}  // namespace velmora::test
