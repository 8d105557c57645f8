// Routine frames are reused once their routine ends: routines of every size, started and ended
// in any order, keep their own locals intact.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

struct Host : Component {};

// Fills its locals with its own mark, waits `frames` frames, then checks every byte.
template <size_t Bytes>
Routine Marked(unsigned char mark, int frames, int* intact, int* ended) {
  std::array<unsigned char, Bytes> locals;
  locals.fill(mark);
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  bool same = true;
  for (unsigned char b : locals) same = same && b == mark;
  *intact += same;
  ++*ended;
}

TEST(RoutineFrames, ReusedFramesNeverShareLocals) {
  Host* host = nullptr;
  TestEngine t([&](Engine& e) { host = e.createObject("host")->addComponent<Host>(); });
  t.step();
  int intact = 0, ended = 0, started = 0;
  std::vector<RoutineHandle> stopped;
  // Three sizes (one past the reused range), lengths that end them out of start order, and
  // some stopped early so their frames come back while others still run.
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 12; ++i) {
      const auto mark = static_cast<unsigned char>(round * 12 + i + 1);
      const int frames = 1 + (i * 5 + round) % 4;
      RoutineHandle h;
      switch (i % 3) {
        case 0: h = host->startRoutine(Marked<8>(mark, frames, &intact, &ended)); break;
        case 1: h = host->startRoutine(Marked<700>(mark, frames, &intact, &ended)); break;
        default: h = host->startRoutine(Marked<5000>(mark, frames, &intact, &ended)); break;
      }
      if (i % 4 == 3) host->stopRoutine(h);
      else ++started;
    }
    t.step(2);
  }
  t.step(5);
  EXPECT_EQ(ended, started);
  EXPECT_EQ(intact, started);
}

}  // namespace
