#pragma once
// Copies the engine log into <cache>/velmora.log, one line per entry, written as given (warnings
// and errors carry the same "warning: " / "error: " prefix as on stderr). Each start begins a
// new file; the previous one is kept as velmora.log.1. A session's file stops growing at 8 MiB.

#include <filesystem>
#include <string_view>

namespace platform {

// Call once at start, after the data root is known. Calling it again starts a new file
// (for instance below a new data root). Failures are reported on stderr and leave the log as it was.
void openLogFile();
void closeLogFile();
// The open log file, or an empty path.
std::filesystem::path logFilePath();
// Writes a line to the log file only (not stderr): the report of the system a session runs on.
void noteInLogFile(std::string_view line);
// The open log file's descriptor, or -1. Lock-free, for the fatal-signal handler: it writes
// there with write(2) and must never wait for the lock a crashed thread may hold.
int logFileDescriptor();

}  // namespace platform
