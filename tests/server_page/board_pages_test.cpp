// The board pages as documents: what a stored name can do to them, and what a reader finds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sample_boards.h"
#include "server/page/board_pages.h"
#include "server/page/html_text.h"

using namespace velmora::page;
using velmora::test::HostileNames;
using velmora::test::SampleBoard;
using velmora::test::SampleIndex;
using velmora::test::SamplePlayer;

namespace {

// The search resumes one character after each hit, so overlapping matches count as well: "aa" is
// found twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Where `what` first stands, failing the test when it is missing.
size_t where(const std::string& html, const std::string& what) {
  // EXPECT_NE does not stop the test, so a missing text still returns npos. That is the largest
  // size_t and sorts after any real position: an order check that ends with it can still hold, but
  // the test has failed by then.
  const size_t at = html.find(what);
  EXPECT_NE(at, std::string::npos) << "missing: " << what;
  return at;
}

// Renders the three kinds of page from fixtures full of markup-like names, then checks both sides:
// no raw markup arrives, and the escaped form is present. The second check matters because a page
// that simply dropped the names would pass the first.
TEST(BoardPages, EveryNameIsTextOnEveryPage) {
  struct Page {
    const char* what;
    std::string html;
    // The loop takes this many names from the front of HostileNames(), so a fixture has to use
    // them in list order without gaps: the index shows the first five, the player page the first
    // one.
    size_t names;  // how many of the hostile names it shows
  } pages[] = {
      {"the board", RenderBoardPage(SampleBoard()), HostileNames().size()},
      {"the index", RenderIndexPage(SampleIndex()), 5},
      {"the player", RenderPlayerPage(SamplePlayer()), 1},
  };
  for (const Page& p : pages) {
    // The only elements are the page's own: no script, image or handler came in with a name.
    EXPECT_EQ(count(p.html, "<script"), 0u) << p.what;
    EXPECT_EQ(count(p.html, "<img"), 0u) << p.what;
    // The word may appear as harmless text. Equal counts mean that wherever it stands, it is
    // followed by the escaped bracket "&gt;"; one raw "onerror=alert(1)>" would raise the left
    // count alone.
    EXPECT_EQ(count(p.html, "onerror"), count(p.html, "onerror=alert(1)&gt;")) << p.what;
    for (size_t i = 0; i < p.names; ++i) {
      const std::string& name = HostileNames()[i].name;
      // The expected text is built with Escape itself, so this proves where the name stands and
      // that it is wrapped in <bdi>. What Escape turns each character into is pinned by the
      // PageText tests.
      EXPECT_NE(p.html.find("<bdi>" + Escape(name) + "</bdi>"), std::string::npos)
          << p.what << " shows " << HostileNames()[i].what << " escaped and isolated";
    }
  }
}

TEST(BoardPages, TheTitleOfAPlayerPageIsEscapedToo) {
  const std::string html = RenderPlayerPage(SamplePlayer());
  // The title is spelled out by hand, not built with Escape, so it also pins the exact entities
  // and the page's own ending after the name.
  EXPECT_NE(html.find("<title>&lt;script&gt;alert(&quot;gotcha&quot;)&lt;/script&gt; \u2014 Velmora boards</title>"),
            std::string::npos);
}

TEST(BoardPages, ABoardListsItsEntriesInRankOrderWithScoresAndRecordings) {
  const BoardView view = SampleBoard();
  const std::string html = RenderBoardPage(view);
  // Zero works as the start because a row can't stand at the very beginning of a document. From
  // then on each rank cell must lie behind the previous one.
  size_t last = 0;
  for (const BoardEntry& e : view.entries) {
    // Each lookup finds the first match in the whole page, so ranks, player ids, scores and run
    // ids must differ between the sample entries. With two equal scores, the second row would find
    // the first row's cell and fail the order check.
    const size_t row = where(html, "<td class=\"rank\">" + std::to_string(e.rank) + "</td>");
    EXPECT_GT(row, last) << "rank " << e.rank << " after the one above it";
    const size_t link = where(html, "href=\"/players/" + std::to_string(e.playerId) + "\"");
    const size_t score = where(html, "<td class=\"score\">" + FormatTenths(e.scoreTenths) + "</td>");
    const size_t recording = where(html, "href=\"/v1/runs/" + std::to_string(e.runId) + "/recording\"");
    EXPECT_TRUE(row < link && link < score && score < recording) << "rank " << e.rank << ": one row in reading order";
    last = row;
  }
  // A literal beside the loop above, which formats its expectation with FormatTenths and would
  // follow a change there: 2000 - 137 = 1863 tenths, shown as 186.3.
  EXPECT_NE(html.find("<td class=\"score\">186.3</td>"), std::string::npos) << "2000 - 137 tenths";
  EXPECT_NE(html.find("datetime=\"2027-01-02T09:34:11Z\">2027-01-02</time>"), std::string::npos);
}

TEST(BoardPages, OfflineRunsAreMarkedAndExplained) {
  BoardView view = SampleBoard();
  std::string html = RenderBoardPage(view);
  // One tag on the third row and one in the note under the table.
  EXPECT_EQ(count(html, "<span class=\"tag\">offline</span>"), 2u);
  // The rank cells of rows three and four bracket the third row. `where` returns the first tag, so
  // finding it between them puts it in that row.
  const size_t third = where(html, "<td class=\"rank\">3</td>");
  const size_t fourth = where(html, "<td class=\"rank\">4</td>");
  const size_t tag = where(html, "<span class=\"tag\">offline</span>");
  EXPECT_TRUE(third < tag && tag < fourth);

  // With no offline run left, the bare word must be gone, not just the tag, so the explaining note
  // has to disappear too.
  for (BoardEntry& e : view.entries) e.offline = false;
  html = RenderBoardPage(view);
  EXPECT_EQ(count(html, "offline"), 0u);
}

TEST(BoardPages, TheTabsMarkTheBoardShownAndLinkTheOthers) {
  struct Case {
    Board board;
    Period period;
    bool pilot;
    const char* current[2];
    // Two other difficulties, two other periods and the pilot switch. Each link changes one choice
    // and keeps the rest: from hard/week, Easy leads to easy/week. The quotes are part of the
    // search, so "/boards/hard/all" can't be satisfied by a longer path ending in /pilot.
    const char* others[5];
    const char* heading;
  } cases[] = {
      {Board::Hard, Period::Week, false,
       {"<strong class=\"hard current\">Hard</strong>", "<strong class=\"current\">This week</strong>"},
       {"\"/boards/easy/week\"", "\"/boards/normal/week\"", "\"/boards/hard/all\"", "\"/boards/hard/day\"", "\"/boards/hard/week/pilot\""},
       "<h1>Hard <span class=\"sub\">This week</span></h1>"},
      {Board::Easy, Period::Day, true,
       {"<strong class=\"easy current\">Easy</strong>", "<strong class=\"current\">Today</strong>"},
       {"\"/boards/normal/day/pilot\"", "\"/boards/hard/day/pilot\"", "\"/boards/easy/all/pilot\"", "\"/boards/easy/week/pilot\"", "\"/boards/easy/day\""},
       "<h1>Easy <span class=\"sub\">Today &middot; the pilot&#39;s runs</span></h1>"},
  };
  for (const Case& c : cases) {
    // The view has no entries, so one rendering serves for the tabs and for the empty board's
    // message.
    const std::string html = RenderBoardPage({c.board, c.period, c.pilot, {}});
    EXPECT_EQ(count(html, "<strong"), 2u) << c.heading;
    for (const char* current : c.current) EXPECT_NE(html.find(current), std::string::npos) << current;
    for (const char* other : c.others) EXPECT_NE(html.find(other), std::string::npos) << c.heading << ": " << other;
    // The board shown links nowhere: not to itself.
    EXPECT_EQ(html.find("href=\"" + BoardPath(c.board, c.period, c.pilot) + "\""), std::string::npos) << c.heading;
    EXPECT_NE(html.find(c.heading), std::string::npos);
    EXPECT_NE(html.find("No runs on this board yet."), std::string::npos) << "an empty board says so";
    EXPECT_EQ(html.find("<table"), std::string::npos);
  }
}

TEST(BoardPages, APlayerPageShowsEachBoardInTheGamesOrderThenByPeriod) {
  const std::string html = RenderPlayerPage(SamplePlayer());
  // Handed in as hard/day, easy/all, hard/all, normal/week.
  const size_t easy = where(html, "<h2>Easy</h2>");
  // A run's recording link stands for its row, since each run id belongs to one row. Hard's day
  // run (7003) is handed in before its all-time run (7002) and must still come after it.
  const size_t easyAll = where(html, "/v1/runs/7001/recording");
  const size_t normal = where(html, "<h2>Normal</h2>");
  const size_t normalWeek = where(html, "/v1/runs/7004/recording");
  const size_t hard = where(html, "<h2>Hard</h2>");
  const size_t hardAll = where(html, "/v1/runs/7002/recording");
  const size_t hardDay = where(html, "/v1/runs/7003/recording");
  EXPECT_TRUE(easy < easyAll && easyAll < normal && normal < normalWeek && normalWeek < hard && hard < hardAll &&
              hardAll < hardDay);
  EXPECT_NE(html.find("<td class=\"score\">120.4</td>"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"/boards/normal/week\">This week</a>"), std::string::npos);
  EXPECT_EQ(count(html, "<span class=\"tag\">offline</span>"), 1u);

  const std::string none = RenderPlayerPage({5, "Bo", {}});
  EXPECT_NE(none.find("No accepted runs yet."), std::string::npos);
  EXPECT_EQ(none.find("<section"), std::string::npos);
}

TEST(BoardPages, TheIndexLinksEveryBoardAndSaysWhichAreEmpty) {
  const std::string html = RenderIndexPage(SampleIndex());
  for (Board b : kBoards)
    for (Period p : kPeriods) EXPECT_NE(html.find("href=\"" + BoardPath(b, p) + "\""), std::string::npos) << BoardPath(b, p);
  const size_t easy = where(html, "<h2>Easy</h2>");
  const size_t normal = where(html, "<h2>Normal</h2>");
  const size_t hard = where(html, "<h2>Hard</h2>");
  EXPECT_TRUE(easy < normal && normal < hard) << "the game's order, whatever order the leaders came in";
  // The count comes first for a reason: if the text were missing, find would return npos, and the
  // position check below would pass.
  EXPECT_EQ(count(html, "No runs yet."), 1u);
  EXPECT_GT(html.find("No runs yet."), hard) << "Hard, which has no leaders";
}

TEST(BoardPages, ANamelessPlayerShowsTheirNumber) {
  BoardView view = SampleBoard();
  // Keeps the first entry alone, whose player id is 101. The fallback text is made from that id,
  // not from the rank.
  view.entries.resize(1);
  view.entries[0].name.clear();
  EXPECT_NE(RenderBoardPage(view).find("<bdi>Player 101</bdi>"), std::string::npos);
}

}  // namespace
