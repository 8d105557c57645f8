// How soon a press shows, in the real main scene: the frame that reads it cannot move the
// avatar any more (its physics steps ran before), and the avatar is drawn between its last two
// steps, so the climb shows in the next frame or, when that one runs no step or still draws
// the last of the fall, the one after; never later, whatever the frame's phase.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/render/render_world.h"

namespace velmora::test {
namespace {

float drawnY(Game& g) {
  return platform::RenderWorld::of(g.engine()).drawnPosition(g.engine(), g.player().transform()).y;
}

TEST(PressLatency, TheClimbIsDrawnWithinTwoFramesOfTheFrameThatReadsThePress) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.step(30);
  g.startRun();
  // Six presses, each a frame later in the five-steps-in-six-frames cycle of 50 Hz physics
  // under 60 Hz frames.
  int next = 0;
  for (int phase = 0; phase < 6; ++phase) {
    g.hold(false);
    for (int f = 0; f < 40 + phase; ++f) g.step();  // falling by now
    float last = drawnY(g);
    g.hold(true);
    g.step();  // the frame that reads the press
    ASSERT_LT(drawnY(g), last) << "phase " << phase << ": still falling as drawn";
    last = drawnY(g);
    int frames = 0;
    bool shown = false;
    while (frames < 4 && !shown) {
      g.step();
      ++frames;
      shown = drawnY(g) > last;
      last = drawnY(g);
    }
    ASSERT_TRUE(shown) << "phase " << phase;
    EXPECT_LE(frames, 2) << "phase " << phase;
    next += frames == 1;
  }
  EXPECT_GE(next, 1) << "some presses show in the very next frame";
}

}  // namespace
}  // namespace velmora::test
