#pragma once
// Whether a replayed run is listed: the replay must reproduce the submitted score exactly, on
// the board it was submitted to, and, for a run timed by a ticket, the real time between the
// ticket and the submission must match the time the recording covers.

#include <string>

#include "server/storage.h"
#include "server/verifier.h"

namespace velmora::server {

struct TimeLeeway {
  double seconds = 2.0;   // for latency: the ticket's trip, the submission's
  double fraction = 0.02; // of the recorded time, for clocks that drift a little
};

// `timeCheck` false skips the timing rule (tests); never the replay.
Verdict JudgeRun(const RunRow& run, const VerifierOutcome& outcome, bool timeCheck, TimeLeeway leeway = {});

}  // namespace velmora::server
