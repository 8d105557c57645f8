#include "autoplay/scratch_dir.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmora {

namespace {

std::filesystem::path temporaryFolder() {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : dir;
}

}  // namespace

std::unique_ptr<ScratchDir> ScratchDir::create(std::string* error) {
  std::string dir = (temporaryFolder() / (std::string(kPrefix) + "XXXXXX")).string();
  if (!mkdtemp(dir.data())) {
    if (error) *error = "cannot make a scratch folder below " + temporaryFolder().string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // Locked under another name, then renamed: a sweep never sees the lock file unlocked.
  const std::string lockFile = dir + "/" + kLockName;
  const std::string unready = lockFile + ".new";
  const int fd = ::open(unready.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(unready.c_str(), lockFile.c_str()) != 0) {
    if (error) *error = "cannot lock the scratch folder " + dir + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return nullptr;
  }
  return std::unique_ptr<ScratchDir>(new ScratchDir(dir, fd));
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  if (lock_ >= 0) ::close(lock_);
}

int ScratchDir::SweepStale(const std::filesystem::path& where) {
  const std::filesystem::path dir = where.empty() ? temporaryFolder() : where;
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::filesystem::path folder = it->path();
    if (folder.filename().string().rfind(kPrefix, 0) != 0) continue;
    // Another user's folder, or a link planted under the name, is not ours to remove.
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) continue;
    // No lock file: a folder being set up this moment (see create); leave it.
    const int fd = ::open((folder / kLockName).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat lock {};
    if (::fstat(fd, &lock) == 0 && S_ISREG(lock.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code removeError;
      if (std::filesystem::remove_all(folder, removeError) > 0 && !removeError) ++removed;
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace velmora
