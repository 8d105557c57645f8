#pragma once
// The JSON files of the local platform services (game service, notifications), below
// <persistent data>/Services. Reads are bounded; writes replace the file atomically (not
// when it already holds the same bytes).
//
//   ServiceFile file(path, "notifications");
//   nlohmann::json root;
//   if (file.load(root, kMaxBytes, decode)) ...      // decode checks every field
//   file.save(root);
//
// A file that was read and does not decode is moved aside (never overwritten) and logged; the
// service then starts empty. A file that exists but cannot be read stays where it is and this
// session never writes over it (saves are refused and logged once): so is a link to nothing, a
// FIFO or anything else that is not a regular file. Temporaries that a killed save left beside
// the file are removed when it loads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// The folder of the services' files (created on first save).
std::filesystem::path ServicesDataPath();

// Identifiers of leaderboards, achievements and channels: 1..64 bytes of letters, digits and
// "_-.:"; anything else is refused wherever an identifier is taken.
bool IsValidServiceId(std::string_view id);

enum class ServiceFileState { Missing, Loaded, Damaged, Unreadable };

class ServiceFile {
 public:
  // Checks the parsed root; returns an empty string when it is good, else what is wrong.
  using Decoder = std::function<std::string(const nlohmann::json& root)>;

  ServiceFile(std::filesystem::path path, std::string what) : path_(std::move(path)), what_(std::move(what)) {}

  // Reads and decodes the file. Returns true when it was loaded; a missing file is not an
  // error (state Missing). maxBytes bounds the file size.
  bool load(std::uintmax_t maxBytes, const Decoder& decode);
  // Writes the document atomically; false (logged) when it could not be written or when the
  // file may not be replaced in this session.
  bool save(const nlohmann::json& root);

  ServiceFileState state() const { return state_; }
  const std::filesystem::path& path() const { return path_; }
  // Where the damaged file was moved, when it was.
  const std::filesystem::path& movedTo() const { return movedTo_; }

 private:
  std::filesystem::path path_;
  std::string what_;  // for log lines: "game service", "notifications"
  std::filesystem::path movedTo_;
  ServiceFileState state_ = ServiceFileState::Missing;
  bool refusalLogged_ = false;
};

}  // namespace platform
