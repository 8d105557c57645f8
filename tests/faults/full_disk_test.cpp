// A data directory the game cannot write, in the real main scene: a full disk (a file size
// limit) and a read-only directory. The game keeps running, logs each failed save, tells the
// player once, and the save file keeps the last record that was saved.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "faults_fixture.h"
#include "flow/flow_fixture.h"
#include "support/test_files.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

std::string WarningText() {
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->warningPopup) return "<none>";
  platform::Transform* label = ui->warningPopup->transform().child(0);
  auto* text = label ? label->gameObject()->getComponent<platform::Text>() : nullptr;
  return text ? text->text() : "<none>";
}

void ClearWarning() {
  UIManager* ui = UIManager::Instance();
  platform::Transform* label = ui && ui->warningPopup ? ui->warningPopup->transform().child(0) : nullptr;
  if (auto* text = label ? label->gameObject()->getComponent<platform::Text>() : nullptr) text->setText("");
}

const std::string kToldOnce =
    "Your progress could not be saved. It is kept while the game runs, and saving is tried again after each change.";

// What the player does while nothing can be written: setting changes and a run, each of which
// saves. Checks the game goes on and the player hears of it exactly once: at the first failed
// save, which is in start-up itself when the directory was read-only from the start.
void PlayWhileSavesFail(Game& g, LogCapture& log, bool failedAtStartUp) {
  if (!failedAtStartUp) {
    ClearWarning();
    EXPECT_EQ(log.count("Could not save the game to "), 0);
    g.gm()._Settings_MusicToggle();
    g.step(5);
  }
  EXPECT_EQ(WarningText(), kToldOnce);
  EXPECT_GE(log.count("Could not save the game to " + g.saveFile().string()), 1);

  ClearWarning();
  const bool sound = g.gm().playerData.isSoundEnabled;
  g.gm()._Settings_SoundToggle();
  g.startRun();
  g.advance(2.0);
  g.crash();
  g.advance(3.0);
  EXPECT_EQ(WarningText(), "") << "told once a session";
  EXPECT_GE(log.count("Could not save the game to "), 2) << "every failure is logged";
  EXPECT_EQ(g.gm().playerData.isSoundEnabled, !sound) << "the record in memory keeps every change";
}

TEST(DataDirectoryFull, TheGameGoesOnTellsThePlayerOnceAndTheSaveKeepsTheLastRecord) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.settleServices();
  const std::string saved = readAll(g.saveFile());
  const std::string prefs = readAll(g.prefsFile());
  ASSERT_FALSE(saved.empty());
  LogCapture log;
  {
    FileSizeLimit full(100);  // a save is about 1.5 KB
    PlayWhileSavesFail(g, log, false);
    platform::Preferences::setInt("probe", 1);
    platform::Preferences::save();
    EXPECT_EQ(readAll(g.saveFile()), saved) << "the last save is untouched";
    EXPECT_EQ(readAll(g.prefsFile()), prefs) << "so are the preferences";
    EXPECT_EQ(namesIn(g.saveFile().parent_path()), std::vector<std::string>{"velmora.dat"}) << "no temporary left";
  }
  // Space again: the next save writes everything kept in memory, without another warning.
  ClearWarning();
  const PlayerData inMemory = g.gm().playerData;
  g.gm().SaveGame();
  EXPECT_EQ(g.saved(), inMemory);
  EXPECT_EQ(WarningText(), "");
}

TEST(DataDirectoryReadOnly, TheGameGoesOnTellsThePlayerOnceAndTheSaveKeepsTheLastRecord) {
  TempDir dir;
  FirstStartDone(dir.path());
  PlayerData kept;
  kept.playerName = "kept";
  kept.currency = 777;
  WriteSave(dir.path(), kept);
  const std::filesystem::path saveFile = dir.path() / "data" / "Data" / "velmora.dat";
  const std::string saved = readAll(saveFile);
  // Read-only for the game: the tree is root's and not writable by others, and the child that
  // plays drops to an unprivileged user (root writes anywhere); without root, modes do it.
  std::vector<std::filesystem::path> tree{dir.path()};
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) tree.push_back(e.path());
  for (const auto& p : tree) ::chmod(p.c_str(), std::filesystem::is_directory(p) ? 0555 : 0444);

  int status = InChild([&] {
    if (::geteuid() == 0) {
      ASSERT_EQ(::setgid(65534), 0);
      ASSERT_EQ(::setuid(65534), 0);
    }
    LogCapture log;
    Game g(dir.path());
    g.settleServices();
    EXPECT_EQ(g.gm().playerData.playerName, "kept") << "the save is read";
    EXPECT_EQ(g.gm().playerData.currency, 777);
    PlayWhileSavesFail(g, log, true);
    g.step(30);
  });
  for (const auto& p : tree) ::chmod(p.c_str(), std::filesystem::is_directory(p) ? 0755 : 0644);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << DescribeStatus(status);
  EXPECT_EQ(readAll(saveFile), saved);
  EXPECT_EQ(namesIn(saveFile.parent_path()), std::vector<std::string>{"velmora.dat"});
}

}  // namespace
}  // namespace velmora::test
