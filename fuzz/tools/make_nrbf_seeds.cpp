// Writes the seed corpus of fuzz_nrbf_reader: save files from our writer, and streams laid out
// as a .NET BinaryFormatter lays them out (shared strings, null members, older versions, bad
// UTF-8 in a string, bytes after the end).
//   fuzz_make_nrbf_seeds DIR

#include <cstdio>
#include <fstream>
#include <string>

#include "data/record_streams.h"
#include "data/save_file.h"

using namespace velmora;
using namespace velmora::test;

namespace {

void write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream(dir + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  write(dir, "new_record.dat", EncodeSaveFile(PlayerData{}, {9, "0.1.0"}));
  write(dir, "rich_record.dat", EncodeSaveFile(RichRecord(), {9, "2.3.1"}));
  write(dir, "formatter_v9.dat", FormatterStream(With(RecordMembers(PlayerData{}, 9, "1.0.3"), "playerName", Null{})));
  write(dir, "formatter_v5.dat", FormatterStream(RecordMembers(RichRecord(), 5, "0.5")));
  write(dir, "formatter_v7_no_game_version.dat", FormatterStream(RecordMembers(RichRecord(), 7, std::nullopt)));
  const std::string flippedBit = "Ay\x85\x9F" "e";
  auto damagedName = FormatterStream(With(RecordMembers(RichRecord(), 9, "1.0"), "playerName", flippedBit));
  damagedName.insert(damagedName.end(), {0x00, 0xDE, 0xAD});
  write(dir, "formatter_v9_bad_utf8_and_tail.dat", damagedName);
  return 0;
}
