// The meta stands below the game flow: no file of src/meta includes a layer above it (the hub
// is reached through MetaHost).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

TEST(MetaLayer, IncludesNothingFromTheLayersAboveIt) {
  const fs::path meta = fs::path(VELMORA_ASSETS_DIR).parent_path() / "src" / "meta";
  ASSERT_TRUE(fs::is_directory(meta)) << meta;
  int files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(meta)) {
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (line.rfind("#include \"", 0) != 0) continue;
      for (const char* above : {"flow/", "scenes/", "autoplay/", "app/", "server/"})
        EXPECT_NE(line.rfind(std::string("#include \"") + above, 0), 0u)
            << entry.path().filename().string() << ":" << number << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace velmora::test
