// Finding a font file by name: the folders in order, a broken copy skipped with a log line,
// and names that are paths refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/text/font.h"
#include "support/test_engine.h"

using namespace platform;

namespace {

TEST(FontLookup, TheFirstFolderWithALoadableCopyWinsAndABrokenOneIsSkippedWithALogLine) {
  auto dejavu = Font::defaultFont();
  if (!dejavu) GTEST_SKIP() << "no DejaVu Sans to copy";
  velmora::test::TempDir dir;
  const auto broken = dir.path() / "broken", good = dir.path() / "good", empty = dir.path() / "empty";
  // The inner folder is there for the refusals: from good/inner, "../Face.ttf" points at the real
  // copy in good, and "good/Face.ttf" exists under the temporary folder. Both names would load if
  // they were joined as paths, so a null result shows that the name was refused.
  for (const auto& d : {broken, good, empty, good / "inner"}) std::filesystem::create_directories(d);
  std::ofstream(broken / "Face.ttf") << "not a font at all, only words";
  std::filesystem::copy_file(dejavu->label(), good / "Face.ttf");

  struct Case {
    const char* name;
    std::string file;
    std::vector<std::filesystem::path> folders;
    std::filesystem::path found;  // empty: none
    int logLines;                 // lines naming the broken copy
  };
  const Case cases[] = {
      {"the good copy after a broken one", "Face.ttf", {empty, broken, good}, good / "Face.ttf", 1},
      {"the good copy first", "Face.ttf", {good, broken}, good / "Face.ttf", 0},
      {"only a broken copy", "Face.ttf", {broken}, {}, 1},
      {"no copy anywhere", "Other.ttf", {empty, broken, good}, {}, 0},
      {"a name that climbs out of its folder", "../Face.ttf", {good / "inner"}, {}, 0},
      {"a name with a folder in it", "good/Face.ttf", {dir.path()}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    const int sink = Log::addSink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    std::string error;
    auto font = Font::findFile(c.file, c.folders, &error);
    // The sink writes into lines, which lives for one case only, so it is removed before the
    // checks. A failing ASSERT_NE returns from the test at once and would otherwise leave the sink
    // registered with a dangling reference.
    Log::removeSink(sink);
    if (c.found.empty()) {
      EXPECT_EQ(font, nullptr);
      EXPECT_FALSE(error.empty()) << "a reason";
    } else {
      ASSERT_NE(font, nullptr) << error;
      EXPECT_EQ(std::filesystem::path(font->label()), c.found);
      EXPECT_GT(font->measureLine("Shop", 40), 0);
    }
    int naming = 0;
    // Only lines holding the full path of the broken copy count. With good listed before broken
    // the sum is 0, since the search ends at the first copy that loads.
    for (const auto& l : lines) naming += l.find((broken / "Face.ttf").string()) != std::string::npos;
    EXPECT_EQ(naming, c.logLines);
  }
}

}  // namespace
