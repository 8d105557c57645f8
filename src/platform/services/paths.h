#pragma once
// Where the game keeps its files. Each directory is created on first use.
//   persistentDataPath  $XDG_DATA_HOME/velmora   (else ~/.local/share/velmora)
//   temporaryCachePath  $XDG_CACHE_HOME/velmora  (else ~/.cache/velmora)
//   configPath          $XDG_CONFIG_HOME/velmora (else ~/.config/velmora)
// With a data root DIR (--data-dir) they are DIR/data, DIR/cache and DIR/config instead.
// An empty or relative XDG variable is ignored, as the XDG rules say. The home is $HOME, else the
// password database's entry for the user; with neither, the XDG directories have no place
// (empty paths, and layoutProblem says why): start-up refuses then, never falling back to a
// shared folder such as /tmp.
// Portable mode (--portable, or a file portable.txt beside the program) makes the program's
// own folder the data root: <program dir>/data, <program dir>/cache, <program dir>/config.

#include <filesystem>
#include <string>

namespace platform {

class Paths {
 public:
  static void setDataRoot(std::filesystem::path dir);  // empty path: back to the XDG layout
  static std::filesystem::path persistentDataPath();
  static std::filesystem::path temporaryCachePath();
  static std::filesystem::path configPath();
  // Changes whenever setDataRoot is called, so stores opened below the old root can reopen.
  static unsigned rootGeneration();

  // $HOME when it is an absolute path, else this user's home in the password database when
  // that folder exists; empty when there is none.
  static std::filesystem::path homeDirectory();
  // Empty when every directory has a place; otherwise a sentence for the player naming the fix.
  static std::string layoutProblem();

  // The folder that holds the running program (from /proc/self/exe); empty when unknown.
  static std::filesystem::path programDirectory();
  // Whether a portable.txt beside the program asks for portable mode.
  static bool portableMarkerPresent();
  // The installed content, found relative to the program (<prefix>/bin/../share/velmora), or
  // empty when the program does not run from an installed tree (a build directory).
  static std::filesystem::path installedAssetsPath();
};

}  // namespace platform
