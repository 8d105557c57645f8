#pragma once
// The one way the game reads a whole file: opened without blocking (a FIFO in its place cannot
// hang the game), refused unless it is a regular file (a link to /dev/zero, a directory, a
// device), and read up to a cap (a file that grows while it is read cannot exhaust memory).
//
//   platform::FileRead read = platform::ReadRegularFile(path, 1u << 20);
//   if (read.state == platform::FileReadState::Loaded) use(read.bytes);
//
// Only Absent says the file is not there; Unreadable is a failure to get at a file that may
// hold good data (permission denied, a link to nothing, not a plain file, an I/O error), so
// callers that write the file back must leave such a file alone.

#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

enum class FileReadState {
  Loaded,      // bytes holds the whole file
  Absent,      // no file and no link of that name (or a plain file where a folder should be)
  Unreadable,  // there, but could not be read (see error)
  TooLarge,    // a regular file of more than maxBytes; nothing was read
};

struct FileRead {
  FileReadState state = FileReadState::Absent;
  std::string bytes;    // when Loaded
  std::string error;    // otherwise why, naming the failing step ("cannot open the file: ...")
  std::uintmax_t size = 0;  // the size found, when TooLarge
};

// Reads file whole when it is a regular file of at most maxBytes bytes.
FileRead ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes);

}  // namespace platform
