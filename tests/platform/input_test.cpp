// Input as a phone reports it: button edges, touch phases, the back key.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

struct Frame {
  std::function<void(InputState&)> events;
  std::vector<TouchPhase> phases;  // of the touches seen this frame, in order
};

TEST(Input, TouchPhasesFollowThePhoneRules) {
  struct Case {
    const char* name;
    std::vector<Frame> frames;
  };
  const Case cases[] = {
      {"held still",
       {{[](InputState& in) { in.touchDown(1, {10, 10}); }, {TouchPhase::Began}},
        {[](InputState&) {}, {TouchPhase::Stationary}},
        {[](InputState&) {}, {TouchPhase::Stationary}},
        {[](InputState& in) { in.touchUp(1); }, {TouchPhase::Ended}},
        {[](InputState&) {}, {}}}},
      {"moving",
       {{[](InputState& in) { in.touchDown(1, {10, 10}); }, {TouchPhase::Began}},
        {[](InputState& in) { in.touchMove(1, {12, 10}); }, {TouchPhase::Moved}},
        {[](InputState& in) { in.touchMove(1, {12, 10}); }, {TouchPhase::Stationary}},  // no change of place
        {[](InputState& in) { in.touchCancel(1); }, {TouchPhase::Canceled}},
        {[](InputState&) {}, {}}}},
      {"tap inside one frame",
       {{[](InputState& in) {
          in.touchDown(1, {5, 5});
          in.touchUp(1);
        },
         {TouchPhase::Began}},
        {[](InputState&) {}, {TouchPhase::Stationary}},  // held still: the tap counts
        {[](InputState&) {}, {TouchPhase::Stationary}},  // until a physics step has read it
        {[](InputState&) {}, {TouchPhase::Ended}},       // the lift is not lost
        {[](InputState&) {}, {}}}},
      {"lifted on the frame after it began",
       {{[](InputState& in) { in.touchDown(1, {5, 5}); }, {TouchPhase::Began}},
        {[](InputState& in) { in.touchUp(1); }, {TouchPhase::Ended}},
        {[](InputState&) {}, {}}}},
      {"released with everything while held",
       {{[](InputState& in) { in.touchDown(1, {5, 5}); }, {TouchPhase::Began}},
        {[](InputState&) {}, {TouchPhase::Stationary}},
        {[](InputState& in) { in.releaseAll(); }, {TouchPhase::Canceled}},
        {[](InputState&) {}, {}}}},
      {"two fingers",
       {{[](InputState& in) { in.touchDown(1, {1, 1}); }, {TouchPhase::Began}},
        {[](InputState& in) { in.touchDown(2, {9, 9}); }, {TouchPhase::Stationary, TouchPhase::Began}},
        {[](InputState& in) { in.touchUp(1); }, {TouchPhase::Ended, TouchPhase::Stationary}},
        {[](InputState&) {}, {TouchPhase::Stationary}}}},
  };
  for (const Case& c : cases) {
    TestEngine t;
    InputState& in = InputState::of(t.engine());
    for (size_t f = 0; f < c.frames.size(); ++f) {
      c.frames[f].events(in);
      t.step();
      std::vector<TouchPhase> seen;
      for (int i = 0; i < Input::touchCount(); ++i) seen.push_back(Input::getTouch(i).phase);
      EXPECT_EQ(seen, c.frames[f].phases) << c.name << ", frame " << f;
    }
  }
}

TEST(Input, ButtonsReportHeldAndTheFrameTheyWentDownOrUp) {
  TestEngine t;
  InputState& in = InputState::of(t.engine());
  in.mouseButton(0, true);
  t.step();
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  t.step();
  EXPECT_TRUE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::getMouseButtonDown(0));
  in.mouseButton(0, false);
  t.step();
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  // A click inside one frame reports both edges on that frame and holds a little longer.
  in.mouseButton(0, true);
  in.mouseButton(0, false);
  t.step();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_TRUE(Input::getMouseButton(0)) << "the shortest click is held";
  t.step();
  EXPECT_TRUE(Input::getMouseButton(0)) << "and on the next frame, whose steps read it";
  EXPECT_FALSE(Input::getMouseButtonDown(0));
  EXPECT_FALSE(Input::getMouseButtonUp(0));
  t.step(3);
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::getMouseButton(7)) << "unknown buttons read as up";
}

// Reads input as the flight does: each frame's view, applied on the physics steps after it.
class Flight final : public Component {
 public:
  bool wanted = false;
  int liftedSteps = 0;
  void Update() override {
    wanted = Input::getMouseButton(0) || (Input::touchCount() > 0 && Input::getTouch(0).phase == TouchPhase::Stationary);
  }
  void FixedUpdate() override { liftedSteps += wanted; }
};

