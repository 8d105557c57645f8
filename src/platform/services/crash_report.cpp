#include "platform/services/crash_report.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>

#include "platform/core/log.h"
#include "platform/services/log_file.h"

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr size_t kAltStackBytes = 64u << 10;  // room for the handler when the crash is a stack overflow

// Everything the handler reads, prepared before any crash. Strings are only read there.
struct HandlerState {
  bool installed = false;
  std::string recordingPath;
  std::string logPath, keptLogPath;  // the log, and the name that keeps it past later starts
  std::string before, after;
  std::string stderrNote;  // "velmora: ... see <log>\n"
  struct sigaction previous[kSignalCount];
  std::unique_ptr<char[]> altStack;
};
HandlerState g_state;
std::atomic<const CrashRecording*> g_recorder{nullptr};
volatile sig_atomic_t g_entered = 0;

// --- async-signal-safe writing ------------------------------------------------------------
void put(int fd, const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s += w;
    n -= static_cast<size_t>(w);
  }
}
void put(int fd, const char* s) { put(fd, s, std::strlen(s)); }
void put(int fd, const std::string& s) { put(fd, s.data(), s.size()); }
void putNumber(int fd, uint64_t v, unsigned base = 10) {
  char b[24];
  size_t i = sizeof b;
  do {
    b[--i] = "0123456789abcdef"[v % base];
    v /= base;
  } while (v && i > 0);
  put(fd, b + i, sizeof b - i);
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
  }
}

void onFatalSignal(int sig, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (g_entered) {  // a fault inside the handler: die at once
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  g_entered = 1;
  int fd = logFileDescriptor();
  if (fd < 0) fd = STDERR_FILENO;
  const CrashRecording* recorder = g_recorder.load();
  const uint64_t frame = recorder ? recorder->frames() : 0;

  put(fd, "fatal: signal ");
  putNumber(fd, static_cast<uint64_t>(sig));
  put(fd, " (");
  put(fd, signalName(sig));
  put(fd, ")");
  if ((sig == SIGSEGV || sig == SIGBUS) && info && info->si_code > 0) {  // a real fault, not a raise()
    put(fd, " at address 0x");
    putNumber(fd, reinterpret_cast<uintptr_t>(info->si_addr), 16);
  }
  if (recorder) {
    put(fd, " in frame ");
    putNumber(fd, frame);
  }
  put(fd, "\nbacktrace:\n");
  void* frames[64];
  const int depth = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, depth, fd);

  if (recorder && !g_state.recordingPath.empty()) {
    const int out = ::open(g_state.recordingPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out >= 0) {
      put(out, g_state.before);
      putNumber(out, frame);
      put(out, g_state.after);
      put(out, recorder->data(), recorder->publishedSize());
      ::close(out);
      put(fd, "input recording: ");
    } else {
      put(fd, "input recording could not be written: ");
    }
    put(fd, g_state.recordingPath);
    put(fd, "\n");
  }
  put(fd, "nothing was saved after the crash\n");
  // Each start moves the last log aside and a second start drops it: a second name (a hard
  // link, so nothing is copied) keeps this one.
  if (!g_state.logPath.empty() && !g_state.keptLogPath.empty())
    ::link(g_state.logPath.c_str(), g_state.keptLogPath.c_str());
  if (fd != STDERR_FILENO) put(STDERR_FILENO, g_state.stderrNote);

  // Die of the same signal, so the parent and the system see the real cause.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  errno = savedErrno;
}

std::string stamp(std::time_t now) {
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

}  // namespace

void CrashReport::install(CrashReportSetup setup) {
  const std::time_t now = std::time(nullptr);
  g_state.before = std::move(setup.headerBeforeFrames);
  g_state.after = std::move(setup.headerAfterFrames);
  g_state.recordingPath.clear();
  g_state.keptLogPath.clear();
  const std::string name = "crash-" + stamp(now) + "-" + std::to_string(::getpid());
  const std::filesystem::path log = logFilePath();
  g_state.logPath = log.string();
  if (!setup.directory.empty()) {
    g_state.recordingPath = (setup.directory / (name + "-input.txt")).string();
    if (!log.empty()) g_state.keptLogPath = (setup.directory / (name + ".log")).string();
  }
  g_state.stderrNote = "velmora: crashed (fatal signal); backtrace in " +
                       (log.empty() ? std::string("this output")
                                    : g_state.keptLogPath.empty() ? log.string() : g_state.keptLogPath) +
                       "\n";

  // The first backtrace() loads its unwinder, which allocates: never let that be in the handler.
  void* warm[1];
  ::backtrace(warm, 1);

  if (!g_state.altStack) {
    g_state.altStack.reset(new char[kAltStackBytes]);
    stack_t stack{};
    stack.ss_sp = g_state.altStack.get();
    stack.ss_size = kAltStackBytes;
    if (::sigaltstack(&stack, nullptr) != 0) Log::warning("crash report: no alternate signal stack");
  }
  if (g_state.installed) return;
  struct sigaction action{};
  action.sa_sigaction = onFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &action, &g_state.previous[i]);
  g_state.installed = true;
}

void CrashReport::uninstall() {
  if (!g_state.installed) return;
  for (size_t i = 0; i < kSignalCount; ++i) ::sigaction(kSignals[i], &g_state.previous[i], nullptr);
  g_state.installed = false;
  g_state.recordingPath.clear();
}

std::filesystem::path CrashReport::recordingPath() { return g_state.recordingPath; }

void CrashReport::attachRecorder(const CrashRecording* recorder) { g_recorder.store(recorder); }

void CrashReport::detachRecorder(const CrashRecording* recorder) {
  const CrashRecording* expected = recorder;
  g_recorder.compare_exchange_strong(expected, nullptr);
}

std::vector<std::string> CrashReport::systemLines(const std::filesystem::path& assets) {
  std::vector<std::string> lines;
  lines.push_back(std::string("velmora ") + VELMORA_VERSION + " (" + VELMORA_APP_ID + ")");
  utsname u{};
  if (::uname(&u) == 0)
    lines.push_back(std::string("system: ") + u.sysname + " " + u.release + " " + u.version + " " + u.machine);
  else
    lines.push_back("system: unknown (uname failed)");
  lines.push_back("content: " + assets.string());
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char when[40];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &tm);
  lines.push_back(std::string("started: ") + when + ", process " + std::to_string(::getpid()));
  return lines;
}

}  // namespace platform
