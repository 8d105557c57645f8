// Every kind of page passes Debian's HTML validator without an error or a warning.

#include <gtest/gtest.h>

#include "page_tools.h"
#include "sample_boards.h"
#include "server/page/board_pages.h"
#include "support/child_process.h"
#include "support/test_files.h"

using namespace velmora::page;
namespace fs = std::filesystem;

namespace {

// Each page is written to disk before it is checked, so a page that fails can be opened
// afterwards.
TEST(PageTidy, EveryPageIsValidHtml) {
  const std::optional<fs::path> tidy = velmora::test::FindProgram("tidy");
  if (!tidy) GTEST_SKIP() << "tidy is not installed (scripts/setup installs it)";
  BoardView empty{Board::Hard, Period::Day, true, {}};
  BoardView nameless = velmora::test::SampleBoard();
  // Two odd rows on one board: an entry without a name and one whose time is zero. Only this copy
  // changes; board.html below gets a fresh sample.
  nameless.entries[0].name.clear();
  nameless.entries[1].at = 0;
  const struct {
    const char* file;
    std::string html;
  } pages[] = {
      {"index.html", RenderIndexPage(velmora::test::SampleIndex())},
      {"index-empty.html", RenderIndexPage({})},
      {"board.html", RenderBoardPage(velmora::test::SampleBoard())},
      {"board-empty-pilot.html", RenderBoardPage(empty)},
      {"board-nameless.html", RenderBoardPage(nameless)},
      {"player.html", RenderPlayerPage(velmora::test::SamplePlayer())},
      {"player-no-runs.html", RenderPlayerPage({3, "Bo", {}})},
      {"not-found.html", RenderNotFoundPage()},
      {"unavailable.html", RenderUnavailablePage()},
  };
  const fs::path dir = velmora::test::PageOutputDir();
  for (const auto& p : pages) {
    velmora::test::writeAll(dir / p.file, p.html);
    // -e: errors and warnings only; exit 0 only when there are neither.
    const velmora::test::ChildResult r =
        velmora::test::RunChild({tidy->string(), "-q", "-e", "-utf8", (dir / p.file).string()});
    // RunChild joins stdout and stderr in r.out, so the validator's complaint ends up in the
    // failure message.
    EXPECT_TRUE(r.exited && r.code == 0) << p.file << " (exit " << r.code << "):\n" << r.out;
    // Checked as well as the exit code, so a message that leaves the code at 0 still fails the
    // page.
    EXPECT_EQ(r.out, "") << p.file;
  }
}

}  // namespace
