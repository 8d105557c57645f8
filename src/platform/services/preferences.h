#pragma once
// Small key/value store for player settings and counters, kept at <config>/prefs.json.
// Values are 32-bit ints or strings (any bytes: strings that are not UTF-8 are escaped in the
// file and come back byte for byte). Reading a key with the other type returns the default.
//
// Writes stay in memory until save(), or until the end of the frame after saveAtEndOfFrame()
// (so that many changes of one frame are one write); the running engine saves whatever is
// still unsaved when the application quits (any use of the store attaches that hook to
// Engine::current()). Every save replaces the file atomically, and none rewrites a file that
// already holds the bytes it would write. A damaged file is moved aside under a new name
// (never overwritten), the problem is logged, and the store starts empty. A file that cannot be
// read (a link to nothing, a FIFO, not a regular file, permission denied) stays in place and
// this session never saves over it; temporaries a killed save left are removed at opening.
// The store opens on first use; when Paths::setDataRoot moves the config directory, unsaved
// writes are saved to the old file and the store reopens below the new root.
// Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Engine;

class Preferences {
 public:
  static bool hasKey(std::string_view key);
  static int getInt(std::string_view key, int defaultValue = 0);
  static void setInt(std::string_view key, int value);
  static std::string getString(std::string_view key, std::string_view defaultValue = "");
  static void setString(std::string_view key, std::string_view value);
  static void deleteKey(std::string_view key);
  static void save();  // flush to disk (nothing to do when no write is pending)
  // save() at the end of the running frame, once however often it is asked (at once outside
  // a frame). A save() before then writes the same and leaves the frame's end nothing to do.
  static void saveAtEndOfFrame();
  // for tests/start-up: (re)open the store from Paths::configPath()/prefs.json.
  // Unsaved writes are dropped.
  static void reload();

  // Adds the system that saves on application quit to this engine (once).
  static void attach(Engine& engine);
  static bool dirty();  // writes not yet saved
  // The file's text as save() would write it now, unsaved writes included (nullopt: it cannot
  // be encoded). For a replay that must start from what the game reads, not what is on disk.
  static std::optional<std::string> text();
};

}  // namespace platform
