#include "platform/core/file_read.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string systemError(const char* what, int code) { return std::string(what) + ": " + std::strerror(code); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

FileRead ReadRegularFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
  FileRead result;
  auto fail = [&](FileReadState state, std::string reason) {
    result.state = state;
    result.error = std::move(reason);
    return std::move(result);
  };
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) {
    const int code = errno;
    std::string reason = systemError("cannot open the file", code);
    // A plain file where a folder of the path should be: nothing can be there.
    if (code == ENOTDIR) return fail(FileReadState::Absent, std::move(reason));
    if (code != ENOENT) return fail(FileReadState::Unreadable, std::move(reason));
    // A link to nothing may lead to a file on a disk that is not there right now.
    struct stat link {};
    if (::lstat(file.c_str(), &link) == 0)
      return fail(FileReadState::Unreadable, std::move(reason) + " (it is a link to a missing file)");
    return fail(FileReadState::Absent, std::move(reason));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(FileReadState::Unreadable, systemError("cannot inspect the file", errno));
  if (!S_ISREG(st.st_mode)) return fail(FileReadState::Unreadable, "it is not a regular file");
  const auto size = static_cast<std::uintmax_t>(st.st_size);
  if (size > maxBytes) {
    result.size = size;
    return fail(FileReadState::TooLarge, "the file has " + std::to_string(size) + " bytes, more than " +
                                             std::to_string(maxBytes));
  }
  // One byte more than fstat said, so that a file that grew since is caught.
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(FileReadState::Unreadable, systemError("cannot read the file", errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Someone is writing it in place: what was read is neither whole nor a sign of damage.
  if (got > size) return fail(FileReadState::Unreadable, "the file grew while it was read");
  bytes.resize(got);
  result.state = FileReadState::Loaded;
  result.bytes = std::move(bytes);
  return result;
}

}  // namespace platform
