// Panels through the real main scene end their open with the corners they rest at, even when
// the same panel was closing a moment before (the close rounds the corners in a routine that
// outlives the animations it started with).

#include <gtest/gtest.h>

#include <functional>

#include "flow_fixture.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// An opened panel rests at half its authored corners.
constexpr float kOpenCorners = 2;
// The factor a close ends at. It lies far from the open value of 2, so a close routine that writes
// last cannot pass for an open panel.
constexpr float kClosedCorners = 0.01f;

struct PanelCorners : LaterStart {
  void SetUp() override {
    LaterStart::SetUp();
    g->settleServices();
  }
  UIManager& ui() { return *UIManager::Instance(); }
  // The panel object itself must carry the Image; neither the reference nor the component is
  // checked before it is dereferenced.
  static platform::Image& body(const platform::Ref<platform::SceneObject>& panel) {
    return *panel.get()->getComponent<platform::Image>();
  }
};

// Looks twice, because a routine still running after the first second could change the corners
// later. Two seconds is well within the countdown of five, so the panel is still up.
TEST_F(PanelCorners, TheContinuePanelRestsWithItsCornersThroughTheCountdown) {
  g->startRun();
  g->crash();
  ASSERT_TRUE(ui().continueScreen->activeSelf());
  g->advance(1);
  platform::Image& panel = body(ui().continuePanel);
  EXPECT_FLOAT_EQ(panel.cornerFactor(), kOpenCorners);
  EXPECT_EQ(ui().continuePanel->transform().localScale(), platform::Vector3(1, 1, 1));
  g->advance(1);
  EXPECT_FLOAT_EQ(panel.cornerFactor(), kOpenCorners) << "two seconds into the countdown";
  EXPECT_EQ(gm().currentGameState, GameState::Game) << "the countdown still runs";
}

// The reopening comes a frame after the close, or in the same frame for the credits, so the close
// routine is still under way. The full second afterwards gives it time to do harm: if it went on,
// the factor would end at 0.01 instead of 2.
TEST_F(PanelCorners, APanelOpenedAgainWhileItClosesEndsWithItsOpenCorners) {
  struct Case {
    const char* name;
    std::function<void(PanelCorners&)> open, closeAndReopen;
    // A pointer to the UIManager member, so the table can name a panel without holding the object.
    platform::Ref<platform::SceneObject> UIManager::*panel;
  };
  const Case cases[] = {
      {"accessibility page",
       [](PanelCorners& t) {
         t.gm()._OpenSettings();
         t.gm()._OpenAccessibilityPanel();
       },
       [](PanelCorners& t) {
         t.gm()._CloseAccessibilityPanel();
         t.g->step();
         t.gm()._OpenAccessibilityPanel();
       },
       &UIManager::accessibilityPanel},
      {"settings behind a help page left at once",
       [](PanelCorners& t) { t.gm()._OpenSettings(); },
       [](PanelCorners& t) {
         t.gm()._OpenHelpPanel();
         t.g->step();
         t.gm()._CloseHelpPanel();
       },
       &UIManager::settingsMenu},
      {"credits",
       [](PanelCorners& t) {
         t.gm()._OpenSettings();
         t.gm()._OpenCreditsPanel();
       },
       [](PanelCorners& t) {
         t.gm()._CloseCreditsPanel();
         t.gm()._OpenCreditsPanel();  // in the same frame
       },
       &UIManager::creditsPanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open(*this);
    g->advance(1);
    platform::Image& panel = body(ui().*(c.panel));
    ASSERT_FLOAT_EQ(panel.cornerFactor(), kOpenCorners);
    c.closeAndReopen(*this);
    g->advance(1);
    EXPECT_FLOAT_EQ(panel.cornerFactor(), kOpenCorners);
    EXPECT_EQ((ui().*(c.panel))->transform().localScale(), platform::Vector3(1, 1, 1));
    // The credits lie two levels deep and need both presses, from Main_Setting_Sub to Main_Sub and
    // then to Main. The wait lets the closing animations run out before the next case opens a
    // panel.
    g->back();
    g->back();
    g->advance(1);
  }
}

// The counterpart of the reopening test: it fails if panels keep their open corners merely because
// the close no longer rounds them.
TEST_F(PanelCorners, AClosingPanelStillRoundsItsCorners) {
  gm()._OpenSettings();
  gm()._OpenAccessibilityPanel();
  g->advance(1);
  gm()._CloseAccessibilityPanel();
  g->advance(0.5);
  EXPECT_FLOAT_EQ(body(ui().accessibilityPanel).cornerFactor(), kClosedCorners);
  EXPECT_FALSE(ui().IsAccessibilityPanelOpen());
}

}  // namespace
}  // namespace velmora::test
