#pragma once
// Hands each recorded run to the online game service, which keeps it in its outbox until the
// server has it; and lets a headless session deliver what waits there before it exits.
//
//   RunRecorder& recorder = RunRecorder::install(engine);
//   recorder.onRunRecorded = SubmittingRuns();          // or SubmittingRuns(theTestsOwnHook)
//   ...
//   DeliverQueuedRuns(engine, 20);                      // before the engine goes

#include <functional>

#include "autoplay/run_recorder.h"

namespace platform {
class Engine;
}

namespace velmora {

// Submits the run (its board, claimed score and recording) through the game's services
// manager. Only a service other than the local stand-in takes runs, so nothing is copied for
// that one.
void SubmitRecordedRun(const RunRecorder::FinishedRun& run);

// A hook for RunRecorder::onRunRecorded: submits the run, then calls `then` (when set).
std::function<void(const RunRecorder::FinishedRun&)> SubmittingRuns(
    std::function<void(const RunRecorder::FinishedRun&)> then = {});

// Moves the online service's requests on, without running frames, until it has nothing left
// to send (the outbox's runs, the achievements they earned), the server is out of reach,
// `stop` says so or `seconds` of real time have passed (a server that stops answering must
// not hold the program). What is left waits in the outbox for the next start. True when the
// outbox is empty. Nothing to do without the online service.
bool DeliverQueuedRuns(platform::Engine& engine, double seconds, const std::function<bool()>& stop = {});

}  // namespace velmora
