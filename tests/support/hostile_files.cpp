#include "support/hostile_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "support/test_files.h"

namespace velmora::test {

namespace fs = std::filesystem;

const char* HostileName(HostileKind kind) {
  switch (kind) {
    case HostileKind::Fifo: return "a FIFO";
    case HostileKind::LinkToZero: return "a link to /dev/zero";
    case HostileKind::DanglingLink: return "a link to nothing";
    case HostileKind::Directory: return "a directory";
    case HostileKind::Oversize: return "a 1 GiB file";
  }
  return "?";
}

void MakeHostile(HostileKind kind, const fs::path& file) {
  std::error_code ec;
  fs::remove_all(file, ec);
  fs::create_directories(file.parent_path(), ec);
  switch (kind) {
    case HostileKind::Fifo: ::mkfifo(file.c_str(), 0644); break;
    case HostileKind::LinkToZero: fs::create_symlink("/dev/zero", file, ec); break;
    case HostileKind::DanglingLink: fs::create_symlink(file.parent_path() / "unmounted" / "gone", file, ec); break;
    case HostileKind::Directory: writeAll(file / "inside", "someone else's"); break;
    case HostileKind::Oversize: {
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) {
        [[maybe_unused]] int rc = ::ftruncate(fd, off_t{1} << 30);
        ::close(fd);
      }
      break;
    }
  }
}

std::string DescribeEntry(const fs::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return "nothing";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    return "link -> " + fs::read_symlink(path, ec).string();
  }
  if (S_ISDIR(st.st_mode)) {
    std::string names;
    for (const std::string& n : namesIn(path)) names += " " + n + "=" + readAll(path / n);
    return "directory [" + names + " ]";
  }
  if (S_ISREG(st.st_mode))
    return "file inode " + std::to_string(st.st_ino) + ", " + std::to_string(st.st_size) + " bytes";
  return "other";
}

bool LeftAsItWas(HostileKind kind, const fs::path& file, const std::string& before) {
  if (DescribeEntry(file) == before) return true;
  if (kind != HostileKind::Oversize) return false;
  for (const std::string& name : namesIn(file.parent_path()))
    if (name.starts_with(file.filename().string() + ".") && DescribeEntry(file.parent_path() / name) == before)
      return true;
  return false;
}

}  // namespace velmora::test
