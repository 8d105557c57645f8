#pragma once
// Checks one run's recording (run_recording.h) by playing the run again, headless, from the
// state it started from, and comparing the score.
//
//   RunVerifyOptions v;  v.file = "run.vmrun";  v.workDir = someEmptyDir;
//   RunVerifyResult r = VerifyRun(v);
//   r.code: kVerified (0), kScoreDiffers (1), kCannotVerify (2), as `velmora --verify`
//   RunReportJson(r)  the report of `velmora --verify-run FILE --report OUT.json`
//
// Cannot verify (2): unreadable, malformed or over a limit of RunRecordingLimits, made by
// another game version or on other content. Differs (1): the replayed run ends in another
// frame, on another difficulty, or with another score than the recording claims.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "autoplay/replay_verify.h"
#include "autoplay/run_recording.h"

namespace velmora {

struct RunVerifyOptions {
  std::filesystem::path file;
  // An empty directory that becomes the data root while the run replays (the player's own
  // data is never touched); its old root is not restored.
  std::filesystem::path workDir;
  std::function<bool()> stopRequested;  // true stops the replay (cannot verify)
  RunRecordingLimits limits;
};

struct RunVerifyResult {
  int code = kCannotVerify;
  std::string reason;       // one line; empty when verified
  bool decoded = false;     // the fields below from the recording are known
  RunRecording recording;   // as read (its events and start files are dropped once played)
  bool replayed = false;    // the run was played again (the replay's fields are known)
  float score = 0;          // the replayed score
  int64_t scoreTenths = 0;
  uint32_t powerupsPicked = 0;
  double simulatedSeconds = 0;  // the replay's clock when it ended
  uint64_t framesPlayed = 0;
};

RunVerifyResult VerifyRun(const RunVerifyOptions& options);

// {"result","reason","scoreTenths","claimedTenths","difficulty","pilot","recordedSeconds",
//  "runSeconds","frames","version","contentHash","powerupsPicked","simulatedSeconds"}:
// recordedSeconds is the real time of every frame recorded (from the scene's load), runSeconds
// that of the frames after the run left the menu, when an online run asks its ticket.
nlohmann::ordered_json RunReportJson(const RunVerifyResult& result);

// What `velmora --verify-run` prints: the verdict on out, the reason on err.
void PrintRunVerdict(const std::string& name, const RunVerifyResult& result, std::ostream& out, std::ostream& err);

}  // namespace velmora