TEST(Input, TheShortestTapReachesAPhysicsStepAtAnyFrameRate) {
  for (double frameTime : {1.0 / 30, 1.0 / 60, 1.0 / 144, 1.0 / 500}) {
    for (bool finger : {false, true}) {
      for (int phase = 0; phase < 8; ++phase) {
        Flight* flight = nullptr;
        TestEngine t([&](Engine& e) { flight = e.createObject("flight")->addComponent<Flight>(); }, frameTime);
        t.step(1 + phase);
        InputState& in = InputState::of(t.engine());
        if (finger) {
          in.touchDown(0, {5, 5});
          in.touchUp(0);
        } else {
          in.mouseButton(0, true);
          in.mouseButton(0, false);
        }
        t.advance(0.2);
        const std::string name = std::string(finger ? "finger" : "mouse") + " at " +
                                 std::to_string(static_cast<int>(1 / frameTime + 0.5)) + " fps, phase " +
                                 std::to_string(phase);
        EXPECT_GE(flight->liftedSteps, 1) << name << ": the tap was lost";
        EXPECT_LE(flight->liftedSteps, 4) << name << ": a tap is no hold (two frames at 30 fps at most)";
        EXPECT_FALSE(Input::getMouseButton(0)) << name;
        EXPECT_EQ(Input::touchCount(), 0) << name;
      }
    }
  }
}

TEST(Input, ATapStillEndsWhenTheClockStands) {
  TestEngine t;
  t->time().timeScale = 0;  // no physics steps at all
  InputState& in = InputState::of(t.engine());
  in.mouseButton(0, true);
  in.mouseButton(0, false);
  in.touchDown(0, {5, 5});
  in.touchUp(0);
  t.step(10);
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Input, ReleasingEverythingLetsGoOfEveryButtonOnce) {
  TestEngine t;
  InputState& in = InputState::of(t.engine());
  in.mouseButton(0, true);
  in.mouseButton(1, true);
  t.step();
  in.releaseAll();
  t.step();
  for (int b : {0, 1}) {
    EXPECT_FALSE(Input::getMouseButton(b)) << "button " << b;
    EXPECT_TRUE(Input::getMouseButtonUp(b)) << "button " << b;
  }
  EXPECT_FALSE(Input::getMouseButtonUp(2)) << "a button that was not held reports no release";
  in.mouseButton(0, false);  // the real release arriving later changes nothing
  t.step();
  EXPECT_FALSE(Input::getMouseButtonUp(0));
}

TEST(Input, TheBackKeyCountsForOneFrame) {
  TestEngine t;
  InputState& in = InputState::of(t.engine());
  in.backKey();
  t.step();
  EXPECT_TRUE(Input::backKeyPressed());
  t.step();
  EXPECT_FALSE(Input::backKeyPressed());
  EXPECT_EQ(Input::getTouch(3).fingerId, 0) << "out of range gives an empty touch";
}

TEST(Input, WheelNotchesAddUpOverTheFrameAndLastOneFrame) {
  TestEngine t;
  InputState& in = InputState::of(t.engine());
  in.mouseWheel({0, 1});
  in.mouseWheel({0.25f, 0.5f});  // a touchpad's fractions
  t.step();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0.25f, 1.5f));
  t.step();
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

}  // namespace

