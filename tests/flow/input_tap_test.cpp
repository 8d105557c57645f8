// The shortest taps through the real main scene: a press and release that both land between
// two frames still lift the avatar, from the mouse and from a finger.

#include <gtest/gtest.h>

#include <functional>

#include "flow_fixture.h"
#include "platform/physics/rigidbody.h"

namespace velmora::test {
namespace {

float RiseSpeed(Game& g) { return g.player().playerRigidbody->velocity().y; }

TEST(InputTap, ATapBetweenTwoFramesLiftsTheAvatar) {
  struct Case {
    const char* name;
    std::function<void(platform::InputState&)> tap;
  };
  const Case cases[] = {
      {"mouse click", [](platform::InputState& in) {
         in.mouseMove({540, 900});
         in.mouseButton(0, true);
         in.mouseButton(0, false);
       }},
      {"finger tap", [](platform::InputState& in) {
         in.touchDown(0, {540, 900});
         in.touchUp(0);
       }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    FirstStartDone(dir.path());
    Game g(dir.path());
    g.startRun();
    g.advance(0.3);  // falling
    // Every place of the tap among the frames and physics steps (five steps to six frames).
    for (int phase = 0; phase < 6; ++phase) {
      g.advance(0.1);
      g.step(phase);
      ASSERT_LT(RiseSpeed(g), 0.0f) << c.name;
      c.tap(platform::InputState::of(g.engine()));
      bool rose = false;
      for (int frame = 0; frame < 4 && !rose; ++frame) {
        g.step();
        rose = RiseSpeed(g) > 0.0f;
      }
      EXPECT_TRUE(rose) << c.name << ", phase " << phase << ": the tap was lost";
      g.advance(0.6);  // a tap's lift is spent by now
      EXPECT_LT(RiseSpeed(g), 0.0f) << c.name << ", phase " << phase << ": a tap is not a hold";
    }
  }
}

}  // namespace
}  // namespace velmora::test
