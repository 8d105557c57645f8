// The addresses of the board pages against a storage stand-in that records what it was asked.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_boards.h"
#include "server/page/page_routes.h"

using namespace velmora::page;

namespace {

// Keeps a record of the calls it gets, so a test can check what was asked as well as what was
// shown. When `failing` is set, both methods throw before recording anything.
class FakeSource final : public BoardPageSource {
 public:
  struct Query {
    Board board;
    Period period;
    bool pilot;
    int limit;
    // Compares all four fields, and lets EXPECT_EQ compare whole vectors of queries, order
    // included.
    bool operator==(const Query&) const = default;
  };
  std::vector<Query> queries;
  std::vector<int64_t> players;
  bool failing = false;

  std::vector<BoardEntry> topEntries(Board board, Period period, bool pilot, int limit) override {
    if (failing) throw std::runtime_error("database is locked");
    queries.push_back({board, period, pilot, limit});
    std::vector<BoardEntry> entries = velmora::test::SampleBoard().entries;
    // Honours the limit as a storage would. The min keeps resize from growing the list, which
    // would pad it with blank entries. The same sample comes back for any board and period.
    entries.resize(std::min<size_t>(entries.size(), static_cast<size_t>(limit)));
    return entries;
  }
  std::optional<PlayerView> player(int64_t id) override {
    if (failing) throw std::runtime_error("database is locked");
    players.push_back(id);
    // One player exists. Another id is recorded first and then answered with nothing, which
    // separates "asked and not found" from "never asked".
    if (id != 101) return std::nullopt;
    return velmora::test::SamplePlayer();
  }
};

// Gives failure messages a readable form, such as "hard/week x100 ", since a Query has no printer
// of its own.
std::string describe(const std::vector<FakeSource::Query>& queries) {
  std::string out;
  for (const auto& q : queries)
    out += std::string(BoardName(q.board)) + "/" + std::string(PeriodName(q.period)) + (q.pilot ? "/pilot" : "") +
           " x" + std::to_string(q.limit) + " ";
  return out;
}

TEST(PageRoutes, EachAddressAsksForWhatItShows) {
  using Q = FakeSource::Query;
  struct Case {
    const char* path;
    int status;
    // The exact calls expected, in order. The index asks for three leaders per difficulty, a board
    // page for 100 entries, whatever limit or period the query string names. A 404 with both lists
    // empty means the address was refused before any lookup; /players/102 is well formed, so its
    // 404 comes from the storage.
    std::vector<Q> queries;
    std::vector<int64_t> players;
  } cases[] = {
      {"/", 200, {{Board::Easy, Period::All, false, 3}, {Board::Normal, Period::All, false, 3}, {Board::Hard, Period::All, false, 3}}, {}},
      {"/boards/hard/week", 200, {{Board::Hard, Period::Week, false, 100}}, {}},
      {"/boards/hard/week/", 200, {{Board::Hard, Period::Week, false, 100}}, {}},
      {"/boards/easy/day", 200, {{Board::Easy, Period::Day, false, 100}}, {}},
      {"/boards/easy", 200, {{Board::Easy, Period::All, false, 100}}, {}},
      {"/boards/normal/day/pilot", 200, {{Board::Normal, Period::Day, true, 100}}, {}},
      {"/boards/normal/all?limit=5&period=day", 200, {{Board::Normal, Period::All, false, 100}}, {}},
      {"/players/101", 200, {}, {101}},
      {"/players/101/", 200, {}, {101}},
      {"/players/102", 404, {}, {102}},  // no such player
      {"/players/9223372036854775807", 404, {}, {9223372036854775807}},
      // Nothing below reaches the storage.
      {"/boards", 404, {}, {}},
      {"/boards/", 404, {}, {}},
      {"/boards/Normal/all", 404, {}, {}},
      {"/boards/normal/month", 404, {}, {}},
      {"/boards/normal/all/extra", 404, {}, {}},
      {"/boards/normal/all/pilot/x", 404, {}, {}},
      {"/boards//all", 404, {}, {}},
      {"/boards/normal/all//", 404, {}, {}},
      {"//", 404, {}, {}},
      {"/players", 404, {}, {}},
      {"/players/", 404, {}, {}},
      {"/players/007", 404, {}, {}},
      {"/players/0", 404, {}, {}},
      {"/players/-1", 404, {}, {}},
      {"/players/+7", 404, {}, {}},
      {"/players/7x", 404, {}, {}},
      {"/players/%37", 404, {}, {}},
      {"/players/9999999999999999999", 404, {}, {}},  // more than a 64-bit id holds
      {"/players/7/../../boards/easy/all", 404, {}, {}},
      {"/index.html", 404, {}, {}},
      {"boards/easy/all", 404, {}, {}},
  };
  for (const Case& c : cases) {
    // A fresh source for each address, so the records hold the calls of that one request.
    FakeSource source;
    const PageResponse r = RoutePage(c.path, source);
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.contentType, "text/html; charset=utf-8") << c.path;
    // rfind with position 0 can match only at the start, so this is a prefix check that doesn't
    // scan the body.
    EXPECT_EQ(r.body.rfind("<!DOCTYPE html>", 0), 0u) << c.path << ": a whole page, 404s too";
    EXPECT_EQ(source.queries, c.queries) << c.path << " asked " << describe(source.queries);
    EXPECT_EQ(source.players, c.players) << c.path;
    if (c.status == 404) {
      EXPECT_NE(r.body.find("Not found"), std::string::npos) << c.path;
    }
  }
}

