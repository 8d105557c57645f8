// The control hints follow the device used last, in the real main scene.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/control_prompts.h"
#include "ui/controls_panel.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::InputDevice;
using platform::Key;
using platform::PadButton;
using Hint = ControlPrompts::Hint;

// Checks the wording of the start, climb and resume hints for pointer, keyboard and pad, first
// through ControlPrompts::Say alone and then on the labels of the main scene. There the device
// pressed last decides the words, and a label follows on the next frame. The tests switch devices
// with presses that do not start a run: Tab, the pad's left direction and a click outside the
// window. On a pad a coloured disc also covers the button's letter, while the loading text is left
// as it is.
TEST(ControlPrompts, EachHintInTheWordsOfEachDevice) {
  platform::InputBindings mine;
  mine.climb = {{Key::W, Key::Count}, PadButton::RightShoulder};
  platform::InputBindings none;
  // Key::Count and PadButton::Count stand for an empty slot, so nothing at all is bound to the
  // climb here.
  none.climb = {{Key::Count, Key::Count}, PadButton::Count};
  struct Case {
    Hint hint;
    InputDevice device;
    const platform::InputBindings* bindings;
    const char* says;
  };
  const platform::InputBindings defaults;
  // Only the climb's hint reads the bindings: with the climb on W it says W, while the resume hint
  // still says Space. With no key bound it falls back to the pointer's wording, which names no
  // button.
  const Case cases[] = {
      {Hint::Start, InputDevice::Pointer, &defaults, "Tap to Start"},
      {Hint::Start, InputDevice::Keyboard, &defaults, "Press Space to Start"},
      {Hint::Start, InputDevice::Pad, &defaults, "Press A to Start"},
      {Hint::Hold, InputDevice::Pointer, &defaults, "Hold to climb"},
      {Hint::Hold, InputDevice::Keyboard, &defaults, "Hold Space to climb"},
      {Hint::Hold, InputDevice::Pad, &defaults, "Hold A to climb"},
      {Hint::Hold, InputDevice::Keyboard, &mine, "Hold W to climb"},
      {Hint::Hold, InputDevice::Pad, &mine, "Hold RB to climb"},
      {Hint::Hold, InputDevice::Keyboard, &none, "Hold to climb"},
      {Hint::Resume, InputDevice::Pointer, &defaults, "Tap to resume"},
      {Hint::Resume, InputDevice::Keyboard, &mine, "Press Space to resume"},
      {Hint::Resume, InputDevice::Pad, &defaults, "Press A to resume"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ControlPrompts::Say(c.hint, c.device, *c.bindings), c.says)
        << static_cast<int>(c.hint) << " " << static_cast<int>(c.device);
}

// A missing label or text component gives an empty string, so a comparison fails with a message
// instead of a crash.
std::string TapLabel() {
  platform::SceneObject* label = UIManager::Instance()->primary->tapToStartTextUI.get();
  auto* text = label ? label->getComponent<platform::Text>() : nullptr;
  return text ? text->text() : "";
}

TEST(ControlPrompts, TheMenuAndTheRunSayWhatTheLastDevicePresses) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  // The label reads as loading until the sign-in answers or times out, so the test waits half a
  // second past the limit.
  g.advance(g.gm().signInTimeout + 0.5);
  ASSERT_EQ(TapLabel(), "Tap to Start");
  auto& in = platform::InputState::of(g.engine());
  in.keyDown(Key::Tab);
  g.step();
  in.keyUp(Key::Tab);
  g.step();
  EXPECT_EQ(TapLabel(), "Press Space to Start");
  in.padButton(PadButton::DPadLeft, true);
  g.step();
  in.padButton(PadButton::DPadLeft, false);
  g.step();
  EXPECT_EQ(TapLabel(), "Press A to Start");
  // The point lies outside the window, so the click makes the pointer the last device without
  // hitting a button or starting the run.
  in.mouseMove({-50, -50});
  in.mouseButton(0, true);
  g.step();
  in.mouseButton(0, false);
  g.step();
  EXPECT_EQ(TapLabel(), "Tap to Start") << "the pointer again";

  // The run waits for its first press under the climb's own hint.
  in.keyDown(Key::Tab);
  g.step();
  in.keyUp(Key::Tab);
  // The run is started by a call and not by a press, which leaves the keyboard as the last device
  // and Space as the key to name.
  g.gm().StartGame();
  g.step(2);
  platform::Text* hold = UIManager::Instance()->holdPromptTextUI.get();
  ASSERT_NE(hold, nullptr);
  EXPECT_TRUE(hold->gameObject()->activeInHierarchy());
  EXPECT_EQ(hold->text(), "Hold Space to climb");
}

// The disc drawn over a hint's button letter: null when none shows.
platform::Image* ShownGlyph(platform::Text& label) {
  // The disc may be absent or merely hidden; both count as none shown.
  platform::Transform* glyph = label.transform().find("PadGlyph");
  if (!glyph || !glyph->gameObject()->activeInHierarchy()) return nullptr;
  return glyph->gameObject()->getComponent<platform::Image>();
}

std::string LetterOf(platform::Image& glyph) {
  // The letter is the disc's first child, and a disc without one reads as an empty string.
  platform::Transform* letter = glyph.transform().childCount() > 0 ? glyph.transform().child(0) : nullptr;
  auto* text = letter ? letter->gameObject()->getComponent<platform::Text>() : nullptr;
  return text ? text->text() : "";
}

