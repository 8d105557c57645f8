// The player record's field table: every member of PlayerData is a row, and each row is
// initialised, written, read (by the version that brought it) and shown by `save show`.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/player_data_fields.h"
#include "data/record_streams.h"
#include "data/save_file.h"
#include "data/save_tool.h"
#include "support/test_engine.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

struct Span {
  size_t offset, size, align;
  std::string name;
};

// Where each row's member lies inside a record.
std::vector<Span> rowSpans(const PlayerData& p) {
  std::vector<Span> spans;
  for (const PlayerDataField& f : PlayerDataFields()) {
    std::visit(
        [&](const auto& of) {
          using T = std::decay_t<decltype(p.*of.member)>;
          auto at = reinterpret_cast<const unsigned char*>(&(p.*of.member)) - reinterpret_cast<const unsigned char*>(&p);
          spans.push_back({static_cast<size_t>(at), sizeof(T), alignof(T), std::string(f.name)});
        },
        f.slot);
  }
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.offset < b.offset; });
  return spans;
}

TEST(PlayerDataFields, EveryMemberOfTheRecordIsARow) {
  const PlayerData p;
  const std::vector<Span> spans = rowSpans(p);
  // The rows tile the record: between two of them at most the padding the next one's alignment
  // needs, so a member without a row shows up as a gap.
  size_t end = 0;
  std::vector<bool> covered(sizeof(PlayerData), false);
  for (const Span& s : spans) {
    ASSERT_GE(s.offset, end) << s.name << " overlaps the row before it (two rows for one member?)";
    EXPECT_LT(s.offset - end, s.align) << "bytes " << end << ".." << s.offset << " before " << s.name
                                       << " belong to no row";
    std::fill(covered.begin() + static_cast<std::ptrdiff_t>(s.offset),
              covered.begin() + static_cast<std::ptrdiff_t>(s.offset + s.size), true);
    end = s.offset + s.size;
  }
  EXPECT_LT(sizeof(PlayerData) - end, alignof(PlayerData)) << "bytes after " << spans.back().name << " belong to no row";

  // What is left is padding: changing it changes no member (a small member hidden in it would).
  PlayerData changed = p;
  auto* bytes = reinterpret_cast<unsigned char*>(&changed);
  for (size_t i = 0; i < sizeof(PlayerData); ++i)
    if (!covered[i]) bytes[i] ^= 1;
  EXPECT_EQ(changed, p) << "a member lies in what the rows leave as padding";

  std::set<std::string_view> names;
  for (const PlayerDataField& f : PlayerDataFields()) EXPECT_TRUE(names.insert(f.name).second) << f.name << " twice";
}

// A fresh record with only this row's field changed.
PlayerData withChanged(const PlayerDataField& f) {
  PlayerData p;
  std::visit(
      [&](const auto& of) {
        using T = std::decay_t<decltype(p.*of.member)>;
        T& v = p.*of.member;
        if constexpr (std::is_same_v<T, std::string>) v = "changed";
        else if constexpr (std::is_same_v<T, float>) v = v + 41.5f;
        else if constexpr (std::is_same_v<T, int>) v = v + 7;
        else if constexpr (std::is_same_v<T, bool>) v = !v;
        else if constexpr (std::is_same_v<T, std::vector<std::string>>) v = {"x_1", "", "x_3", "x_4"};
        else v = {4, 0, -2, 9};
      },
      f.slot);
  EXPECT_NE(p, PlayerData{}) << f.name;
  return p;
}

bool writes(const Members& members, const PlayerDataField& f) {
  return std::any_of(members.begin(), members.end(), [&](const FormatterMember& m) {
    return m.name == f.name || m.name == f.CountName();
  });
}

