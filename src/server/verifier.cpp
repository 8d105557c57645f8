/*
 * Writes a recording into a fresh folder, forks and executes the game binary on it, and turns what
 * comes back into either a parsed report or a short failure text. RunVerifier drives the sequence:
 * set up files, arguments and limits, fork, wait in WaitFor, then pass the report file through
 * ReadBounded and ParseVerifierReport. The order matters, because the report is looked at only
 * after the child has been reaped and its status shows neither a signal nor exit code 127. Calls
 * share only the scratch root, where each works in a folder of its own.
 */
#include "server/verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cerrno>
#include <fstream>
#include <nlohmann/json.hpp>

namespace velmora::server {

namespace {

constexpr size_t kReportCap = 64 * 1024;

// Removes the recording, the report and whatever else the child left in the folder once
// RunVerifier returns, on its failure paths too. Removal errors are dropped, since a destructor
// must not throw.
struct ScratchFolder {
  std::filesystem::path path;
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

bool WriteFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A buffered write may fail only when it is flushed, so the flush comes before the stream's
  // state is read; a full disk then gives false.
  return static_cast<bool>(out.flush());
}

// The child may leave anything at the report's path: a link is not followed.
std::optional<std::string> ReadBounded(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // One byte longer than the cap, to tell a report of exactly 65536 bytes, which is accepted, from
  // a longer one, which fills all 65537 and is refused instead of being cut short.
  std::string text(kReportCap + 1, '\0');
  size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (got > kReportCap) return std::nullopt;
  text.resize(got);
  return text;
}

// Waits for the child up to `seconds`; kills it when the time runs out. The wait status, or
// nothing on a timeout.
std::optional<int> WaitFor(pid_t child, double seconds) {
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  bool finished = false;
  if (pidfd >= 0) {
    for (;;) {
      // Worked out again on each round, so a signal that interrupts poll does not extend the wait.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{pidfd, POLLIN, 0};
      const int rc = poll(&p, 1, static_cast<int>(std::min<int64_t>(left.count(), 1 << 30)));
      if (rc > 0) {
        finished = true;
        break;
      }
      if (rc < 0 && errno != EINTR) break;
    }
    close(pidfd);
  }
  // The child has not been reaped yet, so its pid cannot have passed to another process. The
  // waitpid below still runs after the kill, so no zombie is left behind.
  if (!finished && pidfd >= 0) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!finished && pidfd >= 0) return std::nullopt;
  return status;
}

}  // namespace

std::optional<VerifierReport> ParseVerifierReport(const std::string& text) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  // Typed reads only: a number outside int64 or a fraction where a count belongs is no report.
  const auto integer = [&](const char* name, bool required, int64_t& out) {
    const auto it = j.find(name);
    if (it == j.end()) return !required;
    if (!it->is_number_integer()) return false;
    // nlohmann keeps non-negative literals as unsigned, so the upper bound needs its own test:
    // 9223372036854775807 passes, and 9223372036854775808 is refused instead of wrapping to a
    // negative count.
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) return false;
    out = it->get<int64_t>();
    return true;
  };
  const auto real = [&](const char* name, bool required, double& out) {
    const auto it = j.find(name);
    if (it == j.end()) return !required;
    if (!it->is_number()) return false;
    out = it->get<double>();
    return true;
  };
  const auto string = [&](const char* name, bool required, std::string& out) {
    const auto it = j.find(name);
    if (it == j.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
  };
  VerifierReport r;
  if (!string("result", true, r.result)) return std::nullopt;
  if (r.result != "verified" && r.result != "differs" && r.result != "cannot-verify") return std::nullopt;
  // A "cannot-verify" report may consist of its result alone; the other two must also bring both
  // scores, the difficulty, the recorded seconds and the pilot flag. A field that is present with
  // the wrong type is refused in either case.
  const bool full = r.result != "cannot-verify";
  if (!string("reason", false, r.reason) || !integer("scoreTenths", full, r.scoreTenths) ||
      !integer("claimedTenths", full, r.claimedTenths) || !string("difficulty", full, r.difficulty) ||
      !real("recordedSeconds", full, r.recordedSeconds) || !integer("frames", false, r.frames) ||
      !integer("powerupsPicked", false, r.powerupsPicked) || !real("simulatedSeconds", false, r.simulatedSeconds) ||
      !string("version", false, r.version) || !string("contentHash", false, r.contentHash))
    return std::nullopt;
  if (const auto it = j.find("pilot"); it != j.end()) {
    if (!it->is_boolean()) return std::nullopt;
    r.pilot = it->get<bool>();
  } else if (full) {
    return std::nullopt;
  }
  double runSeconds = 0;
  // Left empty when absent, which keeps a missing value apart from a reported 0.
  if (j.contains("runSeconds")) {
    if (!real("runSeconds", true, runSeconds)) return std::nullopt;
    r.runSeconds = runSeconds;
  }
  return r;
}

