// The session's input as the crash handler keeps it: each kind of press becomes the script
// line that replays it, and a full buffer stops cleanly.

#include <gtest/gtest.h>

#include <string>

#include "platform/input/input.h"
#include "platform/automation/input_script.h"
#include "platform/automation/session_recording.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

using platform::InputState;
using platform::SessionRecorder;

struct Recorded : ::testing::Test {
  TestEngine t;
  SessionRecorder& recorder = SessionRecorder::install(t.engine());
  InputState& input = InputState::of(t.engine());
  float height() { return platform::UISystem::of(t.engine()).screenSize().y; }
  // A screen point given with the script's origin (top left).
  platform::Vector2 at(float x, float y) { return {x, height() - y}; }
};

TEST_F(Recorded, EachKindOfInputBecomesTheLineThatReplaysIt) {
  t.step(2);
  input.mouseMove(at(100, 200));
  input.mouseButton(0, true);
  input.mouseButton(0, false);  // both between two frames
  t.step();                     // frame 3
  input.mouseMove(at(10, 20));
  input.mouseButton(0, true);
  t.step();  // 4
  t.step();  // 5: held, not moved: nothing
  input.mouseMove(at(12.5f, 30));
  t.step();  // 6
  input.mouseButton(0, false);
  t.step();  // 7
  input.touchDown(4, at(300, 400));
  t.step();  // 8
  input.touchUp(4);
  t.step();  // 9: the touch ends
  t.step();  // 10: gone
  input.backKey();
  t.step();  // 11
  EXPECT_EQ(recorder.events(),
            "3 down 100 200\n3 up\n"
            "4 down 10 20\n6 move 12.5 30\n7 up\n"
            "8 down 300 400\n9 up\n"
            "11 back\n");
  EXPECT_EQ(recorder.frames(), 11u);
  std::string error;
  auto script = platform::InputScript::parse(recorder.events(), &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->events().size(), 8u);
}

TEST_F(Recorded, KeysAndControllerButtonsBecomeTheirLinesAndReplayAlike) {
  t.step(2);
  input.keyDown(platform::Key::Return);
  input.keyUp(platform::Key::Return);  // both between two frames
  t.step();                            // frame 3
  input.keyDown(platform::Key::LeftShift);
  t.step();  // 4
  t.step();  // 5: held: nothing
  input.keyUp(platform::Key::LeftShift);
  input.padButton(platform::PadButton::A, true);
  t.step();  // 6
  input.padButton(platform::PadButton::A, false);
  input.padButton(platform::PadButton::DPadLeft, true);
  input.padButton(platform::PadButton::DPadLeft, false);
  t.step();  // 7
  input.keyDown(platform::Key::Escape);
  t.step();  // 8: a bound back key is its key's line, not a second "back"
  const std::string lines =
      "3 key Return\n4 keydown Left Shift\n6 keyup Left Shift\n6 paddown a\n7 padup a\n7 pad dpleft\n"
      "8 keydown Escape\n";
  EXPECT_EQ(recorder.events(), lines);

  // Played again, the lines make the same presses in the same frames.
  TestEngine again;
  SessionRecorder& copy = SessionRecorder::install(again.engine());
  std::string error;
  auto script = platform::InputScript::parse(lines, &error);
  ASSERT_TRUE(script) << error;
  platform::InputScriptPlayer::install(again.engine(), std::move(*script));
  again.step(8);
  // A tap replays as a press and a release a frame later.
  EXPECT_EQ(copy.events(),
            "3 keydown Return\n4 keyup Return\n4 keydown Left Shift\n6 keyup Left Shift\n6 paddown a\n7 padup a\n"
            "7 paddown dpleft\n8 keydown Escape\n8 padup dpleft\n");
}

TEST(SessionRecorderCapacity, AFullBufferKeepsWholeLinesAndStops) {
  TestEngine t;
  SessionRecorder& recorder = SessionRecorder::install(t.engine(), 40);
  InputState& input = InputState::of(t.engine());
  for (int i = 0; i < 10; ++i) {
    input.backKey();
    t.step();
  }
  EXPECT_TRUE(recorder.full());
  EXPECT_EQ(recorder.events(), "1 back\n2 back\n3 back\n4 back\n5 back\n");
}

}  // namespace
}  // namespace velmora::test