TEST(ControlPrompts, OnAControllerTheButtonIsDrawnAsThePadsColouredDiscOverItsLetter) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.advance(g.gm().signInTimeout + 0.5);
  auto& in = platform::InputState::of(g.engine());
  platform::Text* tap = UIManager::Instance()->primary->tapToStartTextUI->getComponent<platform::Text>();
  ASSERT_NE(tap, nullptr);
  // Presses one device and then releases all three. Releasing something that was not down must not
  // count as using its device, or the mouse release at the end would always make the pointer the
  // last one.
  auto use = [&](InputDevice device) {
    if (device == InputDevice::Keyboard) in.keyDown(Key::Tab);
    if (device == InputDevice::Pad) in.padButton(PadButton::DPadLeft, true);
    if (device == InputDevice::Pointer) in.mouseMove({-50, -50}), in.mouseButton(0, true);
    g.step();
    in.keyUp(Key::Tab);
    in.padButton(PadButton::DPadLeft, false);
    in.mouseButton(0, false);
    g.step();
  };
  use(InputDevice::Keyboard);
  EXPECT_EQ(ShownGlyph(*tap), nullptr) << "the keyboard's words alone";
  use(InputDevice::Pad);
  ASSERT_EQ(TapLabel(), "Press A to Start") << "the words stay";
  platform::Image* glyph = ShownGlyph(*tap);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(LetterOf(*glyph), "A");
  EXPECT_EQ(glyph->color(), ControlPrompts::FaceColor(PadButton::A));
  EXPECT_GT(glyph->color().g, glyph->color().r) << "A is green";
  // Over the A, which stands left of the middle of "Press A to Start", inside the words.
  const platform::Rect label = platform::RectTransform::of(*tap->gameObject()).worldRect();
  const platform::Rect disc = platform::RectTransform::of(*glyph->gameObject()).worldRect();
  // The text is measured in the label's own units, so its width is multiplied by the label's scale
  // on screen before it is compared with the world rectangles.
  const float words = tap->measure(tap->text(), static_cast<float>(tap->resolvedFontSize())).x *
                      tap->gameObject()->transform().lossyScale().x;
  EXPECT_LT(disc.center().x, label.center().x) << "left of the middle";
  EXPECT_GT(disc.x, label.center().x - words * 0.5f) << "after \"Press\"";
  EXPECT_NEAR(disc.center().y, label.center().y, label.height * 0.5f);
  EXPECT_GT(disc.height, label.height * 0.4f) << "as large as the words";
  use(InputDevice::Pointer);
  EXPECT_EQ(TapLabel(), "Tap to Start");
  EXPECT_EQ(ShownGlyph(*tap), nullptr) << "the pointer's words alone";

  // The climb's hint names the climb's own button: a red B, none for a shoulder button.
  use(InputDevice::Pad);
  g.gm().StartGame();
  g.step(2);
  platform::Text* hold = UIManager::Instance()->holdPromptTextUI.get();
  ASSERT_NE(hold, nullptr);
  struct Case {
    PadButton climb;
    const char* says;
    bool disc;
  };
  const Case cases[] = {{PadButton::A, "Hold A to climb", true},
                        {PadButton::B, "Hold B to climb", true},
                        {PadButton::RightShoulder, "Hold RB to climb", false}};
  for (const Case& c : cases) {
    // The bindings in force are copied and only the climb's pad button is replaced, so the rest
    // stay as they were.
    platform::InputBindings bindings = in.bindings();
    bindings.climb.pad = c.climb;
    in.setBindings(bindings);
    g.step();
    EXPECT_EQ(hold->text(), c.says);
    platform::Image* shown = ShownGlyph(*hold);
    // This holds in both directions: a face button must have its disc and the shoulder button must
    // not, and with none there is no letter or colour left to compare.
    ASSERT_EQ(shown != nullptr, c.disc) << c.says;
    if (!shown) continue;
    EXPECT_EQ(LetterOf(*shown), ControlsPanel::ButtonLabel(c.climb)) << c.says;
    EXPECT_EQ(shown->color(), ControlPrompts::FaceColor(c.climb)) << c.says;
  }
  EXPECT_GT(ControlPrompts::FaceColor(PadButton::B).r, ControlPrompts::FaceColor(PadButton::B).g) << "B is red";
}

TEST(ControlPrompts, LoadingIsNoHint) {
  TempDir dir;
  FirstStartDone(dir.path());
  // The silent service has to be in place before the game starts; it keeps the sign-in open, and
  // with it the loading text.
  SilentSignIn silent;
  Game g(dir.path());
  ASSERT_EQ(TapLabel(), "Loading...");
  auto& in = platform::InputState::of(g.engine());
  in.keyDown(Key::Tab);
  g.step();
  EXPECT_EQ(TapLabel(), "Loading...");
  // Tab was pressed while the game was still loading, yet it counts as the last device used: once
  // the wait times out, the label goes straight to the keyboard's words.
  g.advance(g.gm().signInTimeout + 0.1);
  EXPECT_EQ(TapLabel(), "Press Space to Start") << "the label the game sets once loaded takes the keyboard's words";
}

}  // namespace
}  // namespace velmora::test
