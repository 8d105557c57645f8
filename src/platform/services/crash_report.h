#pragma once
// What a session leaves behind when it dies of a fatal signal (SIGSEGV, SIGABRT, SIGBUS,
// SIGFPE, SIGILL): the signal and a backtrace at the end of the log file, and the session's
// input so far as a recording beside it, <dir>/crash-<start stamp>-<pid>-input.txt, which
// replays with --replay. The log is also kept as <dir>/crash-<start stamp>-<pid>.log (later
// starts rotate velmora.log away). Then the process dies of the same signal: no save, no
// exit handlers.
//
// The handler is async-signal-safe: everything it needs (the file name, the recording's
// header, an alternate stack, the backtrace machinery) is prepared by install(); at the
// crash it only reads atomics and calls write(2), open(2), link(2), backtrace and
// backtrace_symbols_fd (which writes to a descriptor and never allocates).
//
//   CrashReport::install({dir, before, after});   // after openLogFile()
//
// The recording is `before` + the last recorded frame + `after` + the recorded lines: the
// caller splits its recording header around the frame count, so the file keeps that
// header's form whatever it holds.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The session's input as a crash writes it out (the session recorder is one). The handler
// calls these from the signal, so they read atomics and a buffer that never moves.
class CrashRecording {
 public:
  virtual uint64_t frames() const = 0;       // the last frame whose input is recorded
  virtual const char* data() const = 0;      // the lines
  virtual size_t publishedSize() const = 0;  // how many bytes of them are whole

 protected:
  ~CrashRecording() = default;
};

struct CrashReportSetup {
  std::filesystem::path directory;  // where the recording goes (the log's folder)
  std::string headerBeforeFrames;   // e.g. "# velmora recording\n# seed 7\n# frames "
  std::string headerAfterFrames;    // e.g. "\n"
};

class CrashReport {
 public:
  // Installs the handlers (again: replaces the setup). The recording's file name is fixed now.
  static void install(CrashReportSetup setup);
  // Puts the default handlers back (tests).
  static void uninstall();
  // The file a crash now would write its recording to; empty before install.
  static std::filesystem::path recordingPath();

  // The recording whose lines a crash keeps (SessionRecorder calls these itself).
  static void attachRecorder(const CrashRecording* recorder);
  static void detachRecorder(const CrashRecording* recorder);

  // The lines that open a session's log: version, app id, system, content folder.
  static std::vector<std::string> systemLines(const std::filesystem::path& assets);
};

}  // namespace platform
