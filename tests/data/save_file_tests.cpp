// The save file's file operations: bounded reading that tells damage from a failure to read,
// moving a damaged file aside, clearing what interrupted saves left, and decoding that takes
// what a .NET reader takes.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "data/record_streams.h"
#include "data/save_file.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(SaveFile, UnreadableFileIsMovedAsideUnderAFreshName) {
  TempDir dir;
  fs::path file = dir.path() / "velmora.dat";
  // 2025-01-31 23:59:59 UTC
  auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1738367999));
  std::string error;

  writeText(file, "first bad");
  auto first = MoveAsideUnreadable(file, &error, when);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->filename(), "velmora.dat.unreadable-20250131T235959Z");

  writeText(file, "second bad");
  auto second = MoveAsideUnreadable(file, &error, when);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->filename(), "velmora.dat.unreadable-20250131T235959Z-1");

  EXPECT_EQ(contentOf(*first), "first bad") << "an earlier file is never overwritten";
  EXPECT_EQ(contentOf(*second), "second bad");
  EXPECT_FALSE(fs::exists(file));

  EXPECT_FALSE(MoveAsideUnreadable(file, &error, when)) << "nothing to move";
}

const char* stateName(SaveFileState state) {
  switch (state) {
    case SaveFileState::Loaded: return "Loaded";
    case SaveFileState::Absent: return "Absent";
    case SaveFileState::Damaged: return "Damaged";
    case SaveFileState::Unreadable: return "Unreadable";
  }
  return "?";
}

TEST(SaveFile, ReadingTellsADamagedFileFromOneItCouldNotRead) {
  TempDir dir;
  fs::path large = dir.path() / "large.dat";
  writeText(large, std::string(kMaxSaveFileBytes + 1, 'x'));
  fs::path garbage = dir.path() / "garbage.dat";
  writeText(garbage, "not a stream");
  fs::path dangling = dir.path() / "dangling.dat";
  fs::create_symlink(dir.path() / "unmounted" / "velmora.dat", dangling);
  fs::path good = dir.path() / "good.dat";
  auto bytes = EncodeSaveFile(PlayerData{}, {9, "1.0"});
  writeText(good, std::string(bytes.begin(), bytes.end()));

  const struct {
    fs::path file;
    SaveFileState state;
    const char* reason;
  } cases[] = {
      {dir.path() / "absent.dat", SaveFileState::Absent, "cannot open the file: No such file or directory"},
      {dangling, SaveFileState::Unreadable, "No such file or directory (it is a link to a missing file)"},
      {dir.path(), SaveFileState::Unreadable, "it is not a regular file"},
      {large, SaveFileState::Damaged, "more than a save file can hold"},
      {garbage, SaveFileState::Damaged, "at byte 0: the stream starts with record type 110 (unknown)"},
  };
  for (const auto& c : cases) {
    SaveFileRead read = ReadSaveFile(c.file);
    EXPECT_FALSE(read.save) << c.file;
    EXPECT_STREQ(stateName(read.state), stateName(c.state)) << c.file;
    EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.file << ": " << read.error;
  }
  SaveFileRead read = ReadSaveFile(good);
  EXPECT_EQ(read.state, SaveFileState::Loaded) << read.error;
  ASSERT_TRUE(read.save) << read.error;
  EXPECT_EQ(read.save->record, PlayerData{});
}

TEST(SaveFile, AFlippedBitInAStringCostsThatLetterNotTheSave) {
  auto bytes = FormatterStream(RecordMembers(RichRecord(), 9, "1.0"));
  const std::string name = RichRecord().playerName;  // "Ayşe": 'ş' is C5 9F
  const std::vector<uint8_t> nameBytes(name.begin(), name.end());
  auto at = std::search(bytes.begin(), bytes.end(), nameBytes.begin(), nameBytes.end());
  ASSERT_NE(at, bytes.end());
  at[2] ^= 0x40;  // C5 -> 85: a lone continuation byte, then another
  // A .NET reader stops at MessageEnd: whatever follows is not part of the save.
  bytes.insert(bytes.end(), {0x00, 0xDE, 0xAD});

  std::string error;
  auto loaded = DecodeSaveFile(bytes, &error);
  ASSERT_TRUE(loaded) << error;
  PlayerData expected = RichRecord();
  expected.playerName = "Ay\xEF\xBF\xBD\xEF\xBF\xBD" "e";
  EXPECT_EQ(loaded->record, expected);
  EXPECT_EQ(loaded->stored, (SaveFileVersions{9, "1.0"}));

  auto again = EncodeSaveFile(loaded->record, loaded->stored);
  ASSERT_TRUE(DecodeSaveFile(again, &error)) << error;
  EXPECT_EQ(DecodeSaveFile(again, &error)->record, expected) << "what was read is written back as read";
}

TEST(SaveFile, OnlyTheTemporariesOfInterruptedSavesAreRemoved) {
  TempDir dir;
  const fs::path file = dir.path() / "velmora.dat";
  writeText(file, "the save");
  const char* leftovers[] = {".velmora.dat.tmp-Ab3dE9", ".velmora.dat.tmp-000000"};
  const char* others[] = {
      "velmora.dat.unreadable-20250131T235959Z",
      ".velmora.dat.tmp-Ab3dE",    // five characters: not a mkstemp name
      ".velmora.dat.tmp-Ab3dE9x",  // seven
      ".velmora.dat.tmp-Ab_dE!",
      "velmora.dat.tmp-Ab3dE9",    // no leading dot
      ".other.dat.tmp-Ab3dE9",     // another file's
      ".velmora.dat.tmp-Ab3dE9.bak",
      "notes.txt",
  };
  for (const char* n : leftovers) writeText(dir.path() / n, "half a save");
  for (const char* n : others) writeText(dir.path() / n, n);
  fs::create_directory(dir.path() / ".velmora.dat.tmp-Dir123");
  fs::create_symlink(file, dir.path() / ".velmora.dat.tmp-Lnk123");

  std::string error;
  auto removed = RemoveInterruptedSaves(file, &error);
  EXPECT_EQ(error, "");
  std::vector<std::string> removedNames;
  for (const auto& p : removed) removedNames.push_back(p.filename().string());
  std::sort(removedNames.begin(), removedNames.end());
  EXPECT_EQ(removedNames, (std::vector<std::string>{".velmora.dat.tmp-000000", ".velmora.dat.tmp-Ab3dE9"}));
  for (const char* n : leftovers) EXPECT_FALSE(fs::exists(dir.path() / n)) << n;
  for (const char* n : others) EXPECT_EQ(contentOf(dir.path() / n), n) << n << " is not ours to remove";
  EXPECT_TRUE(fs::is_directory(dir.path() / ".velmora.dat.tmp-Dir123")) << "our writer makes no directories";
  EXPECT_TRUE(fs::is_symlink(dir.path() / ".velmora.dat.tmp-Lnk123")) << "nor links";
  EXPECT_EQ(contentOf(file), "the save");

  EXPECT_TRUE(RemoveInterruptedSaves(dir.path() / "absent" / "velmora.dat", &error).empty());
  EXPECT_EQ(error, "") << "no directory yet is a first run, not a problem";
}

}  // namespace
}  // namespace velmora::test