TEST(PageRoutes, APageShowsWhatTheStorageHandedIn) {
  FakeSource source;
  const std::string board = RoutePage("/boards/normal/week", source).body;
  EXPECT_NE(board.find("<bdi>Ada</bdi>"), std::string::npos);
  EXPECT_NE(board.find("/v1/runs/5007/recording"), std::string::npos);
  // The source may be shared here because its records aren't looked at. It returns the same sample
  // for all three boards, cut to the three entries the index asks for, so the seventh can't
  // appear.
  const std::string index = RoutePage("/", source).body;
  EXPECT_NE(index.find(">186.3<"), std::string::npos);
  EXPECT_EQ(index.find("<bdi>Ada</bdi>"), std::string::npos) << "the index shows three leaders, Ada is seventh";
  EXPECT_NE(RoutePage("/players/101", source).body.find("/v1/runs/7004/recording"), std::string::npos);
}

TEST(PageRoutes, AStorageFailureIsAnErrorPageNotAnEmptyBoard) {
  FakeSource source;
  source.failing = true;
  // One address for each kind of page. Together they go through both methods of the source, and an
  // exception that got out of RoutePage would fail the test as well.
  for (const char* path : {"/", "/boards/easy/all", "/players/101"}) {
    const PageResponse r = RoutePage(path, source);
    EXPECT_EQ(r.status, 503) << path;
    EXPECT_EQ(r.body.find("No runs"), std::string::npos) << path;
    EXPECT_NE(r.body.find("Boards unavailable"), std::string::npos) << path;
  }
}

TEST(PageRoutes, EveryAnswerForbidsScriptsAndOutsideContent) {
  // Two sources give three kinds of answer: a page, a 404 for an unknown address and a 503 from
  // the failing storage. Error pages must carry the headers too.
  FakeSource ok, failing;
  failing.failing = true;
  for (const PageResponse& r : {RoutePage("/", ok), RoutePage("/nothing", ok), RoutePage("/", failing)}) {
    // Reset for each response, so a missing header leaves its flag false. The policy may hold
    // further directives around the one looked for, while nosniff has to be the whole value.
    bool csp = false, nosniff = false;
    for (const auto& [name, value] : r.headers) {
      if (name == "Content-Security-Policy") csp = value.find("default-src 'none'") != std::string::npos;
      if (name == "X-Content-Type-Options") nosniff = value == "nosniff";
    }
    EXPECT_TRUE(csp && nosniff) << r.status;
  }
}

}  // namespace
