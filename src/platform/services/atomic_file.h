#pragma once
// Whole-file replacement that never leaves a half-written target: the bytes go to a temporary
// file in the same directory, are synced to disk, and the temporary is renamed over the target
// (then the directory itself is synced so the rename survives a power cut).

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Returns false (and fills error, when given) if any step failed; the target is then untouched
// and no temporary is left behind. The parent directory must exist.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

// How a file moved aside is named, beside it: "<name>.<label>-<UTC time as 20250131T235959Z>",
// and when that is taken the same with "-<n>", n counting from firstClash up to 999.
struct AsideName {
  std::string_view label;
  int firstClash;
};
// What the preference and service files call a file they could not use.
inline constexpr AsideName kDamagedAside{"damaged", 2};

// Moves a file that cannot be used out of the way, for a post-mortem, under a name that does
// not exist yet; never replaces an existing file. Returns the new path, or nothing (and
// *error, when given, says why).
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, AsideName name,
                                               std::string* error = nullptr,
                                               std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Removes the temporary files that writes of `file` left when the process stopped midway: plain
// files beside it named as WriteFileAtomically names them (".<name>.tmp-" and six letters or
// digits). Nothing else is touched. Returns the paths removed; *error says what could not be
// listed or removed (a missing directory is not an error).
std::vector<std::filesystem::path> RemoveInterruptedWrites(const std::filesystem::path& file, std::string* error = nullptr);
// The same, logged under `what` ("preferences: removed 2 temporary file(s) ...").
void RemoveInterruptedWritesLogged(const std::filesystem::path& file, std::string_view what);

// True when target is a plain file (not a link) holding exactly these bytes, so writing them
// again would change nothing on disk. A file that cannot be read counts as different.
bool FileHolds(const std::filesystem::path& target, std::string_view bytes);

// How many times WriteFileAtomically has replaced target in this process (tests count the
// game's saves with it).
size_t AtomicWriteCount(const std::filesystem::path& target);

}  // namespace platform
