// The pages in a real browser: headless Chromium lays them out on a phone (360 x 800, as a
// mobile device) and on a desktop (1280 x 800). The test reads what the browser drew (the text
// of each row, whether anything sticks out sideways) and looks at its screenshots, which stay
// in $VELMORA_TEST_TMP/pages for a person to open.

#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "headless_browser.h"
#include "page_tools.h"
#include "sample_boards.h"
#include "server/page/board_pages.h"
#include "server/page/html_text.h"
#include "support/test_engine.h"
#include "support/test_files.h"

using namespace velmora::page;
using velmora::test::HostileNames;
namespace fs = std::filesystem;

namespace {

// Each row (board rows, the index's leaders) as "rank|name|score|inside", where inside says its
// right end lies within the window; the widths; how many scripts the page holds.
constexpr const char* kProbe = R"js((() => {
  const rows = [...document.querySelectorAll('tbody tr, .leaders li')].map(row => {
    const text = s => { const e = row.querySelector(s); return e ? e.innerText.trim() : '-'; };
    const right = Math.max(...[...row.children].map(c => c.getBoundingClientRect().right));
    return [text('.rank'), text('bdi'), text('.score'), right <= innerWidth ? 'inside' : 'cut'].join('|');
  });
  const main = document.querySelector('main').getBoundingClientRect();
  const name = document.querySelector('bdi');
  return {width: innerWidth, scrollWidth: document.documentElement.scrollWidth,
          main: [Math.round(main.left), Math.round(main.width)], rows: rows,
          scripts: document.scripts.length, nameSize: name ? parseFloat(getComputedStyle(name).fontSize) : 0};
})())js";

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;

  static Picture decode(const std::string& png) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                static_cast<int>(png.size()), &p.width, &p.height, &channels, 3);
    if (data) p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
  }
  bool near(size_t pixel, uint32_t colour, int tolerance) const {
    for (int k = 0; k < 3; ++k)
      if (std::abs(rgb[pixel * 3 + k] - static_cast<int>(colour >> (16 - 8 * k) & 255)) > tolerance) return false;
    return true;
  }
  bool at(int x, int y, uint32_t colour) const { return near(static_cast<size_t>(y) * width + x, colour, 2); }
  int count(uint32_t colour) const {
    int n = 0;
    for (size_t i = 0; i < rgb.size() / 3; ++i) n += near(i, colour, 6);
    return n;
  }
};

constexpr uint32_t kGround = 0x141417, kPanel = 0x191919, kAccent = 0xffb43c;

std::string row(int64_t rank, const std::string& name, int64_t tenths) {
  return std::to_string(rank) + "|" + name + "|" + FormatTenths(tenths) + "|inside";
}

TEST(PageBrowser, EachPageReadsInOrderOnAPhoneAndADesktop) {
  const std::optional<fs::path> chromium = velmora::test::FindProgram("chromium");
  if (!chromium) GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";
  velmora::test::TempDir profile;
  velmora::test::HeadlessBrowser browser(*chromium, profile.path());
  ASSERT_TRUE(browser.ok()) << browser.error() << "\n" << velmora::test::readAll(profile.path() / "chromium.log");

  const BoardView board = velmora::test::SampleBoard();
  std::vector<std::string> boardRows;
  for (const BoardEntry& e : board.entries) boardRows.push_back(row(e.rank, e.name, e.scoreTenths));
  const auto& n = HostileNames();
  const struct {
    const char* name;
    std::string html;
    std::vector<std::string> rows;
  } pages[] = {
      {"board", RenderBoardPage(board), boardRows},
      // Easy first, as the game orders its difficulties; Hard has no leaders.
      {"index", RenderIndexPage(velmora::test::SampleIndex()),
       {row(4, n[3].name, 1452), row(5, n[4].name, 1315), row(1, n[0].name, 1863), row(2, n[1].name, 1726),
        row(3, n[2].name, 1589)}},
      // The board's period stands where a name would: rows carry no player name here.
      {"player", RenderPlayerPage(velmora::test::SamplePlayer()),
       {row(12, "-", 1204), row(1, "-", 572), row(9, "-", 415), row(4, "-", 315)}},
  };
  const fs::path dir = velmora::test::PageOutputDir();
  for (const auto& page : pages) {
    const fs::path file = dir / (std::string(page.name) + ".html");
    velmora::test::writeAll(file, page.html);
    for (const velmora::test::Viewport viewport : {velmora::test::Viewport{360, 800, true}, {1280, 800, false}}) {
      const std::string where = std::string(page.name) + " at " + std::to_string(viewport.width) + " px";
      ASSERT_TRUE(browser.open("file://" + file.string(), viewport)) << where << ": " << browser.error();
      const nlohmann::json drawn = browser.evaluate(kProbe);
      ASSERT_TRUE(browser.ok()) << where << ": " << browser.error();
      EXPECT_EQ(drawn["width"], viewport.width) << where;
      EXPECT_EQ(drawn["scrollWidth"], viewport.width) << where << ": nothing sticks out sideways";
      EXPECT_EQ(drawn["rows"].get<std::vector<std::string>>(), page.rows) << where;
      EXPECT_EQ(drawn["scripts"], 0) << where << ": read without any script";
      if (page.name == std::string("board")) {
        EXPECT_GE(drawn["nameSize"].get<double>(), 15.0) << where;
      }
      // On a desktop the page is a column in the middle, not lines across the screen.
      if (!viewport.mobile) {
        EXPECT_EQ(drawn["main"], nlohmann::json::array({230, 820})) << where;
      }

      const std::string png = browser.screenshot();
      velmora::test::writeAll(dir / (std::string(page.name) + "-" + std::to_string(viewport.width) + ".png"), png);
      const Picture picture = Picture::decode(png);
      ASSERT_EQ(picture.width, viewport.width) << where;
      ASSERT_EQ(picture.height, viewport.height) << where;
      EXPECT_TRUE(picture.at(1, 1, kPanel)) << where << ": the header's panel grey";
      EXPECT_TRUE(picture.at(viewport.width - 2, viewport.height - 2, kGround)) << where << ": the ground";
      EXPECT_GT(picture.count(kAccent), 50) << where << ": the amber accent";
    }
  }
}

}  // namespace
