#pragma once
// The one seedable random generator (PCG32). Same seed, same sequence, on every platform.
//   Range(int lo, int hi)     -> [lo, hi)   (lo when hi <= lo)
//   Range(float lo, float hi) -> [lo, hi]   both ends reachable
//   value()                   -> [0, 1]

#include <cstdint>

namespace platform {

class Random {
 public:
  static void initState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float value();
  static uint32_t nextBits();

  // The generator's whole state, so that a stretch of play can be replayed from its middle.
  struct State {
    uint64_t state = 0;
    uint64_t inc = 1;
  };
  static State saveState() { return {state_, inc_}; }
  // inc must be odd (every state saveState gives is); an even one is made odd.
  static void restoreState(State s) { state_ = s.state, inc_ = s.inc | 1u; }

  // Maps raw generator bits onto [lo, hi]: bits 0 gives lo, 0xFFFFFFFF gives hi exactly.
  static float floatFromBits(uint32_t bits, float lo, float hi);

 private:
  static uint64_t state_;
  static uint64_t inc_;
};

}  // namespace platform
