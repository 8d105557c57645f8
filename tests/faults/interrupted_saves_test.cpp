// What a save killed midway leaves beside each file the game writes whole: its temporary. The
// next start removes the game's own temporaries beside the save, prefs.json and the service
// files, and nothing else of a similar name.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults_fixture.h"
#include "flow/flow_fixture.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

TEST(InterruptedSaves, TheNextStartRemovesTheTemporariesOfEveryFileItWrites) {
  TempDir dir;
  FirstStartDone(dir.path());
  const fs::path files[] = {dir.path() / "data" / "Data" / "velmora.dat", dir.path() / "config" / "prefs.json",
                            dir.path() / "data" / "Services" / "game_service.json",
                            dir.path() / "data" / "Services" / "notifications.json"};
  for (const fs::path& file : files) {
    const fs::path folder = file.parent_path();
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::is_regular_file(file));
    writeAll(folder / ("." + name + ".tmp-Ab12Cd"), "half a save");  // as mkstemp names it
    writeAll(folder / ("." + name + ".tmp-Zz99Yy"), "");
    writeAll(folder / ("." + name + ".tmp-longer1"), "not ours");
    writeAll(folder / ("." + name + ".tmp-Qq11Ww") / "inside", "a folder is not ours");
    writeAll(folder / (name + ".tmp-Ab12Cd"), "not ours: no leading dot");
  }
  LogCapture log;
  {
    Game g(dir.path());
    g.settleServices();
  }
  for (const fs::path& file : files) {
    const fs::path folder = file.parent_path();
    const std::string name = file.filename().string();
    SCOPED_TRACE(name);
    EXPECT_FALSE(fs::exists(folder / ("." + name + ".tmp-Ab12Cd")));
    EXPECT_FALSE(fs::exists(folder / ("." + name + ".tmp-Zz99Yy")));
    EXPECT_EQ(readAll(folder / ("." + name + ".tmp-longer1")), "not ours");
    EXPECT_EQ(readAll(folder / ("." + name + ".tmp-Qq11Ww") / "inside"), "a folder is not ours");
    EXPECT_EQ(readAll(folder / (name + ".tmp-Ab12Cd")), "not ours: no leading dot");
    EXPECT_TRUE(fs::is_regular_file(file)) << "the file itself stays";
    EXPECT_EQ(log.count("2 temporary file(s) that an interrupted save left beside " + file.string()), 1)
        << "one line names what was removed";
  }
}

}  // namespace
}  // namespace velmora::test
