/*
 * Builds the main part of each public page as a string and hands it to RenderDocument(), which
 * puts the shared head, header and footer around it. The helpers in the unnamed namespace append
 * to the string under construction, so the order of calls is the order on the page. Names go
 * through AppendEscaped(); numbers, paths and the fixed titles are written as they are. Ranks and
 * entry order are taken from the view, and links come from the same path functions the header
 * offers.
 */
#include "server/page/board_pages.h"

#include <algorithm>

#include "server/page/html_text.h"
#include "server/page/page_document.h"

namespace velmora::page {

namespace {

// A name as it stands in a page: escaped, inside <bdi> so a right-to-left name does not
// reorder the rank and score around it. A player with no name shows their number.
void appendName(std::string& out, std::string_view name, int64_t playerId) {
  out += "<bdi>";
  if (name.empty()) {
    out += "Player " + std::to_string(playerId);
  } else {
    AppendEscaped(out, name);
  }
  out += "</bdi>";
}

// A time of 0 or less counts as unknown and leaves no element, so 0 is not shown as 1970-01-01.
// The attribute carries the full instant, the visible text only the day.
void appendWhen(std::string& out, int64_t at) {
  if (at <= 0) return;
  out += "<time class=\"when\" datetime=\"" + FormatInstant(at) + "\">" + FormatDate(at) + "</time>";
}

void appendOffline(std::string& out, bool offline) {
  if (offline) out += "<span class=\"tag\">offline</span>";
}

// Run 12 is offered under the file name velmora-run-12.vmrun. The id is a number, so neither
// attribute needs escaping.
void appendRecording(std::string& out, int64_t runId) {
  const std::string id = std::to_string(runId);
  out += "<a href=\"" + RecordingPath(runId) + "\" download=\"velmora-run-" + id +
         ".vmrun\" title=\"Download the recording of run " + id + "\">Recording</a>";
}

// The tabs of one choice. The one shown is no link (it would lead to itself) but marked text.
struct Tab {
  // Written into the attribute unescaped by appendTabs(), so it must be a path such as BoardPath()
  // makes, without quotes or ampersands.
  std::string href;
  // Not owned: the text must outlive the tab. The titles used here are string literals.
  std::string_view label;
  bool current;
  std::string_view cssClass;
};

void appendTabs(std::string& out, std::string_view label, const std::vector<Tab>& tabs) {
  out += "<nav class=\"tabs\" aria-label=\"";
  AppendEscaped(out, label);
  out += "\">";
  for (const Tab& t : tabs) {
    std::string classes(t.cssClass);
    // Keeps the tab's own class beside the mark: "hard" becomes "hard current", while a tab
    // without a class gets just "current".
    if (t.current) classes += classes.empty() ? "current" : " current";
    out += t.current ? "<strong" : "<a href=\"" + t.href + "\"";
    if (!classes.empty()) out += " class=\"" + classes + "\"";
    out += ">";
    AppendEscaped(out, t.label);
    out += t.current ? "</strong>" : "</a>";
  }
  out += "</nav>\n";
}

void appendBoardTable(std::string& out, const std::vector<BoardEntry>& entries) {
  out += "<table class=\"board\">\n<thead><tr><th scope=\"col\" class=\"rank\">#</th><th scope=\"col\">Player</th>"
         "<th scope=\"col\" class=\"score\">Score</th><th scope=\"col\" class=\"run\">Run</th></tr></thead>\n<tbody>\n";
  for (const BoardEntry& e : entries) {
    // The lower bound keeps an entry whose rank was left at its default of 0 from being
    // highlighted.
    out += e.rank >= 1 && e.rank <= 3 ? "<tr class=\"top\">" : "<tr>";
    out += "<td class=\"rank\">" + std::to_string(e.rank) + "</td>";
    out += "<td class=\"name\"><a href=\"" + PlayerPath(e.playerId) + "\">";
    appendName(out, e.name, e.playerId);
    out += "</a>";
    appendOffline(out, e.offline);
    appendWhen(out, e.at);
    out += "</td><td class=\"score\">" + FormatTenths(e.scoreTenths) + "</td><td class=\"run\">";
    appendRecording(out, e.runId);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

}  // namespace

// Hard, Week and pilot give "/boards/hard/week/pilot"; without pilot the last part is left off.
std::string BoardPath(Board board, Period period, bool pilot) {
  std::string path = "/boards/";
  path += BoardName(board);
  path += '/';
  path += PeriodName(period);
  if (pilot) path += "/pilot";
  return path;
}

std::string PlayerPath(int64_t playerId) { return "/players/" + std::to_string(playerId); }

std::string RecordingPath(int64_t runId) { return "/v1/runs/" + std::to_string(runId) + "/recording"; }

std::string RenderIndexPage(const IndexView& view) {
  std::string main = "<h1>Boards <span class=\"sub\">Best runs, replayed and proven</span></h1>\n<div class=\"cards\">\n";
  // Walks the fixed list and not the view, so each difficulty gets a card in the same order
  // whatever the server handed in. If a difficulty occurs twice in the view, the first one is
  // drawn.
  for (Board board : kBoards) {
    const auto found = std::find_if(view.boards.begin(), view.boards.end(),
                                    [&](const IndexView::Leaders& l) { return l.board == board; });
    main += "<section class=\"card ";
    main += BoardName(board);
    main += "\"><h2>";
    main += BoardTitle(board);
    main += "</h2>\n";
    std::vector<Tab> tabs;
    // No tab is marked as current, because the front page is none of these boards; all three stay
    // links.
    for (Period period : kPeriods) tabs.push_back({BoardPath(board, period), PeriodTitle(period), false, {}});
    appendTabs(main, std::string(BoardTitle(board)) + " boards", tabs);
    // The end check has to come first, as `found` points at nothing when the difficulty is
    // missing.
    if (found == view.boards.end() || found->entries.empty()) {
      main += "<p class=\"empty\">No runs yet.</p>\n";
    } else {
      main += "<ol class=\"leaders\">\n";
      for (const BoardEntry& e : found->entries) {
        main += "<li><span class=\"rank\">" + std::to_string(e.rank) + "</span><span class=\"name\"><a href=\"" +
                PlayerPath(e.playerId) + "\">";
        appendName(main, e.name, e.playerId);
        main += "</a></span><span class=\"score\">" + FormatTenths(e.scoreTenths) + "</span></li>\n";
      }
      main += "</ol>\n";
    }
    main += "</section>\n";
  }
  main += "</div>\n";
  return RenderDocument("Velmora boards", main);
}

std::string RenderBoardPage(const BoardView& view) {
  std::string main = "<h1>";
  main += BoardTitle(view.board);
  main += " <span class=\"sub\">";
  main += PeriodTitle(view.period);
  if (view.pilot) main += " &middot; the pilot&#39;s runs";
  main += "</span></h1>\n";

  std::vector<Tab> boards;
  // Each tab changes one choice and keeps the other two, so switching difficulty on a pilot board
  // stays with the pilot and the period. The board's name doubles as the CSS class that gives the
  // tab its colour.
  for (Board b : kBoards) boards.push_back({BoardPath(b, view.period, view.pilot), BoardTitle(b), b == view.board, BoardName(b)});
  appendTabs(main, "Difficulty", boards);
  std::vector<Tab> periods;
  for (Period p : kPeriods) periods.push_back({BoardPath(view.board, p, view.pilot), PeriodTitle(p), p == view.period, {}});
  appendTabs(main, "Period", periods);

  if (view.entries.empty()) {
    main += "<p class=\"empty\">No runs on this board yet.</p>\n";
  } else {
    appendBoardTable(main, view.entries);
  }
  // The explanation of the tag is drawn only when a row in the table carries it.
  const bool anyOffline =
      std::any_of(view.entries.begin(), view.entries.end(), [](const BoardEntry& e) { return e.offline; });
  if (anyOffline)
    main += "<p class=\"note\"><span class=\"tag\">offline</span> played without the server timing the run; listed "
            "on the all-time board only.</p>\n";
  // The negated flag leads to the other board of the same difficulty and period.
  main += "<p class=\"note\"><a href=\"" + BoardPath(view.board, view.period, !view.pilot) + "\">";
  main += view.pilot ? "Back to the players&#39; board" : "The autoplay pilot&#39;s board";
  main += "</a></p>\n";

  // Real UTF-8 characters are needed here, unlike in the heading above: RenderDocument() escapes
  // the title, so "&middot;" would show up as those very letters.
  std::string title(BoardTitle(view.board));
  title += " \u00b7 ";
  title += PeriodTitle(view.period);
  if (view.pilot) title += " \u00b7 pilot";
  title += " \u2014 Velmora boards";
  return RenderDocument(title, main);
}

std::string RenderPlayerPage(const PlayerView& view) {
  std::string main = "<h1>";
  appendName(main, view.name, view.id);
  main += " <span class=\"sub\">Best runs</span></h1>\n";
  if (view.bests.empty()) main += "<p class=\"empty\">No accepted runs yet.</p>\n";
  // Groups the bests by difficulty whatever their order in the view; a difficulty without any gets
  // no section.
  for (Board board : kBoards) {
    std::vector<PlayerBest> rows;
    for (const PlayerBest& b : view.bests)
      if (b.board == board) rows.push_back(b);
    if (rows.empty()) continue;
    // Follows the order in which Period is declared: all time, week, day. Reordering that enum
    // would reorder these rows. Being stable, the sort leaves rows with equal periods as they
    // came.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PlayerBest& a, const PlayerBest& b) { return a.period < b.period; });
    main += "<section class=\"";
    main += BoardName(board);
    main += "\"><h2>";
    main += BoardTitle(board);
    main += "</h2>\n<table class=\"board\">\n<thead><tr><th scope=\"col\">Board</th><th scope=\"col\" "
            "class=\"rank\">#</th><th scope=\"col\" class=\"score\">Score</th><th scope=\"col\" "
            "class=\"run\">Run</th></tr></thead>\n<tbody>\n";
    for (const PlayerBest& b : rows) {
      main += b.rank >= 1 && b.rank <= 3 ? "<tr class=\"top\">" : "<tr>";
      // The pilot argument stays at its default of false, as these rows are from the players'
      // boards.
      main += "<td class=\"name\"><a href=\"" + BoardPath(b.board, b.period) + "\">";
      main += PeriodTitle(b.period);
      main += "</a>";
      appendOffline(main, b.offline);
      appendWhen(main, b.at);
      main += "</td><td class=\"rank\">" + std::to_string(b.rank) + "</td><td class=\"score\">" +
              FormatTenths(b.scoreTenths) + "</td><td class=\"run\">";
      appendRecording(main, b.runId);
      main += "</td></tr>\n";
    }
    main += "</tbody>\n</table>\n</section>\n";
  }
  // The name is passed raw, because RenderDocument() escapes the title; escaping it here too would
  // turn "&" into "&amp;amp;". An empty name falls back to the number, as in appendName().
  std::string title = view.name.empty() ? "Player " + std::to_string(view.id) : view.name;
  title += " \u2014 Velmora boards";
  return RenderDocument(title, main);
}

std::string RenderNotFoundPage() {
  return RenderDocument("Not found \u2014 Velmora boards",
                        "<h1>Not found <span class=\"sub\">There is no board or player at this address.</span></h1>\n"
                        "<p class=\"note\"><a href=\"/\">All boards</a></p>\n");
}

// Takes no view, so it can be drawn when nothing could be read. The HTTP status is left to the
// caller.
std::string RenderUnavailablePage() {
  return RenderDocument("Boards unavailable \u2014 Velmora boards",
                        "<h1>Boards unavailable <span class=\"sub\">The boards cannot be read right now. "
                        "Try again in a minute.</span></h1>\n<p class=\"note\"><a href=\"/\">All boards</a></p>\n");
}

}  // namespace velmora::page
