#include "data/save_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"

namespace velmora {

namespace nrbf = platform::nrbf;

std::vector<uint8_t> EncodeSaveFile(const PlayerData& record, const SaveFileVersions& written) {
  nrbf::MemberList info;
  record.GetObjectData(info, written);
  return nrbf::writeStream(PlayerData::kClassName, kSaveLibraryName, info);
}

std::optional<LoadedSave> DecodeSaveFile(std::span<const uint8_t> bytes, std::string* error) {
  try {
    nrbf::ReadLimits limits;
    limits.maxStreamBytes = kMaxSaveFileBytes;
    nrbf::Document doc = nrbf::readStream(bytes, limits);
    const nrbf::Object& root = *doc.root();
    if (root.kind != nrbf::Object::Kind::Class || doc.classOf(root).name != PlayerData::kClassName) {
      std::string found = root.kind == nrbf::Object::Kind::Class  ? "an object of class " + doc.classOf(root).name
                          : root.kind == nrbf::Object::Kind::String ? std::string("a string")
                                                                    : std::string("an array");
      throw nrbf::FormatError(root.offset, "the root object is " + found + ", not " + std::string(PlayerData::kClassName));
    }
    nrbf::MemberReader info(doc, root);
    SaveFileVersions stored;
    PlayerData record(info, stored);
    return LoadedSave{std::move(record), std::move(stored)};
  } catch (const nrbf::FormatError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

namespace {

std::string systemError(std::string_view what, int code) { return std::string(what) + ": " + std::strerror(code); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

SaveFileRead ReadSaveFile(const std::filesystem::path& file) {
  SaveFileRead result;
  auto failWith = [&](SaveFileState state, std::string reason) {
    result.state = state;
    result.error = std::move(reason);
    return std::move(result);
  };
  // Non-blocking, so that a FIFO in its place cannot hang start-up.
  FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    const int code = errno;
    std::string reason = systemError("cannot open the file", code);
    if (code != ENOENT) return failWith(SaveFileState::Unreadable, std::move(reason));
    // A link to nothing may lead to a save on a disk that is not there right now.
    struct stat link {};
    if (::lstat(file.c_str(), &link) == 0)
      return failWith(SaveFileState::Unreadable, std::move(reason) + " (it is a link to a missing file)");
    return failWith(SaveFileState::Absent, std::move(reason));
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0)
    return failWith(SaveFileState::Unreadable, systemError("cannot inspect the file", errno));
  if (!S_ISREG(st.st_mode)) return failWith(SaveFileState::Unreadable, "it is not a regular file");
  if (static_cast<uintmax_t>(st.st_size) > kMaxSaveFileBytes)
    return failWith(SaveFileState::Damaged, "the file has " + std::to_string(st.st_size) +
                                                " bytes, more than a save file can hold (" +
                                                std::to_string(kMaxSaveFileBytes) + ")");
  // One byte more than the limit, so that a file that grew since fstat is still caught.
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failWith(SaveFileState::Unreadable, systemError("cannot read the file", errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  // Someone is writing it in place: what was read is no sign of damage.
  if (got > static_cast<size_t>(st.st_size))
    return failWith(SaveFileState::Unreadable, "the file grew while it was read");
  bytes.resize(got);
  std::string reason;
  result.save = DecodeSaveFile(bytes, &reason);
  if (!result.save) return failWith(SaveFileState::Damaged, std::move(reason));
  result.state = SaveFileState::Loaded;
  return result;
}

namespace {

// 0 on success, else errno (EEXIST when `to` exists).
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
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
  if (std::filesystem::exists(to, ec) || ec) return EEXIST;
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

std::optional<std::filesystem::path> MoveAsideUnreadable(const std::filesystem::path& file, std::string* error,
                                                         std::chrono::system_clock::time_point now) {
  const std::string base = file.filename().string() + ".unreadable-" + utcStamp(now);
  constexpr int kAttempts = 1000;
  for (int n = 0; n < kAttempts; ++n) {
    std::filesystem::path candidate = file.parent_path() / (n == 0 ? base : base + "-" + std::to_string(n));
    int code = renameNoReplace(file, candidate);
    if (code == 0) return candidate;
    if (code != EEXIST) {
      if (error) *error = systemError("cannot rename " + file.string(), code);
      return std::nullopt;
    }
  }
  if (error) *error = "every name like " + base + " is taken";
  return std::nullopt;
}

namespace {

// ".velmora.dat.tmp-" and the six letters or digits that mkstemp puts in place of "XXXXXX".
bool isInterruptedSaveName(std::string_view name, std::string_view saveName) {
  const std::string prefix = "." + std::string(saveName) + ".tmp-";
  if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
  for (char c : name.substr(prefix.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::vector<std::filesystem::path> RemoveInterruptedSaves(const std::filesystem::path& file, std::string* error) {
  namespace fs = std::filesystem;
  std::vector<fs::path> removed;
  std::string problems;
  auto note = [&](const std::string& what) { problems += (problems.empty() ? "" : "; ") + what; };
  const std::string saveName = file.filename().string();
  const fs::path dir = file.parent_path();
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory) note("cannot list " + dir.string() + ": " + ec.message());
  } else {
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      const fs::path& p = it->path();
      if (!isInterruptedSaveName(p.filename().string(), saveName)) continue;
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

}  // namespace velmora