// The test streams write what each version wrote; a row is read from exactly those and takes
// its initial value from the others.
TEST(PlayerDataFields, EachRowIsReadFromTheVersionsThatWroteIt) {
  const std::optional<int> versions[] = {std::nullopt, -1, 0, 1, 5, 6, 7, 8, 9, 10, 1000};
  for (const PlayerDataField& f : PlayerDataFields()) {
    const PlayerData changed = withChanged(f);
    for (std::optional<int> version : versions) {
      const std::string label = std::string(f.name) + " at " + (version ? std::to_string(*version) : "no version");
      const Members members = RecordMembers(changed, version, "1.0");
      std::string error;
      auto back = DecodeSaveFile(FormatterStream(members), &error);
      ASSERT_TRUE(back) << label << ": " << error;
      EXPECT_EQ(back->record, writes(members, f) ? changed : PlayerData{}) << label;
      EXPECT_EQ(back->stored, (SaveFileVersions{version.value_or(0), "1.0"})) << label;
    }
    std::string error;
    auto back = DecodeSaveFile(EncodeSaveFile(changed, {9, "2.0"}), &error);
    ASSERT_TRUE(back) << f.name << ": " << error;
    EXPECT_EQ(back->record, changed) << f.name << " is written";
  }
}

nlohmann::ordered_json shown(const TempDir& dir, const PlayerData& record) {
  const fs::path file = dir.path() / "velmora.dat";
  const auto bytes = EncodeSaveFile(record, {9, "2.0"});
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ostringstream out, err;
  EXPECT_EQ(RunSaveTool({"show", file.string()}, out, err), 0) << err.str();
  return nlohmann::ordered_json::parse(out.str());
}

TEST(PlayerDataFields, SaveShowListsEveryRowInOrder) {
  TempDir dir;
  const nlohmann::ordered_json fresh = shown(dir, PlayerData{});
  std::vector<std::string> keys;
  for (const auto& [key, value] : fresh.items()) keys.push_back(key);
  std::vector<std::string> expected = {"currentSaveFileVersion", "saveFileApplicationVersion"};
  for (const PlayerDataField& f : PlayerDataFields()) expected.emplace_back(f.name);
  EXPECT_EQ(keys, expected);

  for (const PlayerDataField& f : PlayerDataFields()) {
    const nlohmann::ordered_json j = shown(dir, withChanged(f));
    for (const auto& [key, value] : j.items())
      EXPECT_EQ(value != fresh[key], key == f.name) << "changing " << f.name << ", " << key << " shows " << value;
  }
}

std::vector<uint8_t> bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fuzz corpus holds saves of our writer and streams laid out as a .NET formatter writes
// them, from versions 5, 7 and 9: each reads, and what is read is written and read back equal.
TEST(PlayerDataFields, TheSavedStreamsReadAndOurOwnAreWrittenByteForByte) {
  const fs::path corpus = VELMORA_NRBF_CORPUS;
  const struct {
    const char* file;
    SaveFileVersions stored;
  } streams[] = {
      {"new_record.dat", {9, "0.1.0"}},
      {"rich_record.dat", {9, "2.3.1"}},
      {"formatter_v9.dat", {9, "1.0.3"}},
      {"formatter_v5.dat", {5, "0.5"}},
      {"formatter_v7_no_game_version.dat", {7, "0.0.0"}},
      {"formatter_v9_bad_utf8_and_tail.dat", {9, "1.0"}},
  };
  for (const auto& s : streams) {
    const std::vector<uint8_t> bytes = bytesOf(corpus / s.file);
    ASSERT_FALSE(bytes.empty()) << s.file;
    std::string error;
    auto loaded = DecodeSaveFile(bytes, &error);
    ASSERT_TRUE(loaded) << s.file << ": " << error;
    EXPECT_EQ(loaded->stored, s.stored) << s.file;
    auto again = DecodeSaveFile(EncodeSaveFile(loaded->record, loaded->stored), &error);
    ASSERT_TRUE(again) << s.file << ": " << error;
    EXPECT_EQ(again->record, loaded->record) << s.file;
    EXPECT_EQ(again->stored, loaded->stored) << s.file;
  }
  EXPECT_EQ(EncodeSaveFile(PlayerData{}, {9, "0.1.0"}), bytesOf(corpus / "new_record.dat"));
  EXPECT_EQ(EncodeSaveFile(RichRecord(), {9, "2.3.1"}), bytesOf(corpus / "rich_record.dat"));
}

}  // namespace
}  // namespace velmora::test
