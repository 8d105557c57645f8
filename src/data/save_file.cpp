#include "data/save_file.h"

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

std::vector<std::filesystem::path> RemoveInterruptedSaves(const std::filesystem::path& file, std::string* error) {
  return platform::RemoveInterruptedWrites(file, error);
}

}  // namespace velmora
