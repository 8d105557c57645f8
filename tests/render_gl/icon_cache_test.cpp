// Baked shop icons kept as PNGs between starts: read back while the content is the same, drawn
// again when it changed or the file is no good, and never a failure of the icon itself.

#include <gtest/gtest.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "flow/flow_fixture.h"
#include "platform/core/templates.h"
#include "platform/desktop/render/gl_icon_baker.h"
#include "platform/desktop/render/gl_world_pass.h"
#include "platform/desktop/render/icon_cache.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using platform::gl::IconBaker;

constexpr const char* kTheme = "Sprites/Icons/Themes/b_1__c_1";
constexpr const char* kBlock = "Sprites/Icons/Blocks/b_2";

// The error_code overload turns a directory that does not exist yet into an empty list instead of
// an exception. The order of entries is unspecified, so the tests index the result only once they
// know it holds one file.
std::vector<fs::path> pngsIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".png") files.push_back(e.path());
  return files;
}

// Read in binary so that two files can be compared byte for byte. A file that cannot be opened
// reads as an empty string.
std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Truncating leaves no tail of a longer old file behind. The stream is a temporary, so the file is
// closed before the next statement reads it.
void writeAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class IconCacheTest : public GlPictureTest {
 protected:
  void SetUp() override {
    GlPictureTest::SetUp();
    std::string error;
    // A fatal failure here makes GoogleTest skip the test body, so no test bakes with a world pass
    // that failed to start.
    ASSERT_TRUE(world_.init(error)) << error;
    cacheDir_ = dir_.path() / "icons";
  }

  // A fresh baker, as a new start of the game would have, on the test's cache directory.
  struct Bake {
    GLuint texture = 0;
    IconBaker::Counts counts;
    std::vector<uint8_t> rgba;
  };
  // Each call has its own baker, so a picture can only carry over through the directory, and the
  // counts cover this one request. The pixels are copied out while the baker is alive; afterwards
  // the tests use the texture number only to tell success from zero.
  Bake bake(const char* sprite, const fs::path& dir) {
    IconBaker baker;
    baker.setCacheDirectory(dir);
    Bake b;
    b.texture = baker.texture(engine_.engine(), world_, sprite);
    b.counts = baker.counts();
    if (b.texture) {
      // glGetTexImage writes the whole level without knowing the buffer's size, so this must match
      // the texture: kSize squared texels of four bytes.
      b.rgba.resize(static_cast<size_t>(IconBaker::kSize) * IconBaker::kSize * 4);
      glBindTexture(GL_TEXTURE_2D, b.texture);
      // Rows are packed without padding, whatever alignment earlier drawing left set.
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
    }
    return b;
  }
  Bake bake(const char* sprite) { return bake(sprite, cacheDir_); }

  TempDir dir_;
  fs::path cacheDir_;
  TestEngine engine_;
  platform::gl::WorldPass world_;
};

TEST_F(IconCacheTest, ASecondStartReadsTheSamePictureFromTheCache) {
  for (const char* sprite : {kTheme, kBlock, "Sprites/Icons/PlayerSkins/Comet"}) {
    SCOPED_TRACE(sprite);
    const Bake first = bake(sprite);
    ASSERT_NE(first.texture, 0u);
    EXPECT_EQ(first.counts.drawn, 1);
    EXPECT_EQ(first.counts.fromCache, 0);
    const Bake second = bake(sprite);
    ASSERT_NE(second.texture, 0u);
    EXPECT_EQ(second.counts.drawn, 0) << "not drawn again";
    EXPECT_EQ(second.counts.fromCache, 1);
    EXPECT_EQ(second.rgba, first.rgba) << "the very picture that was drawn, the right way up";
  }
  EXPECT_EQ(pngsIn(cacheDir_).size(), 3u) << "one file per icon";
}

