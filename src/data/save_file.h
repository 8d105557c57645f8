#pragma once
// The save file: the player record as one [MS-NRBF] stream whose root is a Velmora.PlayerData
// class object, and the file operations around it (a bounded read that tells a damaged file
// from one it could not read, moving a damaged file aside, clearing what an interrupted save
// left; writes go through platform::WriteFileAtomically). GameConfig and the save tool build
// on these.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/player_data.h"
#include "platform/services/atomic_file.h"

namespace velmora {

// The library name written beside the class name; any name is accepted on reading.
inline constexpr std::string_view kSaveLibraryName = "Velmora, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// A save is about 1.5 KB; a file this large is not one, and is refused before it is read.
inline constexpr size_t kMaxSaveFileBytes = size_t{1} << 20;

std::vector<uint8_t> EncodeSaveFile(const PlayerData& record, const SaveFileVersions& written);

struct LoadedSave {
  PlayerData record;
  SaveFileVersions stored;  // as read (the version fallbacks applied)
};

// Nothing, and the reason ("at byte N: ..."), when the bytes hold no readable record.
std::optional<LoadedSave> DecodeSaveFile(std::span<const uint8_t> bytes, std::string* error);
// What reading a save file came to. Only Damaged says anything about the bytes: they were read
// and hold no record, so the file may be moved aside. Unreadable is a failure to get at them
// (permission denied, too many open files, an I/O error, a link to nothing, something other
// than a plain file): the file may be a good save and must be left alone.
enum class SaveFileState { Loaded, Absent, Damaged, Unreadable };

struct SaveFileRead {
  SaveFileState state = SaveFileState::Absent;
  std::optional<LoadedSave> save;  // when Loaded
  std::string error;               // otherwise why, naming the failing step (open, size, read, decode)
};

// Reads and decodes a file. A file too large to be a save counts as damaged.
SaveFileRead ReadSaveFile(const std::filesystem::path& file);

// A damaged save is kept as "<name>.unreadable-<UTC time as 20250131T235959Z>" in its
// directory, with "-1", "-2", ... appended when that name is taken.
inline constexpr platform::AsideName kUnreadableAside{"unreadable", 1};

// platform::MoveAside under that name: never replaces an existing file.
inline std::optional<std::filesystem::path> MoveAsideUnreadable(
    const std::filesystem::path& file, std::string* error,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now()) {
  return platform::MoveAside(file, kUnreadableAside, error, now);
}

// Removes the temporary files that saves of `file` left when the game stopped midway: plain
// files beside it named as platform::WriteFileAtomically names them (".<name>.tmp-" and six
// letters or digits). Nothing else is touched. Returns the paths removed; *error says what
// could not be listed or removed (a missing directory is not an error).
std::vector<std::filesystem::path> RemoveInterruptedSaves(const std::filesystem::path& file, std::string* error);

}  // namespace velmora
