// Something other than the game's own file where the game reads one at start-up (or when a
// run starts): a FIFO, a link to /dev/zero, a link to nothing, a directory, a huge file. The
// game starts and plays on each, never hangs or reads without bound, and leaves the thing as
// it found it (a huge file may be moved aside whole, as a damaged file is kept).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "faults_fixture.h"
#include "flow/flow_fixture.h"
#include "support/hostile_files.h"
#include "support/test_files.h"
#include "world/ghost.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

struct StartFile {
  const char* name;
  fs::path (*where)(const fs::path& dir);
};

const StartFile kStartFiles[] = {
    {"the save", [](const fs::path& d) { return d / "data" / "Data" / "velmora.dat"; }},
    {"prefs.json", [](const fs::path& d) { return d / "config" / "prefs.json"; }},
    {"game_service.json", [](const fs::path& d) { return d / "data" / "Services" / "game_service.json"; }},
    {"notifications.json", [](const fs::path& d) { return d / "data" / "Services" / "notifications.json"; }},
    // Read when a run starts with the ghost on.
    {"the ghost track", [](const fs::path& d) { return d / "data" / "Replays" / "best-normal.ghost"; }},
};

// A start on dir, what a player does first (a setting, a run), and the saves that come of it.
void StartAndPlay(const fs::path& dir) {
  Game g(dir);
  g.settleServices();
  g.gm()._CloseFirstRunMenu();
  g.gm()._Settings_MusicToggle();
  g.gm().playerData.selectedDifficulty = static_cast<int>(GameMode::Normal);
  g.startRun();
  g.advance(1.0);
  g.crash();
  g.gm()._EndGameButton();
  g.step(3);
  platform::Preferences::setInt("probe", 1);
  platform::Preferences::save();
}

TEST(HostileStartFiles, TheGameStartsOnEachAndLeavesItAsItWas) {
  // One directory on which the game has started before (every file there), copied per case.
  TempDir templateDir;
  FirstStartDone(templateDir.path());
  platform::Paths::setDataRoot(templateDir.path());
  platform::Preferences::reload();
  platform::Preferences::setInt(Ghost::kPreference, 1);
  platform::Preferences::save();
  writeAll(kStartFiles[4].where(templateDir.path()), "# score 1\n1\n1.5\n2\n");

  for (const StartFile& f : kStartFiles) {
    for (HostileKind kind : kHostileKinds) {
      SCOPED_TRACE(std::string(HostileName(kind)) + " as " + f.name);
      TempDir dir;
      fs::copy(templateDir.path(), dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
      const fs::path file = f.where(dir.path());
      MakeHostile(kind, file);
      const std::string before = DescribeEntry(file);
      ASSERT_NE(before, "nothing");

      const int status = InChildGuarded(300, [&] { StartAndPlay(dir.path()); });
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the start ended by " << DescribeStatus(status);
      EXPECT_TRUE(LeftAsItWas(kind, file, before)) << "was " << before << ", now " << DescribeEntry(file);
    }
  }
}

}  // namespace
}  // namespace velmora::test
