#pragma once
// Replays a recording in a child process: the game binary run as
// `GAME --verify-run run.rec --report report.json` in a scratch folder of its own, with limits
// on CPU time and address space, and a wall-clock backstop for a child that sleeps or hangs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::server {

struct VerifierSettings {
  std::filesystem::path gameBinary;
  std::filesystem::path scratchRoot;  // each replay gets a fresh folder below it
  int cpuSeconds = 30;                // RLIMIT_CPU
  int64_t memoryMb = 1024;            // RLIMIT_AS; 0: no limit (sanitizer builds reserve far more)
  double wallSeconds = 120;           // backstop only
};

// What the verifier reported (see the report's fields), or why there is no report.
struct VerifierReport {
  std::string result;  // "verified", "differs", "cannot-verify"
  std::string reason;
  int64_t scoreTenths = 0;
  int64_t claimedTenths = 0;
  std::string difficulty;
  bool pilot = false;
  double recordedSeconds = 0;
  // The part of it after the run left the menu, when the game asked its ticket; when the
  // report has it, the server's timing compares against it.
  std::optional<double> runSeconds;
  int64_t frames = 0;
  int64_t powerupsPicked = 0;
  double simulatedSeconds = 0;
  std::string version;
  std::string contentHash;
};

struct VerifierOutcome {
  std::optional<VerifierReport> report;
  std::string failure;  // when there is no report: "verifier timed out", ...
};

VerifierOutcome RunVerifier(const VerifierSettings& settings, const std::vector<uint8_t>& recording);
// Reads a report's JSON text (bounded by the caller); nothing when a field is missing or mistyped.
std::optional<VerifierReport> ParseVerifierReport(const std::string& text);

}  // namespace velmora::server
