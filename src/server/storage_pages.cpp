/*
 * Feeds the page library from the service's storage. The renderer passes a path to RoutePage,
 * which asks the page source for board entries or a player, and the source turns these into
 * storage queries dated by the clock.
 */
#include "server/storage_pages.h"

#include <memory>
#include <string>

#include "server/page/page_routes.h"

namespace velmora::server {

namespace {

page::BoardEntry ToPage(const BoardEntry& e) {
  // Filled by position, so the order must match the fields of page::BoardEntry.
  return {e.rank, e.playerId, e.name, e.scoreTenths, e.runId, e.offline, e.at};
}

class StoragePageSource final : public page::BoardPageSource {
 public:
  StoragePageSource(Storage& storage, Clock& clock) : storage_(storage), clock_(clock) {}

  std::vector<page::BoardEntry> topEntries(page::Board board, page::Period period, bool pilot, int limit) override {
    BoardQuery query;
    query.board = std::string(page::BoardName(board));
    query.period = period;
    query.nowSeconds = clock_.nowSeconds();
    query.pilot = pilot;
    query.limit = limit;
    std::vector<page::BoardEntry> entries;
    for (const BoardEntry& e : storage_.board(query).entries) entries.push_back(ToPage(e));
    return entries;
  }

  std::optional<page::PlayerView> player(int64_t id) override {
    const std::optional<PlayerRow> row = storage_.playerById(id);
    if (!row) return std::nullopt;
    page::PlayerView view;
    view.id = row->id;
    view.name = row->name;
    // The player's own entry of each board and period carries its rank there.
    const int64_t now = clock_.nowSeconds();
    for (page::Board board : page::kBoards) {
      for (page::Period period : page::kPeriods) {
        BoardQuery query;
        query.board = std::string(page::BoardName(board));
        query.period = period;
        query.nowSeconds = now;
        // Only the player's own entry is used, so the top list is kept to one row. `pilot` stays
        // false, which leaves pilot runs out.
        query.limit = 1;
        query.playerId = id;
        const std::optional<BoardEntry> own = storage_.board(query).player;
        // Boards without an entry are skipped, so `bests` may be empty for a known player.
        if (!own) continue;
        view.bests.push_back({board, period, own->rank, own->scoreTenths, own->runId, own->offline, own->at});
      }
    }
    return view;
  }

 private:
  Storage& storage_;
  Clock& clock_;
};

}  // namespace

PageRenderer StoragePages(Storage& storage, Clock& clock) {
  // Shared by all copies of the returned function, which keep the source alive.
  auto source = std::make_shared<StoragePageSource>(storage, clock);
  return [source](const std::string& path) {
    const page::PageResponse r = page::RoutePage(path, *source);
    return PageAnswer{r.status, r.contentType, r.body, r.headers};
  };
}

}  // namespace velmora::server
