#pragma once
// Checks a recording's scores by playing it again, headless, from the data it started on.
//
//   VerifyOptions v;  v.replay = "best-normal.txt";  v.workDir = someEmptyDir;
//   int rc = VerifyReplay(v, std::cout, std::cerr);   // the exit code of `velmora --verify`
//
// 0: every run scored as recorded; 1: a score differs (or the replay does not play out);
// 2: the recording cannot be verified here: unreadable or malformed, over a limit of
// RecordingLimits (size, frames, runs, simulated time), from before recordings carried their
// version and content hash, made by another version of the game or on other content, or
// without recorded scores.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "autoplay/recording.h"

namespace velmora {

// Writes a recording's start files (save, preferences, game service) below the data root,
// which must be an empty scratch folder; a recording without them writes nothing.
bool LayOutStartData(const Recording& recording, std::string& error);

struct VerifyOptions {
  std::filesystem::path replay;
  // An empty directory that becomes the data root while the replay runs (the player's own
  // data is never touched); its old root is not restored.
  std::filesystem::path workDir;
  // The version check's address during the replay; empty (the default): no check, so the
  // network never decides what the replay shows.
  std::string versionURL;
  uint64_t frameLimit = 0;              // --frames: replay at most this many frames (0: all)
  std::function<bool()> stopRequested;  // true stops the replay (a termination signal)
  RecordingLimits limits;               // past any of them the recording cannot be verified (2)
};

enum VerifyResult { kVerified = 0, kScoreDiffers = 1, kCannotVerify = 2 };

int VerifyReplay(const VerifyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace velmora
