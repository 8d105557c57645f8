// The look-ahead's decisions are pinned: recorded autoplay sessions hold its presses, so making
// the search cheaper must leave every touch where it was. Each case flies a seeded corridor and
// compares a digest of the touches, frame by frame, with the one the search gave when pinned.
#include <cstdint>
#include <cstdio>
#include <string>

#include "pilot.h"

namespace velmora::test {
namespace {

struct Flight {
  int frames = 0;
  uint64_t digest = 0xcbf29ce484222325ull;  // FNV-1a over the touches
};

Flight flyDecisions(GameMode mode, uint64_t seed, int maxFrames) {
  World w(World::difficulty(mode), seed);
  w.startRun();
  steering::Memory memory;
  Flight flight;
  for (; flight.frames < maxFrames && !w.player->isDead; ++flight.frames) {
    const bool hold = steering::ShouldHold(*w.level, *w.player, 9.0f, 0.22f, true, &memory);
    flight.digest = (flight.digest ^ (hold ? 1u : 0u)) * 0x100000001b3ull;
    w.hold(hold);
    w.t.step();
  }
  return flight;
}

std::string hex(uint64_t v) {
  char text[19];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

TEST(SteeringDecisions, EveryTouchIsTheOnePinned) {
  struct Case {
    GameMode mode;
    uint64_t seed;
    int frames;
    const char* digest;
  };
  // Hard ends in a crash well within the limit, and the searches that find no way through
  // (the costly ones, cut short by their budget) are in it too.
  const Case cases[] = {
      {GameMode::Easy, 7, 1200, "1200 62233dcede69175f"},
      {GameMode::Normal, 7, 1200, "1200 e54cfcdb2bfa385e"},
      {GameMode::Hard, 7, 1200, "782 79138186775da912"},
      {GameMode::Hard, 8, 1200, "157 8870c27861baec34"},
      {GameMode::Hard, 9, 1200, "247 20f5d6a78cd7684b"},
      {GameMode::Hard, 10, 1200, "781 8697ff5cf56465e6"},
  };
  for (const Case& c : cases) {
    const Flight flight = flyDecisions(c.mode, c.seed, c.frames);
    EXPECT_EQ(std::to_string(flight.frames) + " " + hex(flight.digest), c.digest)
        << "mode " << static_cast<int>(c.mode) << " seed " << c.seed;
  }
}

}  // namespace
}  // namespace velmora::test
