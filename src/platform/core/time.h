#pragma once
// Frame time. Read through the static accessors during a frame; the engine keeps the state.
//   deltaTime()          scaled seconds of this frame (the fixed step inside FixedUpdate)
//   time()               scaled seconds since start, at the beginning of this frame
//   unscaledDeltaTime()  real seconds of this frame, capped like deltaTime
//   frameCount()         frames begun so far (1 in the first frame)

#include <cstdint>

namespace platform {

struct TimeState {
  double time = 0;               // scaled, at the start of this frame
  double unscaledTime = 0;
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double realDeltaSeconds = 0;   // this frame's real duration before the cap (pauses and stalls included)
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  // The part of a fixed step accumulated after this frame's steps (0 to 1): how far the frame
  // lies past the last step, for drawing between steps.
  float fixedStepFraction = 0;
  int targetFrameRate = -1;      // -1: as fast as the backend goes (or vsync)
  int vSyncCount = 1;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static uint64_t frameCount();
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static int vSyncCount();
  static void setVSyncCount(int count);

  static TimeState& state();  // the running engine's
};

}  // namespace platform
