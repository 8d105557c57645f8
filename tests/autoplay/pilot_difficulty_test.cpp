// The pilot sets the difficulty it is told to fly, from whatever the record holds, and a
// difficulty button that does nothing never keeps it from flying.

#include <gtest/gtest.h>

#include <climits>

#include "autoplay_fixture.h"
#include "data/player_data.h"
#include "flow/flow_fixture.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// One short run; a pilot that cannot set the difficulty is stopped after a few minutes of play
// instead of the session's hours.
AutoplayOptions OneRun(GameMode mode) {
  AutoplayOptions o = SessionOptions(1, 17);
  o.difficulty = mode;
  o.maxFlightSeconds = 3;
  o.stuckSeconds = 300;
  return o;
}

TEST(PilotDifficulty, AStoredValueOutsideTheThreeIsBroughtToTheWantedOne) {
  struct Case {
    int stored;
    GameMode wanted;
  };
  const Case cases[] = {{7, GameMode::Easy}, {9, GameMode::Hard}, {INT_MIN, GameMode::Easy}, {INT_MAX, GameMode::Hard}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir dir;
    PlayerData record;
    record.selectedDifficulty = c.stored;
    WriteSave(dir.path(), record);
    FirstStartDone(dir.path());
    AutoplayResult r = Session(dir.path(), OneRun(c.wanted));
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.report["runs"].size(), 1u);
    EXPECT_EQ(r.report["runs"][0]["difficulty"], DifficultyName(static_cast<int>(c.wanted)));
    EXPECT_EQ(r.report["record"]["selectedDifficulty"], static_cast<int>(c.wanted));
  }
}

TEST(PilotDifficulty, GivesUpOnAButtonThatChangesNothingAndFliesWhatIsSelected) {
  TempDir dir;
  FirstStartDone(dir.path());  // Normal is selected
  AutoplayOptions o = OneRun(GameMode::Easy);
  // Both difficulty buttons of every load of the menu are dead.
  o.onFrame = [](platform::Engine&) {
    if (UIManager* ui = UIManager::Instance())
      for (const char* handler : {"_SelectNextGameMode", "_SelectPrevGameMode"})
        for (platform::Button* button : ui->HandlerButtons(handler)) button->onClick.removeAllListeners();
  };
  platform::LogCapture log;
  AutoplayResult r = Session(dir.path(), o);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.report["runs"].size(), 1u);
  EXPECT_EQ(r.report["runs"][0]["difficulty"], "normal");
  EXPECT_TRUE(log.contains("_SelectPrevGameMode changes nothing (selectedDifficulty 1)"));
  int giveUps = 0;
  for (const std::string& line : log.lines()) giveUps += line.find("changes nothing") != std::string::npos;
  EXPECT_EQ(giveUps, 2) << "each button is given up once, then the run is flown";
}

}  // namespace
}  // namespace velmora::test
