#include "platform/services/log_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/core/log.h"
#include "platform/services/paths.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxSessionBytes = 8u << 20;

struct LogFile {
  std::mutex mutex;
  std::FILE* file = nullptr;
  fs::path path;
  size_t written = 0;
  bool full = false;
  int sinkId = 0;
};

std::atomic<int> g_descriptor{-1};

LogFile& logFile() {
  static LogFile f;
  return f;
}

void setFile(LogFile& f, std::FILE* file) {
  f.file = file;
  g_descriptor.store(file ? fileno(file) : -1);
}

void writeLine(LogLevel level, std::string_view text) {
  LogFile& f = logFile();
  std::lock_guard lock(f.mutex);
  if (!f.file || f.full) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  size_t size = std::strlen(prefix) + text.size() + 1;
  if (f.written + size > kMaxSessionBytes) {
    // A runaway loop must not fill the disk; stderr still gets everything.
    std::fputs("warning: log file full, further lines go to stderr only\n", f.file);
    std::fflush(f.file);
    f.full = true;
    return;
  }
  std::fputs(prefix, f.file);
  std::fwrite(text.data(), 1, text.size(), f.file);
  std::fputc('\n', f.file);
  std::fflush(f.file);  // the last lines before a crash are the ones that matter
  f.written += size;
}

}  // namespace

void openLogFile() {
  fs::path path = Paths::temporaryCachePath() / "velmora.log";
  LogFile& f = logFile();
  {
    std::lock_guard lock(f.mutex);
    if (f.file) {
      std::FILE* old = f.file;
      setFile(f, nullptr);
      std::fclose(old);
      f.path.clear();
    }
    std::error_code ec;
    if (fs::exists(path, ec)) fs::rename(path, path.string() + ".1", ec);
    setFile(f, std::fopen(path.c_str(), "we"));  // truncate; close on exec
    if (!f.file) {
      std::fprintf(stderr, "warning: cannot open log file %s: %s\n", path.c_str(), std::strerror(errno));
      if (f.sinkId) Log::removeSink(f.sinkId);
      f.sinkId = 0;
      return;
    }
    f.path = path;
    f.written = 0;
    f.full = false;
  }
  if (!f.sinkId) f.sinkId = Log::addSink(writeLine);
}

void closeLogFile() {
  LogFile& f = logFile();
  int id;
  {
    std::lock_guard lock(f.mutex);
    id = f.sinkId;
    f.sinkId = 0;
    std::FILE* old = f.file;
    setFile(f, nullptr);
    if (old) std::fclose(old);
    f.path.clear();
  }
  if (id) Log::removeSink(id);
}

void noteInLogFile(std::string_view line) {
  LogFile& f = logFile();
  std::lock_guard lock(f.mutex);
  if (!f.file || f.full) return;
  std::fwrite(line.data(), 1, line.size(), f.file);
  std::fputc('\n', f.file);
  std::fflush(f.file);
  f.written += line.size() + 1;
}

int logFileDescriptor() { return g_descriptor.load(); }

fs::path logFilePath() {
  LogFile& f = logFile();
  std::lock_guard lock(f.mutex);
  return f.path;
}

}  // namespace platform
