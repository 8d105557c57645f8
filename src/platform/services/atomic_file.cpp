#include "platform/services/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string errnoText(const char* what, const fs::path& p) {
  return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

struct WriteCounts {
  std::mutex mutex;
  std::map<fs::path, size_t> counts;
};

WriteCounts& writeCounts() {
  static WriteCounts w;
  return w;
}

void countWrite(const fs::path& target) {
  WriteCounts& w = writeCounts();
  std::lock_guard lock(w.mutex);
  ++w.counts[target.lexically_normal()];
}

void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // best effort: the data itself is already on disk
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const fs::path& target, std::string_view bytes, std::string* error) {
  fs::path dir = target.parent_path();
  // mkstemp gives a name no other writer (another process, an earlier crash) can share.
  std::string pattern = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    setError(error, errnoText("cannot create a temporary file beside", target));
    return false;
  }
  fs::path temp = pattern;
  auto fail = [&](const char* what) {
    setError(error, errnoText(what, temp));
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  // mkstemp makes the file 0600: keep the mode of the file being replaced, else the usual 0644.
  struct stat existing {};
  ::fchmod(fd, ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644);
  if (::fsync(fd) != 0) return fail("cannot sync");
  if (::close(fd) != 0) {
    setError(error, errnoText("cannot close", temp));
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    setError(error, errnoText("cannot rename over", target));
    ::unlink(temp.c_str());
    return false;
  }
  syncDirectory(dir);
  countWrite(target);
  return true;
}

namespace {

// 0 on success, else errno (EEXIST when `to` exists).
int renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int code = errno;
  if (code != EINVAL && code != ENOSYS && code != ENOTSUP) return code;
  // The file system cannot rename without replacing: a hard link fails on an existing name.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return 0;
  }
  code = errno;
  if (code == EEXIST) return code;
  std::error_code ec;
  if (fs::exists(to, ec) || ec) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string utcStamp(std::chrono::system_clock::time_point now) {
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
  return text;
}

}  // namespace

std::optional<fs::path> MoveAside(const fs::path& file, AsideName name, std::string* error,
                                  std::chrono::system_clock::time_point now) {
  const std::string base = file.filename().string() + "." + std::string(name.label) + "-" + utcStamp(now);
  constexpr int kLastClash = 999;
  for (int n = name.firstClash - 1; n <= kLastClash; ++n) {
    // The bare name first; the numbers start at firstClash.
    const bool bare = n == name.firstClash - 1;
    const fs::path candidate = file.parent_path() / (bare ? base : base + "-" + std::to_string(n));
    const int code = renameNoReplace(file, candidate);
    if (code == 0) return candidate;
    if (code != EEXIST) {
      setError(error, "cannot rename " + file.string() + ": " + std::strerror(code));
      return std::nullopt;
    }
  }
  setError(error, "every name like " + base + " is taken");
  return std::nullopt;
}

namespace {

// ".<name>.tmp-" and the six letters or digits that mkstemp puts in place of "XXXXXX".
bool isInterruptedWriteName(std::string_view name, std::string_view targetName) {
  const std::string prefix = "." + std::string(targetName) + ".tmp-";
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::vector<fs::path> RemoveInterruptedWrites(const fs::path& file, std::string* error) {
  std::vector<fs::path> removed;
  std::string problems;
  auto note = [&](const std::string& what) { problems += (problems.empty() ? "" : "; ") + what; };
  const std::string targetName = file.filename().string();
  const fs::path dir = file.parent_path();
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory) note("cannot list " + dir.string() + ": " + ec.message());
  } else {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path& p = it->path();
      if (!isInterruptedWriteName(p.filename().string(), targetName)) continue;
      std::error_code kind;
      // Our writer makes plain files; a link or a directory of that name is someone else's.
      if (!fs::is_regular_file(fs::symlink_status(p, kind))) continue;
      std::error_code gone;
      if (fs::remove(p, gone)) removed.push_back(p);
      else if (gone) note("cannot remove " + p.filename().string() + ": " + gone.message());
    }
    if (ec) note("cannot list " + dir.string() + ": " + ec.message());
  }
  if (error) *error = std::move(problems);
  return removed;
}

void RemoveInterruptedWritesLogged(const fs::path& file, std::string_view what) {
  std::string error;
  const std::vector<fs::path> removed = RemoveInterruptedWrites(file, &error);
  const std::string who(what);
  if (!removed.empty())
    Log::line(who + ": removed " + std::to_string(removed.size()) +
              " temporary file(s) that an interrupted save left beside " + file.string());
  if (!error.empty())
    Log::warning(who + ": could not clear what interrupted saves left beside " + file.string() + " (" + error + ")");
}

bool FileHolds(const fs::path& target, std::string_view bytes) {
  // A link in the target's place is replaced by a write, so it never counts as holding them.
  struct stat own {};
  if (::lstat(target.c_str(), &own) != 0 || !S_ISREG(own.st_mode)) return false;
  // Capped at the size looked for: a longer file differs, and is not read.
  FileRead read = ReadRegularFile(target, bytes.size());
  return read.state == FileReadState::Loaded && read.bytes == bytes;
}

size_t AtomicWriteCount(const fs::path& target) {
  WriteCounts& w = writeCounts();
  std::lock_guard lock(w.mutex);
  auto it = w.counts.find(target.lexically_normal());
  return it == w.counts.end() ? 0 : it->second;
}

}  // namespace platform
