#pragma once
// The header of a recording: what it tells beyond its input lines, so that anyone can replay
// it and check its scores.
//
//   # velmora recording
//   # version 0.4.0                      the game that played it
//   # content fnv1a64:9c3f...            ContentHash() of the game content it played on
//   # seed 7
//   # frames 5210
//   # start-save <base64>|none           the save file the session started from (none: no file)
//   # start-prefs <base64>|none          the preference file it started from
//   # start-services <base64>|none       the local game service's file (its stored bests)
//   # scores 57.26 12.5                  every run's score, in order
//
// Only seed and frames are required (older recordings have nothing else); the input script
// parser skips every '#' line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// What a finished session adds to its recording's header.
struct SessionFacts {
  std::vector<float> scores;              // every run's score, in order
  std::optional<std::string> startSave;   // bytes of the save file at the start; nullopt: no file
  std::optional<std::string> startPrefs;  // bytes of the preference file at the start
  std::optional<std::string> startServices;  // bytes of the local game service's file
  // False when a start file exists but could not be read: the header then leaves the start
  // lines out, and the recording replays but cannot be verified.
  bool startKnown = true;
};

// What a recording may make a replay cost; past any of these it is refused, not played. The
// defaults admit every session the game or the pilot records (the longest, the 2,000-run soak,
// is about 20 h of play, 4.4 M frames and 3.7 MB; a player's own recording stops at 8 MiB of
// input) and bound what a stranger's file can ask: a few minutes of one core (a frame costs
// 7-11 us) and about 5 bytes of memory per byte of the file.
struct RecordingLimits {
  uintmax_t maxBytes = uintmax_t(32) << 20;         // the file
  uint64_t maxFrames = uint64_t(72) * 3600 * 60;    // "# frames": 72 h of play at 60 frames a second
  size_t maxRuns = 10000;                           // runs recorded ("# scores") or replayed
  double maxSimulatedSeconds = 72.0 * 3600;         // the replay's own clock
};

struct Recording {
  uint64_t seed = 0;
  uint64_t frames = 0;
  std::string version;  // empty when the header has none
  std::string content;  // empty when the header has none
  bool hasScores = false;
  std::vector<float> scores;
  bool hasStart = false;            // the save and preference start lines were there
  std::optional<std::string> startSave, startPrefs, startServices;
  std::string text;  // the whole file
};

// Reads the header of a recording's text; false with a message when it is not one or when it
// asks more than the limits allow. Time and memory in proportion to the text.
bool ParseRecording(std::string text, Recording& out, std::string& error, const RecordingLimits& limits = {});
// Reads a recording file (its size is checked before it is read) and its header.
bool LoadRecording(const std::filesystem::path& file, Recording& out, std::string& error,
                   const RecordingLimits& limits = {});

// The header lines that follow the seed and frames lines for a finished session.
std::string SessionFactsText(const SessionFacts& facts);

// A 64-bit FNV-1a hash of the game content (every .json file below the assets folder, in
// the order of their relative paths, each as its path, a NUL, its bytes and a NUL), written
// "fnv1a64:<16 hex digits>". Computed once per assets folder.
const std::string& ContentHash();

// Bytes of a file, or nullopt when it does not exist, cannot be read or is over maxBytes.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, uintmax_t maxBytes);

std::string Base64Encode(std::string_view bytes);
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace velmora
