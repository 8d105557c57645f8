// The ghost row of the accessibility page through the real main scene: it shows the stored
// setting, a press flips it, and the next start shows and keeps what the player chose.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/ui/selectable.h"
#include "ui/accessibility_page.h"
#include "ui/ui_manager.h"
#include "world/ghost.h"

namespace velmora::test {
namespace {

struct GhostRow : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Game> g;
  void SetUp() override { FirstStartDone(dir.path()); }
  void TearDown() override {
    g.reset();
    platform::Preferences::deleteKey(Ghost::kPreference);
  }
  // A start of the game with the accessibility page open.
  void start() {
    g.reset();
    g = std::make_unique<Game>(dir.path());
    g->settleServices();
    g->gm()._OpenSettings();
    g->gm()._OpenAccessibilityPanel();
    g->advance(1);
  }
  AccessibilityPage& page() { return *UIManager::Instance()->accessibilityPage.get(); }
  std::string shown() { return page().ghostStateTextUI->text(); }
  // The row's button, pressed as the pointer would.
  void press() {
    platform::Transform* row = page().ghostStateTextUI->transform().parent();
    ASSERT_TRUE(row);
    auto* button = row->gameObject()->getComponent<platform::Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(row->gameObject()->name(), "Ghost");
    button->press();
    g->step();
  }
  int stored() { return platform::Preferences::getInt(Ghost::kPreference, -1); }
};

TEST_F(GhostRow, IsOffUntilTurnedOnAndTheChoiceSurvivesARestart) {
  start();
  EXPECT_EQ(shown(), "Off");
  EXPECT_FALSE(platform::Preferences::hasKey(Ghost::kPreference)) << "nothing is written before a press";
  press();
  EXPECT_EQ(shown(), "On");
  EXPECT_EQ(stored(), 1);
  start();
  EXPECT_EQ(shown(), "On");
  EXPECT_EQ(stored(), 1);
  press();
  EXPECT_EQ(shown(), "Off");
  EXPECT_EQ(stored(), 0);
  start();
  EXPECT_EQ(shown(), "Off");
  EXPECT_EQ(stored(), 0);
}

TEST_F(GhostRow, ShowsWhatTheCommandLineStoredAndReadsAStrayValueAsOff) {
  platform::Preferences::setInt(Ghost::kPreference, 1);  // as --ghost leaves it
  platform::Preferences::save();
  start();
  EXPECT_EQ(shown(), "On");
  platform::Preferences::setInt(Ghost::kPreference, 7);
  platform::Preferences::save();
  start();
  EXPECT_EQ(shown(), "Off") << "only 1 turns the ghost on";
  press();
  EXPECT_EQ(shown(), "On");
  EXPECT_EQ(stored(), 1);
}

}  // namespace
}  // namespace velmora::test
