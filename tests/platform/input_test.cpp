// Input as a phone reports it: button edges, touch phases, the back key.
#include <gtest/gtest.h>

#include <functional>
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
        {[](InputState&) {}, {TouchPhase::Stationary}},  // held still for a frame: the tap counts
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
  // A click inside one frame reports both edges and holds for that frame only.
  in.mouseButton(0, true);
  in.mouseButton(0, false);
  t.step();
  EXPECT_TRUE(Input::getMouseButtonDown(0));
  EXPECT_TRUE(Input::getMouseButtonUp(0));
  EXPECT_TRUE(Input::getMouseButton(0)) << "the shortest click is held for one frame";
  t.step();
  EXPECT_FALSE(Input::getMouseButton(0));
  EXPECT_FALSE(Input::getMouseButtonDown(0));
  EXPECT_FALSE(Input::getMouseButtonUp(0));
  EXPECT_FALSE(Input::getMouseButton(7)) << "unknown buttons read as up";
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
