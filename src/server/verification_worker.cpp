// The verification workers: take a queued run, replay it in a child process, settle it.

#include "server/run_verdict.h"
#include "server/velmora_server.h"

namespace velmora::server {

void VelmoraServer::processJob(const Job& job) {
  const VerifierOutcome outcome = RunVerifier(settings_.verifier, job.recording);
  const Verdict verdict = JudgeRun(job.run, outcome, settings_.timeCheck);
  storage_.finishRun(job.run.id, verdict, clock_.nowSeconds());
  if (!verdict.accepted) {
    log("run " + std::to_string(job.run.id) + " rejected: " + verdict.reason);
    return;
  }
  if (verdict.pilot) return;
  const PlayerTotals totals = storage_.totals(job.run.playerId);
  for (const AchievementRule& rule : AchievementRules())
    if (IsEarned(rule, totals)) storage_.unlock(job.run.playerId, std::string(rule.id), clock_.nowSeconds());
}

int VelmoraServer::runPendingJobs() {
  int settled = 0;
  while (auto job = storage_.claimJob(clock_.nowMs())) {
    processJob(*job);
    ++settled;
  }
  return settled;
}

void VelmoraServer::workerLoop() {
  // Jobs held by a worker that died (a crashed server) go back to the queue after a while.
  storage_.requeueJobs(clock_.nowMs() - 15 * 60 * 1000);
  for (;;) {
    std::optional<Job> job;
    try {
      job = storage_.claimJob(clock_.nowMs());
      if (job) processJob(*job);
    } catch (const std::exception& e) {
      log(std::string("verification failed: ") + e.what());
    }
    if (job) continue;
    std::unique_lock lock(workMutex_);
    if (stopping_) return;
    // Other servers' submissions arrive without a notification: look again now and then.
    workArrived_.wait_for(lock, std::chrono::seconds(2));
    if (stopping_) return;
  }
}

}  // namespace velmora::server
