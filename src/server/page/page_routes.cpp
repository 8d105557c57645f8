/*
 * Turns the path of a request into a finished HTML page. RoutePage cuts off the query and hands
 * the rest to route, which splits it into segments, checks them, reads what it needs from the
 * source and renders it. A path that fits no address ends in the 404 page, and an exception on the
 * way, from the source or from rendering, becomes the 503 page. The helper page() gives each
 * answer the same headers.
 */
#include "server/page/page_routes.h"

#include <charconv>

#include "server/page/board_pages.h"

namespace velmora::page {

namespace {

// "/boards/normal/all" -> boards, normal, all; empty segments are kept, so "//" matches nothing.
std::vector<std::string_view> segments(std::string_view path) {
  // The path must start with '/', as the first character is dropped unseen; route checks this
  // first. The parts are views into the caller's path and must not outlive it.
  std::vector<std::string_view> parts;
  path.remove_prefix(1);
  for (;;) {
    const size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) return parts;
    path.remove_prefix(slash + 1);
  }
}

// A player id as the API writes it: decimal digits only, no sign, no leading zero, above 0.
std::optional<int64_t> parseId(std::string_view text) {
  // An int64_t has at most 19 digits; 9999999999999999999 passes this length test but overflows,
  // which from_chars reports below.
  if (text.empty() || text.size() > 19 || text[0] == '0') return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

PageResponse page(int status, std::string body) {
  PageResponse r;
  r.status = status;
  r.body = std::move(body);
  r.headers = PageHeaders();
  return r;
}

PageResponse route(std::string_view path, BoardPageSource& source) {
  if (path.empty() || path == "/") {
    IndexView index;
    for (Board board : kBoards)
      index.boards.push_back({board, source.topEntries(board, Period::All, false, kIndexLeaders)});
    return page(200, RenderIndexPage(index));
  }
  const auto notFound = [] { return page(404, RenderNotFoundPage()); };
  if (path.front() != '/') return notFound();
  // Just one slash goes: "/players/7/" finds player 7, while "/players/7//" keeps an empty third
  // part and is a 404.
  if (path.back() == '/') path.remove_suffix(1);
  const std::vector<std::string_view> parts = segments(path);

  if (parts[0] == "boards" && parts.size() >= 2 && parts.size() <= 4) {
    const std::optional<Board> board = ParseBoard(parts[1]);
    const std::optional<Period> period = parts.size() >= 3 ? ParsePeriod(parts[2]) : Period::All;
    const bool pilot = parts.size() == 4;
    if (!board || !period || (pilot && parts[3] != "pilot")) return notFound();
    BoardView view{*board, *period, pilot, source.topEntries(*board, *period, pilot, kBoardPageEntries)};
    return page(200, RenderBoardPage(view));
  }
  if (parts[0] == "players" && parts.size() == 2) {
    const std::optional<int64_t> id = parseId(parts[1]);
    if (!id) return notFound();
    std::optional<PlayerView> player = source.player(*id);
    if (!player) return notFound();
    return page(200, RenderPlayerPage(*player));
  }
  return notFound();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> PageHeaders() {
  return {{"Content-Security-Policy",
           "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"}};
}

PageResponse RoutePage(std::string_view path, BoardPageSource& source) {
  path = path.substr(0, path.find_first_of("?#"));
  try {
    return route(path, source);
  } catch (...) {
    return page(503, RenderUnavailablePage());
  }
}

}  // namespace velmora::page
