#pragma once
// One run's recording: a small file that replays that run alone, from the load of the
// main scene it was played in to its end screen, so that anyone (a board's server) can replay
// it headless and check its score.
//
// Binary, little-endian (varint: 7 bits a byte, low first, at most five), every length checked
// against what is left before it is used:
//   "VMRUN\r\n\x1a"  u16 format (1)
//   str version  str content           the game that played it, ContentHash() of its content
//   u8 difficulty (0 easy, 1 normal, 2 hard)  u8 flags (1: the pilot flew it)
//   i64 claimed score in tenths  u32 claimed score (the float's bits)  u32 powerups picked
//   u64 u64 the random generator's state and increment when the scene loaded
//   f64 fixed-step accumulator  f32 time scale  u16 u16 screen pixels  u8 orientation
//   u8 the orientation the scene was asked for at launch (0 none, 1 portrait, 2 landscape)
//   f64 real seconds covered (pauses included)
//   u32 the frame the run started in (its state became the game's)  f64 real seconds after it
//   u32 frames  u32 n, then n frame times, each a varint code, then (code & 2) a varint count
//      of frames (else one), then (code & 1) the seconds as float bits; otherwise code >> 2
//      is the zigzag change in whole microseconds from the last such frame time (a window's
//      frames: a byte or two each)
//   3 x blob (u8 present, u32 length, bytes): the save, preference and game-service files
//   u32 length, then the input events as scripted-input lines (input_script.h), frame 1
//      being the frame the scene loaded in
//   u8 the application at the load (1: focused, 2: paused)
//   u32 n, then n x (u32 frame, u8 kind): focus and pause changes (AppChange), in order
//   u64 FNV-1a of every byte before it (str: u8 length, bytes)
// The events are the scripted-input format, so new kinds of input lines need no change here.
//
//   std::vector<uint8_t> bytes = EncodeRunRecording(run);
//   RunRecording back;  std::string why;
//   if (!DecodeRunRecording(bytes, back, why)) ...   // why: "the events: line 3: ..."

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/random.h"

namespace velmora {

// What a recording from anyone may hold and make a replay cost; past any of these it is
// refused, not played. A run flown for an hour by the pilot at 60 frames a second fits.
struct RunRecordingLimits {
  size_t maxBytes = size_t(256) << 10;
  uint32_t maxFrames = 2 * 3600 * 60;     // two hours at 60 frames a second
  double maxSimulatedSeconds = 2 * 3600;  // the replay's own clock
  size_t maxStartFileBytes = size_t(64) << 10;  // each of the three start files
};

// Frames in a row that took the same time (frame seconds after the engine's cap).
struct FrameTimeRun {
  uint32_t count = 0;
  float seconds = 0;
};

// A change of the application's focus or pause, as the backend reported it in that frame.
enum class AppChange : uint8_t { FocusLost = 0, FocusGained = 1, Paused = 2, Resumed = 3 };

struct AppChangeAt {
  uint32_t frame = 0;
  AppChange change = AppChange::FocusLost;
};

// The frame time of a frame of whole microseconds, as the desktop backend gives it.
float MicrosecondsToFrameTime(int64_t microseconds);

struct RunRecording {
  static constexpr uint16_t kFormat = 1;
  std::string version;  // at most 64 printable characters
  std::string content;  // at most 64 printable characters
  int difficulty = 1;   // a GameMode
  bool pilot = false;
  int64_t claimedTenths = 0;
  float claimedScore = 0;
  uint32_t powerupsPicked = 0;  // collectibles of the run, as the game counted them
  platform::Random::State random;
  double fixedAccumulator = 0;
  float timeScale = 1;  // 0 to 1
  uint16_t screenWidth = 0, screenHeight = 0;
  uint8_t orientation = 0;  // a platform::ScreenOrientation
  int launchOrientation = -1;  // --portrait (0) or --landscape (1) for the first main scene; -1 none
  double recordedSeconds = 0;  // real time, the frames at their recorded rate, pauses included
  // The frame (from 1) in which the run started, leaving the menu: when a run played online
  // asks its server ticket. The real seconds of the frames after it, up to the end screen.
  uint32_t runStartFrame = 1;
  double runSeconds = 0;
  uint32_t frames = 0;
  std::vector<FrameTimeRun> frameTimes;  // their counts add up to frames
  std::optional<std::string> startSave, startPrefs, startServices;  // nullopt: no such file
  std::string events;
  bool startFocused = true, startPaused = false;
  std::vector<AppChangeAt> appChanges;  // frames never go backwards, none past frames

  // The replay's simulated seconds: every frame at its recorded time.
  double simulatedSeconds() const;
};

std::vector<uint8_t> EncodeRunRecording(const RunRecording& run);
// False with a one-line reason naming the part that is wrong; out is then unspecified. Time
// and memory in proportion to the bytes.
bool DecodeRunRecording(std::span<const uint8_t> bytes, RunRecording& out, std::string& error,
                        const RunRecordingLimits& limits = {});

}  // namespace velmora
