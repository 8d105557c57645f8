#include "platform/services/service_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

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
  std::error_code ec;
  const bool exists = fs::exists(path_, ec);
  if (ec) {
    state_ = ServiceFileState::Unreadable;
    Log::error(what_ + ": " + path_.string() + " cannot be inspected (" + ec.message() +
               "); starting empty and not writing it this session");
    return false;
  }
  if (!exists) {
    state_ = ServiceFileState::Missing;
    return false;
  }
  std::string problem;
  std::string text;
  const auto size = fs::file_size(path_, ec);
  std::ifstream in(path_, std::ios::binary);
  if (ec || !in) {
    state_ = ServiceFileState::Unreadable;
    Log::error(what_ + ": " + path_.string() + " cannot be opened; starting empty and not writing it this session");
    return false;
  }
  if (size > maxBytes) {
    problem = "is too large (" + std::to_string(size) + " bytes)";
  } else {
    // Bounded even if the file grows between the size check and the read.
    text.resize(static_cast<size_t>(maxBytes) + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
      state_ = ServiceFileState::Unreadable;
      Log::error(what_ + ": " + path_.string() + " cannot be read; starting empty and not writing it this session");
      return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) problem = "is too large";
  }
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
  movedTo_ = MoveAside(path_);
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
  if (!WriteFileAtomically(path_, text, &error)) {
    Log::error(what_ + ": not saved: " + error);
    return false;
  }
  return true;
}

}  // namespace platform
