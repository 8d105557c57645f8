#pragma once
// The public board pages as complete HTML5 documents, from the views of board_view.h:
//
//   std::string html = RenderBoardPage(view);   // /boards/normal/week
//
// Pure functions: no storage, no clock. Every text that came from outside is escaped; names
// are isolated for right-to-left scripts; scores are points with one decimal.

#include <string>

#include "server/page/board_view.h"

namespace velmora::page {

// Links:
std::string BoardPath(Board board, Period period, bool pilot = false);  // "/boards/normal/week"
std::string PlayerPath(int64_t playerId);                                // "/players/7"
std::string RecordingPath(int64_t runId);                                // "/v1/runs/12/recording"

// "/": each difficulty's all-time leaders and links to its three boards.
std::string RenderIndexPage(const IndexView& view);
// "/boards/{board}/{period}": the ranked entries, each with its recording to download.
std::string RenderBoardPage(const BoardView& view);
// "/players/{id}": the player's best run on each board and period.
std::string RenderPlayerPage(const PlayerView& view);
// Any other address.
std::string RenderNotFoundPage();
// The storage could not answer.
std::string RenderUnavailablePage();

}  // namespace velmora::page
