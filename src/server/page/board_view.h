#pragma once
// What the public board pages show, as plain data the server fills from its storage. The pages
// are rendered from these alone (board_pages.h), so they can be tested without a server.
//
// Boards and periods keep the names of the HTTP API ("normal", "week"); scores are in tenths of
// a point (57.2 is 572); times are UNIX seconds, UTC.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::page {

enum class Board { Easy, Normal, Hard };
enum class Period { All, Week, Day };

inline constexpr Board kBoards[] = {Board::Easy, Board::Normal, Board::Hard};
inline constexpr Period kPeriods[] = {Period::All, Period::Week, Period::Day};

// "easy", "normal", "hard": the name in paths and in the API.
std::string_view BoardName(Board board);
// "Easy", "Normal", "Hard": the game's own names of its difficulties.
std::string_view BoardTitle(Board board);
// "all", "week", "day".
std::string_view PeriodName(Period period);
// "All time", "This week", "Today".
std::string_view PeriodTitle(Period period);
// Exact, lower case; nullopt for anything else.
std::optional<Board> ParseBoard(std::string_view name);
std::optional<Period> ParsePeriod(std::string_view name);

// One accepted run on a board: the player's best on that board and period.
struct BoardEntry {
  int64_t rank = 0;          // 1 for the best
  int64_t playerId = 0;      // their page is /players/{playerId}
  std::string name;          // the display name, as stored (any UTF-8; escaped when drawn)
  int64_t scoreTenths = 0;   // 572 for 57.2
  int64_t runId = 0;         // its recording is /v1/runs/{runId}/recording
  bool offline = false;      // played without a ticket: listed on the all-time board only
  int64_t at = 0;            // when it was accepted, UNIX seconds; 0 when unknown
};

struct BoardView {
  Board board = Board::Normal;
  Period period = Period::All;
  bool pilot = false;               // the autoplay pilot's board, kept apart from the players'
  std::vector<BoardEntry> entries;  // best first, as ranked by the server
};

// A player's best run on one board and period, with its rank there.
struct PlayerBest {
  Board board = Board::Normal;
  Period period = Period::All;
  int64_t rank = 0;
  int64_t scoreTenths = 0;
  int64_t runId = 0;
  bool offline = false;
  int64_t at = 0;
};

struct PlayerView {
  int64_t id = 0;
  std::string name;
  std::vector<PlayerBest> bests;  // the players' boards only (no pilot runs); any order, drawn by board, then period
};

// The front page: each difficulty's all-time leaders, as many as the server hands in.
struct IndexView {
  struct Leaders {
    Board board = Board::Normal;
    std::vector<BoardEntry> entries;
  };
  std::vector<Leaders> boards;  // a difficulty missing here is drawn with no entries
};

}  // namespace velmora::page
