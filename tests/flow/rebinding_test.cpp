// The controls' dialog: climb and back rebound by pressing the new key or button, kept in the
// preference store across a restart, and reset to the defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/control_bindings.h"
#include "flow_fixture.h"
#include "platform/automation/input_script.h"
#include "platform/ui/ui_system.h"
#include "ui/accessibility_page.h"
#include "ui/controls_panel.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::InputAction;
using platform::InputState;
using platform::Key;
using platform::PadButton;

// Plays one script line in the next frame, then lets a few frames pass.
void Say(Game& g, const std::string& event, int frames = 3) {
  std::string error;
  // A script line begins with the frame it plays in. At frame 120, "key W" becomes "121 key W", so
  // the frames stepped below must be at least one for it to be played.
  auto script = platform::InputScript::parse(std::to_string(g.t->frame() + 1) + " " + event, &error);
  // A failed ASSERT returns from this function only; the test that called it goes on.
  ASSERT_TRUE(script) << error;
  platform::InputScriptPlayer::install(g.engine(), std::move(*script));
  g.step(frames);
}

std::string Focused(Game& g) {
  platform::Selectable* f = platform::UISystem::of(g.engine()).focus().focused();
  // A name for no focus lets callers compare strings without a null check, and a failure then
  // shows what was missing.
  return f ? f->gameObject()->name() : "<nothing>";
}

// Opens the controls from the menu, as a player does it with the keys.
ControlsPanel& OpenControls(Game& g) {
  g.gm()._OpenSettings();
  // The panel needs time to open before the next one is asked for and before keys can reach its
  // rows.
  g.advance(1);
  g.gm()._OpenAccessibilityPanel();
  g.advance(1);
  AccessibilityPage& page = *UIManager::Instance()->accessibilityPage;
  ControlsPanel& controls = *page.controlsPanel;
  Say(g, "key Down");  // the ring shows on the page's first row
  // At most six presses, so a missing row ends in a failed check and not in an endless loop. The
  // checks here are EXPECT because ASSERT cannot be used in a function that returns a value.
  for (int i = 0; i < 6 && Focused(g) != "Controls"; ++i) Say(g, "key Down");
  EXPECT_EQ(Focused(g), "Controls");
  Say(g, "key Return");
  EXPECT_TRUE(controls.gameObject()->activeInHierarchy());
  EXPECT_EQ(Focused(g), "Climb") << "the dialog opens on its first row";
  // The panel belongs to the game passed in, so the reference must not be used after that game's
  // scope ends.
  return controls;
}

