#pragma once
// The addresses of the public board pages and what answers them, for the server to call with
// each GET that is not under /v1/:
//
//   PageResponse r = RoutePage(request.path, storageSource);
//   reply(r.status, r.contentType, r.body, r.headers);
//
//   /                          the index
//   /boards/{board}            the same as /boards/{board}/all
//   /boards/{board}/{period}   top 100 (board easy|normal|hard, period all|week|day)
//   /boards/{board}/{period}/pilot   the same for the autoplay pilot's runs
//   /players/{id}              a player's best runs
//
// A trailing slash is allowed; a query string is ignored; anything else is a 404 page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/page/board_view.h"

namespace velmora::page {

inline constexpr int kBoardPageEntries = 100;
inline constexpr int kIndexLeaders = 3;

// What the pages read; the server implements it over its storage. A call may throw when the
// storage fails: the page then answers 503.
class BoardPageSource {
 public:
  virtual ~BoardPageSource() = default;
  // Up to `limit` entries of one board and period, best first, ranked; one per player.
  virtual std::vector<BoardEntry> topEntries(Board board, Period period, bool pilot, int limit) = 0;
  // The player and their best accepted runs, or nullopt when no player has this id.
  virtual std::optional<PlayerView> player(int64_t id) = 0;
};

struct PageResponse {
  int status = 200;
  std::string contentType = "text/html; charset=utf-8";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // for every answer, 404s too
};

PageResponse RoutePage(std::string_view path, BoardPageSource& source);

// The headers every page is served with: nothing in it may run, load or be framed.
std::vector<std::pair<std::string, std::string>> PageHeaders();

}  // namespace velmora::page
