#include <gtest/gtest.h>

#include "platform/automation/input_script.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;

TEST(InputScript, ReadsEveryEventKind) {
  std::string error;
  auto script = InputScript::parse(
      "# a comment\n"
      "3 down 540 960\n"
      "\n"
      "4 move 560.5 900\r\n"
      "  5 up\n"
      "7 click Canvas/Panel/Ok\n"
      "7 back",
      &error);
  ASSERT_TRUE(script) << error;
  const auto& e = script->events();
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].frame, 3u);
  EXPECT_EQ(e[0].action, ScriptAction::Down);
  EXPECT_EQ(e[0].position, Vector2(540, 960));
  EXPECT_EQ(e[0].line, 2);
  EXPECT_EQ(e[1].position, Vector2(560.5f, 900));
  EXPECT_EQ(e[2].action, ScriptAction::Up);
  EXPECT_EQ(e[3].action, ScriptAction::Click);
  EXPECT_EQ(script->path(e[3]), "Canvas/Panel/Ok");
  EXPECT_EQ(e[4].action, ScriptAction::Back);
  EXPECT_EQ(e[4].line, 7);
}

TEST(InputScript, RefusesABadLineByItsNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1 down 10 10\nx down 1 2", "line 2: expected a frame number"},
      {"-1 up", "line 1: expected a frame number"},
      {"4", "line 1: expected an event"},
      {"\n\n4 jump", "line 3: unknown event \"jump\""},
      {"4 down 10", "line 1: expected \"FRAME down X Y\""},
      {"4 move 1 2 3", "line 1: expected \"FRAME move X Y\""},
      {"4 down ten 2", "line 1: X and Y must be numbers"},
      {"4 down nan 2", "line 1: X and Y must be numbers"},
      {"4 up now", "line 1: expected \"FRAME up\""},
      {"4 click", "line 1: expected \"FRAME click PATH\""},
      {"4 back 2", "line 1: expected \"FRAME back\""},
      {"4 key", "line 1: expected \"FRAME key NAME\""},
      {"4 key Hyper", "line 1: unknown key \"Hyper\""},
      {"4 keydown Left Shift Now", "line 1: unknown key \"Left Shift Now\""},
      {"4 pad", "line 1: expected \"FRAME pad BUTTON\""},
      {"4 pad z", "line 1: unknown controller button \"z\""},
      {"4 padup a b", "line 1: expected \"FRAME padup BUTTON\""},
      {"5 up\n4 up", "line 2: frame 4 comes after frame 5"},
      {"18446744073709551616 up", "line 1: expected a frame number"},
      {"4 down 1e39 2", "line 1: X and Y must be numbers"},
      {"4 down 0x10 2", "line 1: X and Y must be numbers"},
      {"4 up 1 2 3 4 5 6", "line 1: expected \"FRAME up\""},
      {"4 \x1b[2Jwipe", "line 1: unknown event \"?[2Jwipe\""},
      {"123456789012345678901234567890123456789 up", "line 1: expected a frame number, found \"12345678901234567890123456789012...\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, &error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

TEST(InputScript, OneFrameHoldsAtMostSoManyEvents) {
  auto burst = [](uint64_t frame, size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += std::to_string(frame) + (i % 2 ? " up\n" : " down 1 2\n");
    return text;
  };
  const size_t most = InputScript::kMaxEventsPerFrame;
  std::string error;
  auto full = InputScript::parse(burst(3, most) + burst(4, most), &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(full->events().size(), 2 * most);
  EXPECT_FALSE(InputScript::parse("# seed 1\n" + burst(3, 2) + burst(4, most + 1), &error));
  EXPECT_EQ(error, "line " + std::to_string(4 + most) + ": more than 64 events in frame 4");
}

TEST(InputScript, LoadNamesTheFile) {
  velmora::test::TempDir dir;
  std::string error;
  EXPECT_FALSE(InputScript::load(dir.path() / "none.txt", &error));
  EXPECT_NE(error.find("none.txt"), std::string::npos);
}

TEST(InputScript, ReadsKeysAndControllerButtonsBySdlsNames) {
  std::string error;
  auto script = InputScript::parse(
      "2 key Return\n3 keydown left shift\n3 keyup Left Shift\n4 pad a\n5 paddown DPUP\n6 padup dpup\n", &error);
  ASSERT_TRUE(script) << error;
  const auto& e = script->events();
  ASSERT_EQ(e.size(), 6u);
  struct Row {
    ScriptAction action;
    int code;
  };
  const Row rows[] = {{ScriptAction::Key, static_cast<int>(Key::Return)},
                      {ScriptAction::KeyDown, static_cast<int>(Key::LeftShift)},
                      {ScriptAction::KeyUp, static_cast<int>(Key::LeftShift)},
                      {ScriptAction::Pad, static_cast<int>(PadButton::A)},
                      {ScriptAction::PadDown, static_cast<int>(PadButton::DPadUp)},
                      {ScriptAction::PadUp, static_cast<int>(PadButton::DPadUp)}};
  for (size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(e[i].action, rows[i].action) << "line " << i + 1;
    EXPECT_EQ(e[i].code, rows[i].code) << "line " << i + 1;
  }
}

TEST(InputScript, KeysAndButtonsReachTheInputInTheirFrameAndTapsLetGoAFrameLater) {
  UIScreen s({});
  auto script = InputScript::parse("3 key Tab\n4 keydown Space\n6 keyup Space\n7 pad b\n");
  ASSERT_TRUE(script);
  InputScriptPlayer& player = InputScriptPlayer::install(s.t.engine(), std::move(*script));
  InputState& input = s.input();
  s.t.step(2);  // frame 3
  EXPECT_TRUE(input.keyPressed(Key::Tab));
  s.t.step();  // 4
  EXPECT_TRUE(input.keyReleased(Key::Tab));
  EXPECT_TRUE(input.keyPressed(Key::Space));
  s.t.step();  // 5
  EXPECT_TRUE(input.keyHeld(Key::Space));
  s.t.step();  // 6
  EXPECT_TRUE(input.keyReleased(Key::Space));
  s.t.step();  // 7
  EXPECT_TRUE(input.padPressed(PadButton::B));
  EXPECT_TRUE(input.backPressed()) << "B is the back key";
  s.t.step();  // 8
  EXPECT_TRUE(input.padReleased(PadButton::B));
  EXPECT_TRUE(player.finished());
  EXPECT_FALSE(input.mouseHeld(0)) << "no pointer";
}

TEST(InputScript, EventsReachTheInputInTheirFrame) {
  UIScreen s({});
  // The screen fixture has stepped one frame already.
  auto script = InputScript::parse("3 down 100 1820\n4 move 200 1720\n6 up\n7 back");
  ASSERT_TRUE(script);
  InputScriptPlayer& player = InputScriptPlayer::install(s.t.engine(), std::move(*script));
  InputState& input = s.input();
  s.t.step();  // frame 2
  EXPECT_FALSE(input.mouseHeld(0));
  s.t.step();  // frame 3
  EXPECT_TRUE(input.mouseDown(0));
  EXPECT_EQ(input.mousePosition(), Vector2(100, 100)) << "script points are top-left pixels";
  s.t.step();  // frame 4
  EXPECT_EQ(input.mousePosition(), Vector2(200, 200));
  EXPECT_TRUE(input.mouseHeld(0));
  s.t.step(2);  // frame 6
  EXPECT_TRUE(input.mouseUp(0));
  s.t.step();  // frame 7
  EXPECT_TRUE(input.backPressed());
  EXPECT_TRUE(player.finished());
}

TEST(InputScript, AClickPressesTheElementAtItsCentre) {
  int clicks = 0;
  UIScreen s([&](Engine& e, Transform& canvas) {
    RectTransform& panel = MakeRect(e, "Panel", &canvas, {.position = {200, -300}, .size = {600, 600}});
    MakeButton(e, "Ok", &panel.transform(), {50, 50}).onClick.addListener([&] { ++clicks; });
  });
  auto script = InputScript::parse("3 click Canvas/Panel/Ok\n5 click Canvas/Panel/Missing");
  ASSERT_TRUE(script);
  InputScriptPlayer& player = InputScriptPlayer::install(s.t.engine(), std::move(*script));
  s.t.step(2);  // frames 2, 3: pressed
  EXPECT_EQ(clicks, 0);
  s.t.step();  // frame 4: released on it
  EXPECT_EQ(clicks, 1);
  s.t.step(3);
  EXPECT_EQ(player.skippedClicks(), 1);
  EXPECT_TRUE(player.finished());
}

TEST(InputScript, EveryClickOfALongScriptIsReleased) {
  int clicks = 0;
  UIScreen s([&](Engine& e, Transform& canvas) {
    RectTransform& panel = MakeRect(e, "Panel", &canvas, {.position = {200, -300}, .size = {600, 600}});
    MakeButton(e, "Ok", &panel.transform(), {50, 50}).onClick.addListener([&] { ++clicks; });
  });
  // Full frames of clicks every other frame, and clicks on nothing between them.
  std::string text;
  const int bursts = 200;
  for (int b = 0; b < bursts; ++b) {
    for (size_t i = 0; i < InputScript::kMaxEventsPerFrame; ++i) text += std::to_string(3 + 2 * b) + " click Canvas/Panel/Ok\n";
    text += std::to_string(4 + 2 * b) + " click Canvas/Panel/Gone\n";
  }
  auto script = InputScript::parse(text);
  ASSERT_TRUE(script);
  InputScriptPlayer& player = InputScriptPlayer::install(s.t.engine(), std::move(*script));
  s.t.step(2 * bursts + 4);
  EXPECT_TRUE(player.finished());
  EXPECT_EQ(clicks, bursts) << "each frame of presses is released on the button the frame after";
  EXPECT_EQ(player.skippedClicks(), bursts);
  EXPECT_FALSE(s.input().mouseHeld(0));
}

}  // namespace
