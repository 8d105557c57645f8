#include "data/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/file_read.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "platform/services/atomic_file.h"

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

}  // namespace

SaveFileRead ReadSaveFile(const std::filesystem::path& file) {
  SaveFileRead result;
  platform::FileRead read = platform::ReadRegularFile(file, kMaxSaveFileBytes);
  switch (read.state) {
    case platform::FileReadState::Loaded: break;
    case platform::FileReadState::Absent: result.state = SaveFileState::Absent; break;
    case platform::FileReadState::Unreadable: result.state = SaveFileState::Unreadable; break;
    case platform::FileReadState::TooLarge:
      result.state = SaveFileState::Damaged;
      result.error = "the file has " + std::to_string(read.size) + " bytes, more than a save file can hold (" +
                     std::to_string(kMaxSaveFileBytes) + ")";
      return result;
  }
  if (read.state != platform::FileReadState::Loaded) {
    result.error = std::move(read.error);
    return result;
  }
  const auto* data = reinterpret_cast<const uint8_t*>(read.bytes.data());
  std::string reason;
  result.save = DecodeSaveFile(std::span<const uint8_t>(data, read.bytes.size()), &reason);
  if (!result.save) {
    result.state = SaveFileState::Damaged;
    result.error = std::move(reason);
    return result;
  }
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

std::vector<std::filesystem::path> RemoveInterruptedSaves(const std::filesystem::path& file, std::string* error) {
  return platform::RemoveInterruptedWrites(file, error);
}

}  // namespace velmora
