#pragma once
// A private folder for a replay's data root, below the system's temporary folder, removed when
// it goes out of scope.
//
//   std::string error;
//   auto scratch = ScratchDir::create(&error);   // "<tmp>/velmora-scratch-XXXXXX", mode 0700
//   platform::Paths::setDataRoot(scratch->path());
//
// While its process lives the folder holds a locked file, `.lock`. A process that dies without
// removing its folder (SIGKILL, a sanitizer abort, a crash) leaves the lock released, and the
// kernel releases it whatever the death: SweepStale, called at every later start, removes such
// folders and never one whose owner still runs (no process ids are guessed at).

#include <filesystem>
#include <memory>
#include <string>

namespace velmora {

class ScratchDir {
 public:
  // The folder, or null with the reason in *error.
  static std::unique_ptr<ScratchDir> create(std::string* error);
  // Removes the leftovers of dead processes below `dir` (default: the temporary folder): only
  // real folders of this user named velmora-scratch-*, whose lock file can be taken. Returns
  // how many were removed.
  static int SweepStale(const std::filesystem::path& dir = {});

  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  static constexpr const char* kPrefix = "velmora-scratch-";
  static constexpr const char* kLockName = ".lock";

 private:
  ScratchDir(std::filesystem::path path, int lock) : path_(std::move(path)), lock_(lock) {}
  std::filesystem::path path_;
  int lock_ = -1;
};

}  // namespace velmora