TEST(Rebinding, ANewKeyAndButtonClimbSurviveARestartAndAResetBringsTheDefaultsBack) {
  TempDir dir;
  FirstStartDone(dir.path());
  {
    // Each scope ends its game before the next one starts on the same directory, so a binding can
    // come through only by way of the store.
    Game g(dir.path());
    g.settleServices();
    ControlsPanel& controls = OpenControls(g);
    Say(g, "key Return");  // the Climb row waits for a key
    EXPECT_TRUE(controls.waiting());
    EXPECT_EQ(controls.climbStateTextUI->text(), ControlsPanel::kWaiting);
    Say(g, "key W");
    EXPECT_FALSE(controls.waiting());
    // Keys stand before the slash and the pad button after it. One new key replaces the whole
    // list, so "Space, Up / A" becomes "W / A" and the button stays.
    EXPECT_EQ(controls.climbStateTextUI->text(), "W / A");
    Say(g, "key Return");  // and again, for a button
    Say(g, "pad x");
    // A button replaces only its own half, and the W taken before is kept.
    EXPECT_EQ(controls.climbStateTextUI->text(), "W / X");
    EXPECT_EQ(Focused(g), "Climb") << "the key that was taken moved nothing";
  }
  {
    Game g(dir.path());
    const platform::InputBindings& b = InputState::of(g.engine()).bindings();
    // Key::Count fills the second key's place when there is only one key.
    EXPECT_EQ(b.climb, (platform::ActionBinding{{Key::W, Key::Count}, PadButton::X})) << "kept across the restart";
    EXPECT_EQ(b.back, platform::InputBindings{}.back) << "back untouched";
    // In a run the new key climbs and the old one no longer does.
    g.startRun();
    InputState& in = InputState::of(g.engine());
    struct Case {
      const char* name;
      Key key;
      PadButton pad;
      bool climbs;
    };
    // Count here means that the case does not use that device, and the loop picks keyboard or pad
    // by it. The old key and button are tried as well, since adding W without dropping Space would
    // pass the first two rows.
    const Case cases[] = {{"W", Key::W, PadButton::Count, true},
                          {"pad X", Key::Count, PadButton::X, true},
                          {"Space", Key::Space, PadButton::Count, false},
                          {"pad A", Key::Count, PadButton::A, false}};
    for (const Case& c : cases) {
      if (c.key != Key::Count) in.keyDown(c.key);
      else in.padButton(c.pad, true);
      // One frame reads the input while it is held. The release and the four frames after it keep
      // one case's press from counting for the next.
      g.step();
      EXPECT_EQ(PlayerController::InputHeld(), c.climbs) << c.name;
      if (c.key != Key::Count) in.keyUp(c.key);
      else in.padButton(c.pad, false);
      g.step(4);
    }
  }
  {
    Game g(dir.path());
    ControlsPanel& controls = OpenControls(g);
    for (int i = 0; i < 6 && Focused(g) != "Reset"; ++i) Say(g, "key Down");
    ASSERT_EQ(Focused(g), "Reset");
    Say(g, "key Return");
    EXPECT_EQ(controls.climbStateTextUI->text(), "Space, Up / A");
    EXPECT_EQ(InputState::of(g.engine()).bindings(), platform::InputBindings{});
  }
  // A third restart, because the check above sees only the bindings in memory.
  Game g(dir.path());
  EXPECT_EQ(InputState::of(g.engine()).bindings(), platform::InputBindings{}) << "the reset is stored too";
}

TEST(Rebinding, TheBackKeyRebound) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  ControlsPanel& controls = OpenControls(g);
  Say(g, "key Down");
  ASSERT_EQ(Focused(g), "Back");
  Say(g, "key Return");
  Say(g, "key Escape");  // taken as the new key, not as going back
  EXPECT_TRUE(UIManager::Instance()->IsAccessibilityPanelOpen()) << "the key the dialog took went nowhere else";
  EXPECT_EQ(controls.backStateTextUI->text(), "Escape / B");
  Say(g, "key Return");
  // Taken while the row waits, so Q becomes the back key here and does not act as one until it is
  // pressed again.
  Say(g, "key Q");
  EXPECT_EQ(controls.backStateTextUI->text(), "Q / B");
  Say(g, "key Escape");
  EXPECT_TRUE(UIManager::Instance()->IsAccessibilityPanelOpen()) << "Escape goes back no longer";
  // One press closes one level only, which is why the page takes a second press and then time to
  // close.
  Say(g, "key Q");
  EXPECT_FALSE(controls.gameObject()->activeInHierarchy()) << "Q does: first the dialog closes";
  EXPECT_TRUE(UIManager::Instance()->IsAccessibilityPanelOpen()) << "the page under it stays";
  EXPECT_EQ(Focused(g), "Controls") << "back on the row that opened it";
  Say(g, "key Q");
  g.advance(1);
  EXPECT_FALSE(UIManager::Instance()->IsAccessibilityPanelOpen()) << "then the page";
}

TEST(Rebinding, AnUnreadableStoredBindingIsTheDefault) {
  TempDir dir;
  FirstStartDone(dir.path());
  // The data root is set before the reload so that the preferences come from this test's
  // directory, and the bad value is saved before the game is built, because the bindings are read
  // while it starts.
  platform::Paths::setDataRoot(dir.path());
  platform::Preferences::reload();
  platform::Preferences::setString(prefs::climbControls, "Hyper|zz");
  platform::Preferences::save();
  // Set up before the game, as the complaint is logged during the start. Exactly one line names
  // the setting, so the fallback is reported, but not repeatedly.
  LogCapture log;
  Game g(dir.path());
  EXPECT_EQ(InputState::of(g.engine()).bindings().climb, platform::InputBindings{}.climb);
  EXPECT_EQ(log.count("controls.climb"), 1);
}

}  // namespace
}  // namespace velmora::test
