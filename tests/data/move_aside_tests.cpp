// The one way a file that cannot be used is moved aside: the preference and service files as
// "<name>.damaged-<time>", the save as "<name>.unreadable-<time>", each numbering clashes its
// own way, and an earlier copy is never overwritten.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/save_file.h"
#include "platform/services/atomic_file.h"
#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

TEST(MoveAside, EachKindKeepsItsNamesAndNeverOverwrites) {
  // 2025-01-31 23:59:59 UTC
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1738367999));
  const struct {
    const char* file;
    platform::AsideName name;
    std::vector<std::string> kept;
  } kinds[] = {
      {"prefs.json",
       platform::kDamagedAside,
       {"prefs.json.damaged-20250131T235959Z", "prefs.json.damaged-20250131T235959Z-2",
        "prefs.json.damaged-20250131T235959Z-3"}},
      {"velmora.dat",
       kUnreadableAside,
       {"velmora.dat.unreadable-20250131T235959Z", "velmora.dat.unreadable-20250131T235959Z-1",
        "velmora.dat.unreadable-20250131T235959Z-2"}},
  };
  for (const auto& k : kinds) {
    TempDir dir;
    const fs::path file = dir.path() / k.file;
    for (size_t i = 0; i < k.kept.size(); ++i) {
      writeAll(file, "bad " + std::to_string(i));
      std::string error;
      auto moved = platform::MoveAside(file, k.name, &error, when);
      ASSERT_TRUE(moved) << k.file << ": " << error;
      EXPECT_EQ(moved->parent_path(), dir.path());
      EXPECT_EQ(moved->filename(), k.kept[i]) << k.file;
      EXPECT_FALSE(fs::exists(file)) << k.file;
    }
    for (size_t i = 0; i < k.kept.size(); ++i)
      EXPECT_EQ(readAll(dir.path() / k.kept[i]), "bad " + std::to_string(i)) << k.kept[i] << " was overwritten";

    std::string error;
    EXPECT_FALSE(platform::MoveAside(file, k.name, &error, when)) << k.file << ": nothing to move";
    EXPECT_EQ(error, "cannot rename " + file.string() + ": No such file or directory");
  }
}

}  // namespace
}  // namespace velmora::test