VerifierOutcome RunVerifier(const VerifierSettings& s, const std::vector<uint8_t>& recording) {
  std::error_code error;
  std::filesystem::create_directories(s.scratchRoot, error);
  std::string pattern = (s.scratchRoot / "verify-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return {std::nullopt, "verifier could not start: no scratch folder"};
  ScratchFolder scratch{pattern};
  const std::filesystem::path recordingFile = scratch.path / "run.rec";
  const std::filesystem::path reportFile = scratch.path / "report.json";
  if (!WriteFile(recordingFile, recording)) return {std::nullopt, "verifier could not start: scratch folder not writable"};

  // Everything the child needs is built before fork: after it only async-signal-safe calls.
  const std::string binary = s.gameBinary.string();
  std::vector<std::string> args{binary, "--verify-run", recordingFile.string(), "--report", reportFile.string()};
  const std::string home = scratch.path.string();
  std::vector<std::string> env{"HOME=" + home, "XDG_DATA_HOME=" + home + "/data", "XDG_CACHE_HOME=" + home + "/cache",
                               "XDG_CONFIG_HOME=" + home + "/config", "PATH=/usr/bin:/bin", "SDL_AUDIODRIVER=dummy"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  // Both arrays point into the strings of args and env, so neither vector may change from here
  // until execve.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // The soft limit brings SIGXCPU and the hard one SIGKILL a second of CPU time later: 30 and 31
  // seconds with the default.
  const rlimit cpu{static_cast<rlim_t>(s.cpuSeconds), static_cast<rlim_t>(s.cpuSeconds) + 1};
  // Shifting by 20 turns megabytes into bytes: 1024 becomes 1073741824.
  const rlimit memory{static_cast<rlim_t>(s.memoryMb) << 20, static_cast<rlim_t>(s.memoryMb) << 20};
  const rlimit noCore{0, 0};

  const pid_t child = fork();
  if (child < 0) return {std::nullopt, "verifier could not start: fork failed"};
  if (child == 0) {
    // The child leaves through _exit, so ScratchFolder's destructor does not run in it and delete
    // the folder the parent still needs. The parent reads 127 as a failed start.
    if (chdir(home.c_str()) != 0) _exit(127);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    // Nothing of the server (its sockets, its database) stays open in the replay.
    if (syscall(SYS_close_range, 3u, ~0u, 0u) != 0)
      for (int fd = 3; fd < 4096; ++fd) close(fd);
    setrlimit(RLIMIT_CPU, &cpu);
    if (s.memoryMb > 0) setrlimit(RLIMIT_AS, &memory);
    setrlimit(RLIMIT_CORE, &noCore);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  const std::optional<int> status = WaitFor(child, s.wallSeconds);
  if (!status) return {std::nullopt, "verifier timed out"};
  if (WIFSIGNALED(*status)) {
    const int sig = WTERMSIG(*status);
    if (sig == SIGXCPU || sig == SIGKILL) return {std::nullopt, "verifier ran out of CPU time"};
    return {std::nullopt, "verifier crashed (signal " + std::to_string(sig) + ")"};
  }
  if (WIFEXITED(*status) && WEXITSTATUS(*status) == 127) return {std::nullopt, "verifier could not start"};
  // Other exit codes are not judged: once the child has exited by itself, the report alone
  // decides.
  const std::optional<std::string> text = ReadBounded(reportFile);
  if (!text) return {std::nullopt, "verifier wrote no report"};
  std::optional<VerifierReport> report = ParseVerifierReport(*text);
  if (!report) return {std::nullopt, "verifier report is malformed"};
  return {std::move(report), {}};
}

}  // namespace velmora::server
