/*
 * Turns a verifier's outcome into an accepted or rejected Verdict. JudgeRun handles a missing
 * report itself and gives the rest to Check, which stops at the first rule broken: the verifier's
 * result, the scores, the board, the recorded time and last the real time. The later sums and
 * messages rely on the earlier tests having passed.
 */
#include "server/run_verdict.h"

#include <cmath>
#include <cstdio>

namespace velmora::server {

namespace {

Verdict Reject(std::string reason) {
  Verdict v;
  v.reason = std::move(reason);
  return v;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

static Verdict Check(const RunRow& run, const VerifierReport& r, bool timeCheck, TimeLeeway leeway);

Verdict JudgeRun(const RunRow& run, const VerifierOutcome& outcome, bool timeCheck, TimeLeeway leeway) {
  if (!outcome.report) return Reject(outcome.failure.empty() ? "verifier failed" : outcome.failure);
  Verdict v = Check(run, *outcome.report, timeCheck, leeway);
  // A rejected run still says who flew it, so its state reads right.
  v.pilot = outcome.report->pilot;
  return v;
}

static Verdict Check(const RunRow& run, const VerifierReport& r, bool timeCheck, TimeLeeway leeway) {
  if (r.result == "cannot-verify") return Reject("recording cannot be verified: " + r.reason);
  if (r.result == "differs") return Reject("replay differs from the recording: " + r.reason);
  if (r.scoreTenths != r.claimedTenths) return Reject("replay differs from the recording's score");
  if (r.claimedTenths != run.scoreTenths)
    return Reject("submitted score " + std::to_string(run.scoreTenths) + " is not the replay's " +
                  std::to_string(r.scoreTenths));
  if (r.difficulty != run.board) return Reject("recording is of a " + r.difficulty + " run, not " + run.board);
  // The ticket is asked when the run leaves the menu: the time from there is what it covers.
  const double recorded = r.runSeconds.value_or(r.recordedSeconds);
  // NaN has to be caught here: it would make both comparisons of the timing rule false and so pass
  // it. The 1e-6 forgives rounding when the timed part is nearly the whole recording.
  if (!std::isfinite(recorded) || recorded < 0 || recorded > r.recordedSeconds + 1e-6)
    return Reject("recording covers no valid time");
  // For 100 recorded seconds the default leeway is 2 + 0.02 * 100 = 4, so real times from 96 to
  // 104 seconds pass. A run without a ticket skips this rule.
  if (timeCheck && run.ticketIssuedAtMs) {
    const double real = double(run.submittedAtMs - *run.ticketIssuedAtMs) / 1000.0;
    const double allowed = leeway.seconds + leeway.fraction * recorded;
    if (real > recorded + allowed)
      return Reject("run took " + Seconds(real) + " of real time but records " + Seconds(recorded) + " (slowed down)");
    if (real < recorded - allowed)
      return Reject("run arrived " + Seconds(real) + " after its ticket but records " + Seconds(recorded) +
                    " (fast-forwarded or precomputed)");
  }
  Verdict v;
  v.accepted = true;
  v.pilot = r.pilot;
  v.powerupsPicked = r.powerupsPicked;
  v.recordedSeconds = r.recordedSeconds;
  return v;
}

}  // namespace velmora::server
