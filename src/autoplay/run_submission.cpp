#include "autoplay/run_submission.h"

#include <chrono>
#include <string>

#include "meta/play_services_game_center_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/http.h"
#include "platform/services/game_service.h"
#include "platform/services/local_game_service.h"
#include "platform/services/online_game_service.h"

namespace velmora {

void SubmitRecordedRun(const RunRecorder::FinishedRun& run) {
  if (dynamic_cast<platform::LocalGameService*>(&platform::GameServices::get())) return;
  PlayServicesGameCenterManager* services = PlayServicesGameCenterManager::Instance();
  if (!services) {
    platform::Log::warning("online service: a run ended with no services manager; not submitted");
    return;
  }
  services->SubmitRun(run.board, run.score, run.bytes);
}

std::function<void(const RunRecorder::FinishedRun&)> SubmittingRuns(
    std::function<void(const RunRecorder::FinishedRun&)> then) {
  return [then = std::move(then)](const RunRecorder::FinishedRun& run) {
    SubmitRecordedRun(run);
    if (then) then(run);
  };
}

bool DeliverQueuedRuns(platform::Engine& engine, double seconds, const std::function<bool()>& stop) {
  auto* online = dynamic_cast<platform::OnlineGameService*>(&platform::GameServices::get());
  if (!online) return true;
  platform::HttpClient& http = platform::HttpClient::of(engine);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The outbox's runs go one after another, and so do the achievements the runs earned.
  while (true) {
    if (stop && stop()) break;
    if (std::chrono::steady_clock::now() >= deadline) break;
    http.poll();
    online->tick();
    // Nothing in flight after a tick: all is sent, or the server is out of reach or asked
    // to wait, and the next start sends the rest.
    if (online->requestsInFlight() == 0) break;
    http.waitForActivity(50);
  }
  const size_t left = online->outbox().items().size();
  if (left > 0) platform::Log::line("online service: " + std::to_string(left) + " run(s) wait in the outbox for the next start");
  return left == 0;
}

}  // namespace velmora