namespace {

TEST(Input, KeysAndPadButtonsReportHeldAndTheFrameTheyWentDownOrUp) {
  struct Case {
    const char* name;
    std::function<void(InputState&, bool)> send;
    std::function<bool(const InputState&)> held, pressed, released;
    InputDevice device;
  };
  const Case cases[] = {
      {"key", [](InputState& in, bool down) { down ? in.keyDown(Key::W) : in.keyUp(Key::W); },
       [](const InputState& in) { return in.keyHeld(Key::W); }, [](const InputState& in) { return in.keyPressed(Key::W); },
       [](const InputState& in) { return in.keyReleased(Key::W); }, InputDevice::Keyboard},
      {"pad", [](InputState& in, bool down) { in.padButton(PadButton::Y, down); },
       [](const InputState& in) { return in.padHeld(PadButton::Y); },
       [](const InputState& in) { return in.padPressed(PadButton::Y); },
       [](const InputState& in) { return in.padReleased(PadButton::Y); }, InputDevice::Pad},
  };
  for (const Case& c : cases) {
    TestEngine t;
    InputState& in = InputState::of(t.engine());
    c.send(in, true);
    t.step();
    EXPECT_TRUE(c.pressed(in) && c.held(in)) << c.name;
    EXPECT_EQ(in.lastDevice(), c.device) << c.name;
    t.step();
    EXPECT_TRUE(!c.pressed(in) && c.held(in)) << c.name;
    c.send(in, false);
    t.step();
    EXPECT_TRUE(c.released(in) && !c.held(in)) << c.name;
    // Pressed and released between two frames: both edges, held until a physics step saw it.
    c.send(in, true);
    c.send(in, false);
    t.step();
    EXPECT_TRUE(c.pressed(in) && c.released(in) && c.held(in)) << c.name << ": a tap";
    t.step(3);
    EXPECT_FALSE(c.held(in)) << c.name << ": the tap ends";
    in.mouseButton(0, true);
    t.step();
    EXPECT_EQ(in.lastDevice(), InputDevice::Pointer) << c.name;
  }
}

TEST(Input, ActionsFollowTheBindingsAndNeverWhatTheInterfaceTook) {
  TestEngine t;
  InputState& in = InputState::of(t.engine());
  in.keyDown(Key::Space);
  t.step();
  EXPECT_TRUE(Input::actionHeld(InputAction::Climb));
  in.consume(Key::Space);
  t.step();
  EXPECT_FALSE(Input::actionHeld(InputAction::Climb)) << "taken by the interface while held";
  in.keyUp(Key::Space);
  t.step();
  in.keyDown(Key::Space);
  t.step();
  EXPECT_TRUE(Input::actionHeld(InputAction::Climb)) << "the next press is the flight's again";
  in.keyUp(Key::Space);

  InputBindings mine;
  mine.climb = {{Key::W, Key::Count}, PadButton::X};
  mine.back = {{Key::Q, Key::Count}, PadButton::Y};
  in.setBindings(mine);
  struct Case {
    const char* name;
    std::function<void(bool)> send;
    bool climbs, backs;
  };
  const Case cases[] = {
      {"W", [&](bool d) { d ? in.keyDown(Key::W) : in.keyUp(Key::W); }, true, false},
      {"pad X", [&](bool d) { in.padButton(PadButton::X, d); }, true, false},
      {"Space, no longer bound", [&](bool d) { d ? in.keyDown(Key::Space) : in.keyUp(Key::Space); }, false, false},
      {"pad A, no longer bound", [&](bool d) { in.padButton(PadButton::A, d); }, false, false},
      {"Q", [&](bool d) { d ? in.keyDown(Key::Q) : in.keyUp(Key::Q); }, false, true},
      {"pad Y", [&](bool d) { in.padButton(PadButton::Y, d); }, false, true},
      {"Escape, no longer bound", [&](bool d) { d ? in.keyDown(Key::Escape) : in.keyUp(Key::Escape); }, false, false},
  };
  t.step(4);
  for (const Case& c : cases) {
    c.send(true);
    t.step();
    EXPECT_EQ(in.actionHeld(InputAction::Climb), c.climbs) << c.name;
    EXPECT_EQ(in.backPressed(), c.backs) << c.name;
    EXPECT_FALSE(in.deviceBackPressed()) << c.name << ": the device's back key is another thing";
    c.send(false);
    t.step(4);
  }
}

TEST(Input, ACaptureTakesTheNextPressAndNothingElse) {
  TestEngine t;
  InputState& in = InputState::of(t.engine());
  in.captureNextPress();
  in.keyDown(Key::Escape);
  t.step();
  EXPECT_EQ(in.capturedKey(), Key::Escape);
  EXPECT_FALSE(in.backPressed()) << "the captured key is no back key";
  EXPECT_FALSE(in.keyPressed(Key::Escape));
  EXPECT_FALSE(in.capturing());
  t.step();
  EXPECT_EQ(in.capturedKey(), Key::Count) << "on its frame only";
  in.keyUp(Key::Escape);
  in.captureNextPress();
  in.padButton(PadButton::Start, true);
  t.step();
  EXPECT_EQ(in.capturedPad(), PadButton::Start);
  EXPECT_EQ(in.capturedKey(), Key::Count);
  in.keyDown(Key::Escape);
  t.step();
  EXPECT_TRUE(in.backPressed()) << "after the capture, keys mean what they meant";
}

TEST(Keys, NamesAreSdlsBothWaysWhateverTheCase) {
  for (int i = 0; i < kKeyCount; ++i) {
    const auto k = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  for (int i = 0; i < kPadButtonCount; ++i) {
    const auto b = static_cast<PadButton>(i);
    EXPECT_EQ(PadButtonFromName(PadButtonName(b)), b) << PadButtonName(b);
  }
  EXPECT_EQ(KeyFromName("left shift"), Key::LeftShift);
  EXPECT_EQ(KeyFromName("RETURN"), Key::Return);
  EXPECT_EQ(PadButtonFromName("DPUP"), PadButton::DPadUp);
  EXPECT_EQ(KeyFromName("Hyper"), std::nullopt);
  EXPECT_EQ(KeyFromName(""), std::nullopt);
  EXPECT_EQ(PadButtonFromName("z"), std::nullopt);
}

TEST(Keys, ABindingIsStoredAsTextAndABadTextIsRefused) {
  const InputBindings defaults;
  for (const ActionBinding& b : {defaults.climb, defaults.back, ActionBinding{{Key::Comma, Key::Count}, PadButton::Count},
                                 ActionBinding{{Key::Count, Key::Count}, PadButton::Start}}) {
    ActionBinding read;
    ASSERT_TRUE(ParseBinding(BindingText(b), read)) << BindingText(b);
    EXPECT_EQ(read, b) << BindingText(b);
  }
  EXPECT_EQ(BindingText(defaults.climb), "Space+Up|a");
  EXPECT_EQ(KeysText(defaults.back), "Escape, Backspace");
  for (const char* bad : {"", "Space", "|", "Hyper|a", "Space|zz", "A+B+C|", "+|a"}) {
    ActionBinding read = defaults.climb;
    EXPECT_FALSE(ParseBinding(bad, read)) << bad;
    EXPECT_EQ(read, defaults.climb) << bad << ": left as it was";
  }
}

}  // namespace
