// Fuzzes the content catalogue's loader: the first byte picks one of the five data files,
// the rest of the input replaces it beside the shipped other four. Any input either loads or
// is refused with a FieldError that names the problem; nothing else may escape.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "data/catalogue.h"
#include "platform/core/fields.h"
#include "platform/core/templates.h"

namespace fs = std::filesystem;
using velmora::Catalogue;

namespace {

constexpr std::string_view kFiles[] = {Catalogue::kSkinsFile, Catalogue::kThemesFile, Catalogue::kBlocksFile,
                                       Catalogue::kPalettesFile, Catalogue::kChallengesFile};

// A copy of the shipped data files that each input changes one file of.
const fs::path& assets() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("velmora-fuzz-catalogue-" + std::to_string(::getpid()));
    fs::create_directories(d / "Data");
    for (std::string_view f : kFiles)
      fs::copy_file(fs::path(VELMORA_ASSETS_DIR) / f, d / f, fs::copy_options::overwrite_existing);
    platform::Resources::setAssetsRoot(d);
    return d;
  }();
  return dir;
}

void write(const fs::path& file, const uint8_t* data, size_t size) {
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fs::path& dir = assets();
  const std::string_view name = kFiles[data[0] % std::size(kFiles)];
  write(dir / name, data + 1, size - 1);
  try {
    Catalogue c = Catalogue::read();
    (void)c;
  } catch (const platform::FieldError& e) {
    if (std::string_view(e.what()).empty()) std::abort();
  }
  fs::copy_file(fs::path(VELMORA_ASSETS_DIR) / name, dir / name, fs::copy_options::overwrite_existing);
  return 0;
}
