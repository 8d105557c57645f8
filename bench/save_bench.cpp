// The save file's costs: GameConfig's save (encode, write, fsync, rename, directory sync) and
// its save of an unchanged record (encode and compare with the file) beside a raw write+rename
// of the same bytes with and without the syncs, the load, and the NRBF encode and decode on
// their own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_config.h"
#include "data/player_data.h"
#include "data/save_file.h"
#include "platform/nrbf/reader.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"

namespace {

using namespace velmora;
namespace fs = std::filesystem;

// A record with every list filled, about the size of a player's save after a while.
PlayerData TypicalRecord() {
  PlayerData p;
  p.playerName = "Pilot";
  p.currency = 12345;
  p.keys = 21;
  p.highScore = 412.5f;
  p.highScoreEasy = 88.1f;
  p.highScoreHard = 1034.9f;
  for (int i = 2; i <= 12; ++i) p.unlockedSkinIds.push_back(std::to_string(i));
  return p;
}

struct SaveDir {
  fs::path dir = fs::temp_directory_path() / ("velmora-save-bench-" + std::to_string(::getpid()));
  SaveDir() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    platform::Paths::setDataRoot(dir);
    platform::Preferences::reload();
  }
  ~SaveDir() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::vector<uint8_t> Encoded() { return EncodeSaveFile(TypicalRecord(), {PlayerData::kLatestSaveVersion, "1.0.0"}); }

// The floor: write the bytes to a temporary beside the target and rename it over, with or
// without the file and directory syncs that make a save survive a power cut.
void RawWriteRename(const fs::path& target, const std::vector<uint8_t>& bytes, bool sync) {
  const std::string temp = target.string() + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::abort();
  if (sync) ::fsync(fd);
  ::close(fd);
  if (::rename(temp.c_str(), target.c_str()) != 0) std::abort();
  if (sync) {
    int dfd = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(dfd);
    ::close(dfd);
  }
}

// Two records in turn, so that every save changes the file and is written.
void BM_SaveGameData(benchmark::State& state) {
  SaveDir d;
  GameConfig config;
  PlayerData records[2] = {TypicalRecord(), TypicalRecord()};
  records[1].currency += 1;
  size_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(config.SaveGameData(records[n++ % 2]));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Encoded().size()));
}
BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMicrosecond);

// A save of the record the file already holds: encoded and compared, never written.
void BM_SaveGameDataUnchanged(benchmark::State& state) {
  SaveDir d;
  GameConfig config;
  const PlayerData record = TypicalRecord();
  if (!config.SaveGameData(record)) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(config.SaveGameData(record));
}
BENCHMARK(BM_SaveGameDataUnchanged)->Unit(benchmark::kMicrosecond);

// SaveGameData's work without the syncs: encode, write, rename.
void BM_SaveGameDataWithoutSync(benchmark::State& state) {
  SaveDir d;
  GameConfig config;
  const fs::path target = config.SaveFilePath();
  fs::create_directories(target.parent_path());
  const PlayerData record = TypicalRecord();
  for (auto _ : state)
    RawWriteRename(target, EncodeSaveFile(record, {PlayerData::kLatestSaveVersion, "1.0.0"}), false);
}
BENCHMARK(BM_SaveGameDataWithoutSync)->Unit(benchmark::kMicrosecond);

void BM_RawWriteRename(benchmark::State& state) {
  SaveDir d;
  const bool sync = state.range(0) != 0;
  const std::vector<uint8_t> bytes = Encoded();
  const fs::path target = d.dir / "velmora.dat";
  for (auto _ : state) RawWriteRename(target, bytes, sync);
}
BENCHMARK(BM_RawWriteRename)->ArgName("sync")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_LoadGameData(benchmark::State& state) {
  SaveDir d;
  GameConfig config;
  if (!config.SaveGameData(TypicalRecord())) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(config.LoadGameData());
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMicrosecond);

void BM_NrbfEncode(benchmark::State& state) {
  const PlayerData record = TypicalRecord();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeSaveFile(record, {PlayerData::kLatestSaveVersion, "1.0.0"}));
}
BENCHMARK(BM_NrbfEncode);

void BM_NrbfDecode(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Encoded();
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeSaveFile(bytes, &error));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfDecode);

// The general stream reader alone, without building the record.
void BM_NrbfReadStream(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Encoded();
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(platform::nrbf::tryReadStream(bytes, &error));
}
BENCHMARK(BM_NrbfReadStream);

}  // namespace
