#pragma once
// Boards, a player and an index whose names try everything a stored name could do to a page:
// open markup, break out of an attribute, turn the line right to left, or carry emoji.

#include <string>
#include <vector>

#include "server/page/board_view.h"

namespace velmora::test {

struct HostileName {
  const char* what;
  std::string name;
};

// One name of each kind, best first on the sample board in this order.
const std::vector<HostileName>& HostileNames();

// Normal, all time: one entry per hostile name, ranks 1.., scores falling, the third offline.
page::BoardView SampleBoard();
// The first hostile name's player, with bests on every board, handed in out of order.
page::PlayerView SamplePlayer();
// Each difficulty's leaders; Hard has none.
page::IndexView SampleIndex();

}  // namespace velmora::test