TEST_F(IconCacheTest, ChangedContentIsDrawnAgainAndTheOldPictureGoes) {
  // A copy of the content whose theme background is then changed.
  const fs::path assets = dir_.path() / "assets";
  const fs::path original = platform::Resources::assetsRoot();
  fs::copy(original, assets, fs::copy_options::recursive);
  platform::Resources::setAssetsRoot(assets);
  // Puts the assets root back on every way out, including the early return of a failed ASSERT.
  struct RestoreAssets {
    fs::path root;
    ~RestoreAssets() { platform::Resources::setAssetsRoot(root); }
  } restore{original};

  const Bake before = bake(kTheme);
  ASSERT_NE(before.texture, 0u);
  const auto oldFiles = pngsIn(cacheDir_);
  ASSERT_EQ(oldFiles.size(), 1u);

  std::string palettes = readAll(assets / "Data" / "palettes.json");
  const size_t at = palettes.find("#FDF0E1");
  ASSERT_NE(at, std::string::npos) << "the theme's first background";
  // Seven characters are the # and six hex digits; the replacement is as long, so the rest of the
  // JSON stays in place.
  palettes.replace(at, 7, "#203040");
  writeAll(assets / "Data" / "palettes.json", palettes);
  // Both caches are emptied so that the next bake sees the edited file and not what was loaded for
  // the first one.
  platform::Resources::clearCache();
  Catalogue::clearCache();

  const Bake after = bake(kTheme);
  ASSERT_NE(after.texture, 0u);
  EXPECT_EQ(after.counts.drawn, 1) << "the content changed: drawn again";
  EXPECT_EQ(after.counts.fromCache, 0);
  // The icon's corner is the theme background: the new one now.
  const uint8_t* corner = &after.rgba[0];
  // The tolerance allows for rounding in drawing: red 0x20 is 32, so 30 to 34 passes.
  EXPECT_NEAR(corner[0], 0x20, 2);
  EXPECT_NEAR(corner[1], 0x30, 2);
  EXPECT_NEAR(corner[2], 0x40, 2);
  const auto newFiles = pngsIn(cacheDir_);
  ASSERT_EQ(newFiles.size(), 1u) << "the stale picture was removed";
  // Different content gives a different file name, so the single file left is the new picture and
  // not the old one overwritten.
  EXPECT_NE(newFiles[0], oldFiles[0]);
  EXPECT_EQ(bake(kTheme).counts.fromCache, 1) << "and the new one is read next time";
}

TEST_F(IconCacheTest, ADamagedCacheFileIsDrawnAgainAndReplaced) {
  const Bake good = bake(kBlock);
  ASSERT_EQ(pngsIn(cacheDir_).size(), 1u);
  // The block's content stays the same throughout, so each bake below looks for this same path.
  const fs::path file = pngsIn(cacheDir_)[0];
  const std::string png = readAll(file);
  // A valid picture of another size, from the cache's own writer.
  platform::gl::IconCache other(dir_.path() / "other");
  // Eight by eight texels of four bytes make 256 bytes. The result is a well-formed PNG, so only
  // its dimensions give it away.
  ASSERT_TRUE(other.store("x", 1, 8, std::vector<uint8_t>(8 * 8 * 4, 200)));
  const std::string small = readAll(other.fileFor("x", 1));

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"garbage", std::string(3000, '\x5a')},
      {"empty", ""},
      {"cut short", png.substr(0, png.size() / 2)},
      {"PNG header only", png.substr(0, 33)},
      {"another size", small},
  };
  // Each round ends with the file whole again, so the cases do not build on each other. The 33
  // bytes of the header case are the 8-byte PNG signature and the 25-byte IHDR chunk, with no
  // image data after them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeAll(file, c.bytes);
    const Bake again = bake(kBlock);
    ASSERT_NE(again.texture, 0u);
    EXPECT_EQ(again.counts.drawn, 1) << "drawn again";
    EXPECT_EQ(again.rgba, good.rgba);
    EXPECT_EQ(readAll(file), png) << "and the file is whole again";
  }
}

TEST_F(IconCacheTest, AnUnwritableCacheStillGivesTheIcon) {
  // A file where the directory should be.
  writeAll(dir_.path() / "blocked", "x");
  LogCapture log;
  IconBaker baker;
  baker.setCacheDirectory(dir_.path() / "blocked");
  // One baker serves both icons, so its count reaches two while the log must still hold a single
  // line.
  for (const char* sprite : {kBlock, kTheme}) EXPECT_NE(baker.texture(engine_.engine(), world_, sprite), 0u) << sprite;
  EXPECT_EQ(baker.counts().drawn, 2);
  EXPECT_EQ(log.count("icon cache"), 1) << "one line says why they are not kept";
}

TEST_F(IconCacheTest, FileNamesStayInsideTheCacheDirectory) {
  const platform::gl::IconCache cache(dir_.path());
  // Parent steps, a trailing "..", an absolute path, which would replace the directory if simply
  // joined to it, and a backslash and colon. Only the path is worked out; nothing is written.
  for (const char* sprite : {"../../etc/passwd", "Sprites/Icons/Blocks/..", "/abs/path", "a\\b:c"}) {
    SCOPED_TRACE(sprite);
    const fs::path file = cache.fileFor(sprite, 42);
    EXPECT_EQ(file.parent_path(), dir_.path());
    EXPECT_EQ(file.filename().string().find('/'), std::string::npos);
    EXPECT_NE(file.filename().string().substr(0, 2), "..");
  }
}

}  // namespace
}  // namespace velmora::test
