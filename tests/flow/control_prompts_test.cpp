// The control hints follow the device used last, in the real main scene.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "ui/control_prompts.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::InputDevice;
using platform::Key;
using platform::PadButton;
using Hint = ControlPrompts::Hint;

TEST(ControlPrompts, EachHintInTheWordsOfEachDevice) {
  platform::InputBindings mine;
  mine.climb = {{Key::W, Key::Count}, PadButton::RightShoulder};
  platform::InputBindings none;
  none.climb = {{Key::Count, Key::Count}, PadButton::Count};
  struct Case {
    Hint hint;
    InputDevice device;
    const platform::InputBindings* bindings;
    const char* says;
  };
  const platform::InputBindings defaults;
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

std::string TapLabel() {
  platform::SceneObject* label = UIManager::Instance()->primary->tapToStartTextUI.get();
  auto* text = label ? label->getComponent<platform::Text>() : nullptr;
  return text ? text->text() : "";
}

TEST(ControlPrompts, TheMenuAndTheRunSayWhatTheLastDevicePresses) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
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
  g.gm().StartGame();
  g.step(2);
  platform::Text* hold = UIManager::Instance()->holdPromptTextUI.get();
  ASSERT_NE(hold, nullptr);
  EXPECT_TRUE(hold->gameObject()->activeInHierarchy());
  EXPECT_EQ(hold->text(), "Hold Space to climb");
}

TEST(ControlPrompts, LoadingIsNoHint) {
  TempDir dir;
  FirstStartDone(dir.path());
  SilentSignIn silent;
  Game g(dir.path());
  ASSERT_EQ(TapLabel(), "Loading...");
  auto& in = platform::InputState::of(g.engine());
  in.keyDown(Key::Tab);
  g.step();
  EXPECT_EQ(TapLabel(), "Loading...");
  g.advance(g.gm().signInTimeout + 0.1);
  EXPECT_EQ(TapLabel(), "Press Space to Start") << "the label the game sets once loaded takes the keyboard's words";
}

}  // namespace
}  // namespace velmora::test
