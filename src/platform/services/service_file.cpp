#include "platform/services/service_file.h"

#include <system_error>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/services/atomic_file.h"
#include "platform/services/paths.h"

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path ServicesDataPath() { return Paths::persistentDataPath() / "Services"; }

bool IsValidServiceId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == '.' || c == ':';
    if (!ok) return false;
  }
  return true;
}

bool ServiceFile::load(std::uintmax_t maxBytes, const Decoder& decode) {
  movedTo_.clear();
  // Saves are synchronous, so a temporary beside the file at load was left by a killed process.
  RemoveInterruptedWritesLogged(path_, what_);
  FileRead read = ReadRegularFile(path_, maxBytes);
  std::string problem;
  switch (read.state) {
    case FileReadState::Absent: state_ = ServiceFileState::Missing; return false;
    case FileReadState::Unreadable:
      state_ = ServiceFileState::Unreadable;
      Log::error(what_ + ": " + path_.string() + " could not be read (" + read.error +
                 "); starting empty and not writing it this session");
      return false;
    case FileReadState::TooLarge: problem = "is too large (" + std::to_string(read.size) + " bytes)"; break;
    case FileReadState::Loaded: break;
  }
  const std::string& text = read.bytes;
  if (problem.empty()) {
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) problem = "is not valid JSON";
    else if (!root.is_object()) problem = "does not hold a JSON object";
    else problem = decode(root);
  }
  if (problem.empty()) {
    state_ = ServiceFileState::Loaded;
    return true;
  }
  state_ = ServiceFileState::Damaged;
  movedTo_ = MoveAside(path_, kDamagedAside).value_or(std::filesystem::path());
  if (movedTo_.empty()) {
    // Not moved: keep it for a post-mortem rather than write over it.
    state_ = ServiceFileState::Unreadable;
    Log::error(what_ + ": " + path_.string() + " " + problem +
               "; it could not be moved aside, starting empty and not writing it this session");
  } else {
    Log::error(what_ + ": " + path_.string() + " " + problem + "; kept as " + movedTo_.string() + ", starting empty");
  }
  return false;
}

bool ServiceFile::save(const json& root) {
  if (state_ == ServiceFileState::Unreadable) {
    if (!refusalLogged_) Log::warning(what_ + ": not saved: " + path_.string() + " could not be read at start");
    refusalLogged_ = true;
    return false;
  }
  // Strings that are not UTF-8 are replaced rather than making the writer throw.
  const std::string text = root.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
  std::error_code ec;
  fs::create_directories(path_.parent_path(), ec);
  std::string error;
  if (!FileHolds(path_, text) && !WriteFileAtomically(path_, text, &error)) {
    Log::error(what_ + ": not saved: " + error);
    return false;
  }
  return true;
}

}  // namespace platform
