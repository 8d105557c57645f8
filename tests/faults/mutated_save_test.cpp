// Save files mutated from valid streams (bit flips, truncations, splices, stray lengths) through
// the load path and through the real main scene's start-up: never a crash, a record when the
// bytes still decode, and otherwise the file kept aside byte for byte and a fresh start.

#include <gtest/gtest.h>

#include <random>

#include "data/game_config.h"
#include "data/record_streams.h"
#include "data/save_file.h"
#include "faults_fixture.h"
#include "flow/flow_fixture.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Valid save streams: ours, and ones laid out as the .NET formatter lays them out.
std::vector<Bytes> ValidStreams() {
  return {
      EncodeSaveFile(PlayerData{}, {9, "0.1.0"}),
      EncodeSaveFile(RichRecord(), {9, "2.3.1"}),
      FormatterStream(With(RecordMembers(PlayerData{}, 9, "1.0.3"), "playerName", Null{})),
      FormatterStream(RecordMembers(RichRecord(), 5, "0.5")),
      FormatterStream(RecordMembers(RichRecord(), 7, std::nullopt)),
  };
}

// One mutation of a valid stream; what it did goes in *what for the failure message.
Bytes Mutate(const std::vector<Bytes>& valid, std::mt19937& random, std::string* what) {
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  Bytes b = valid[pick(valid.size())];
  switch (pick(5)) {
    case 0: {  // a few bit flips
      size_t flips = 1 + pick(8);
      *what = std::to_string(flips) + " bit flips";
      for (size_t i = 0; i < flips; ++i) b[pick(b.size())] ^= static_cast<uint8_t>(1u << pick(8));
      break;
    }
    case 1: {
      size_t keep = pick(b.size());
      *what = "truncated to " + std::to_string(keep);
      b.resize(keep);
      break;
    }
    case 2: {  // the head of one stream on the tail of another
      const Bytes& other = valid[pick(valid.size())];
      size_t cut = pick(b.size()), from = pick(other.size());
      *what = "splice at " + std::to_string(cut) + " from " + std::to_string(from);
      b.resize(cut);
      b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
      break;
    }
    case 3: {  // a length or id that points far away
      static constexpr uint32_t kValues[] = {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0x00010000, 0, 1, 0x7F, 0xFF};
      size_t at = pick(b.size() - 4);
      uint32_t v = kValues[pick(std::size(kValues))];
      *what = "int " + std::to_string(v) + " at " + std::to_string(at);
      for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
      break;
    }
    default: {  // a run of bytes removed or repeated
      size_t at = pick(b.size()), n = 1 + pick(16);
      n = std::min(n, b.size() - at);
      Bytes run(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
      if (pick(2)) {
        *what = "removed " + std::to_string(n) + " at " + std::to_string(at);
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
      } else {
        *what = "repeated " + std::to_string(n) + " at " + std::to_string(at);
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
      }
    }
  }
  return b;
}

std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST(MutatedSaves, EachLoadsOrIsKeptAsideAndTheNextSaveWorks) {
  TempDir dir;
  platform::Paths::setDataRoot(dir.path());
  platform::Preferences::reload();
  GameConfig config;
  const std::filesystem::path file = config.SaveFilePath();
  std::filesystem::create_directories(file.parent_path());
  const std::vector<Bytes> valid = ValidStreams();

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const int files = Rounds(400, 10000);
  int rejected = 0;
  for (int i = 0; i < files; ++i) {
    std::string what;
    const Bytes bytes = Mutate(valid, random, &what);
    writeAll(file, AsText(bytes));
    std::string error;
    const bool decodes = DecodeSaveFile(bytes, &error).has_value();

    std::optional<PlayerData> loaded = config.LoadGameData();
    ASSERT_EQ(loaded.has_value(), decodes) << what << ": " << error;
    ASSERT_FALSE(config.IsSavingBlocked()) << what;
    std::vector<std::string> names = namesIn(file.parent_path());
    if (decodes) {
      ASSERT_EQ(names, std::vector<std::string>{"velmora.dat"}) << what;
      ASSERT_EQ(readAll(file), AsText(bytes)) << what << ": a file that loads is left as it is";
      continue;
    }
    ++rejected;
    ASSERT_EQ(names.size(), 1u) << what;
    ASSERT_EQ(names[0].rfind("velmora.dat.unreadable-", 0), 0u) << what << ": " << names[0];
    ASSERT_EQ(readAll(file.parent_path() / names[0]), AsText(bytes)) << what << ": kept byte for byte";
    std::filesystem::remove(file.parent_path() / names[0]);
  }
  std::printf("%d mutated save files, %d rejected and kept aside\n", files, rejected);
  EXPECT_GT(rejected, files / 4) << "the mutations reach the reader's errors";
  EXPECT_TRUE(config.SaveGameData(RichRecord()));
  EXPECT_EQ(config.LoadGameData(), RichRecord());
}

// Start-up on a mutated file: the scene runs on the file's record or on a new one, never
// writes over an undecodable file, and the new record is on disk once the game has saved.
TEST(MutatedSaves, StartUpOfTheMainSceneRunsOnEachAndKeepsTheUndecodableAside) {
  const std::vector<Bytes> valid = ValidStreams();
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const int starts = Rounds(8, 300);
  for (int i = 0; i < starts; ++i) {
    std::string what;
    const Bytes bytes = Mutate(valid, random, &what);
    SCOPED_TRACE(what);
    TempDir dir;
    FirstStartDone(dir.path());
    const std::filesystem::path file = dir.path() / "data" / "Data" / "velmora.dat";
    writeAll(file, AsText(bytes));
    std::string error;
    auto decoded = DecodeSaveFile(bytes, &error);

    Game g(dir.path());
    g.settleServices();
    g.gm()._Settings_SoundToggle();  // a change, so the game saves
    g.step(10);
    EXPECT_TRUE(g.gm().playerData.isSoundEnabled != (decoded ? decoded->record.isSoundEnabled : true)) << error;
    EXPECT_EQ(g.saved(), g.gm().playerData) << "the record in play is saved";
    std::vector<std::string> names = namesIn(file.parent_path());
    if (decoded) {
      EXPECT_EQ(names, std::vector<std::string>{"velmora.dat"});
    } else {
      ASSERT_EQ(names.size(), 2u);
      EXPECT_EQ(readAll(file.parent_path() / names[1]), AsText(bytes)) << names[1];
    }
  }
}

}  // namespace
}  // namespace velmora::test
