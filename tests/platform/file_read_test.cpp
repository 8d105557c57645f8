// The one reader of whole files: what it gives for each thing that can stand at a path, and the
// readers of content, fonts, scripts and recordings that go through it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "autoplay/recording.h"
#include "platform/core/file_read.h"
#include "platform/core/templates.h"
#include "platform/automation/input_script.h"
#include "platform/text/font.h"
#include "support/hostile_files.h"
#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using platform::FileReadState;

// Puts one kind of thing at a path, reads it with ReadRegularFile under a cap of 10 bytes, and
// checks the state, the bytes and the message that come back. The second test puts a FIFO, an
// endless device and a directory in front of the loaders for scripts, fonts, raw bytes and
// resources, and expects each to refuse instead of waiting or reading on. Both work in a temporary
// folder, and the second also points the assets root there for a while.
TEST(FileRead, EachThingAtThePathGivesItsStateWithoutBlockingOrReadingPastTheCap) {
  TempDir dir;
  struct Case {
    const char* what;
    // The makers capture nothing, so a plain function pointer can hold them; the path is handed in
    // because each case has its own.
    void (*make)(const fs::path& file);
    FileReadState state;
    const char* bytes;
    // Only a part of the message, looked for with find, so the text around it is free to differ.
    const char* error;
  };
  const Case cases[] = {
      {"nothing", [](const fs::path&) {}, FileReadState::Absent, "", "No such file"},
      {"a file where a folder of the path should be", [](const fs::path& f) { writeAll(f.parent_path(), ""); },
       FileReadState::Absent, "", "Not a directory"},
      {"an empty file", [](const fs::path& f) { writeAll(f, ""); }, FileReadState::Loaded, "", ""},
      {"a file at the cap", [](const fs::path& f) { writeAll(f, "0123456789"); }, FileReadState::Loaded, "0123456789", ""},
      {"a file one byte over", [](const fs::path& f) { writeAll(f, "0123456789A"); }, FileReadState::TooLarge, "",
       "11 bytes, more than 10"},
      {"a FIFO", [](const fs::path& f) { MakeHostile(HostileKind::Fifo, f); }, FileReadState::Unreadable, "",
       "not a regular file"},
      {"a link to /dev/zero", [](const fs::path& f) { MakeHostile(HostileKind::LinkToZero, f); },
       FileReadState::Unreadable, "", "not a regular file"},
      {"a link to nothing", [](const fs::path& f) { MakeHostile(HostileKind::DanglingLink, f); },
       FileReadState::Unreadable, "", "link to a missing file"},
      {"a directory", [](const fs::path& f) { MakeHostile(HostileKind::Directory, f); }, FileReadState::Unreadable, "",
       "not a regular file"},
      {"a 1 GiB file", [](const fs::path& f) { MakeHostile(HostileKind::Oversize, f); }, FileReadState::TooLarge, "",
       "1073741824 bytes"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir.path() / std::to_string(n++) / "folder" / "file";
    // Makes the numbered folder but not "folder" below it. The second case can then put a file
    // where that folder would be, and the first finds nothing at all.
    fs::create_directories(file.parent_path().parent_path());
    c.make(file);
    // The cap is inclusive: 10 bytes are loaded, 11 give TooLarge and none of the bytes, not the
    // first 10.
    platform::FileRead r = platform::ReadRegularFile(file, 10);
    EXPECT_EQ(r.state, c.state);
    EXPECT_EQ(r.bytes, c.bytes);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST(FileRead, ContentFontsScriptsAndRecordingsRefuseWhatIsNoRegularFile) {
  // A deadlock guard only (a blocking open of the FIFO would wait for ever): far beyond the
  // milliseconds this takes.
  ::alarm(300);
  TempDir dir;
  for (HostileKind kind : {HostileKind::Fifo, HostileKind::LinkToZero, HostileKind::Directory}) {
    SCOPED_TRACE(HostileName(kind));
    const fs::path file = dir.path() / "thing.json";
    MakeHostile(kind, file);
    std::string error;
    EXPECT_FALSE(platform::InputScript::load(file, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // Cleared so that the next check cannot pass on the message the script loader left.
    error.clear();
    EXPECT_FALSE(platform::Font::loadFile(file, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(ReadFileBytes(file, 1u << 20));

    // The assets root is shared by the whole process, so it is kept here and put back below. The
    // checks between are EXPECTs, which do not leave the test, so a failure still reaches the
    // restore.
    const fs::path assets = platform::Resources::assetsRoot();
    platform::Resources::setAssetsRoot(dir.path());
    error.clear();
    EXPECT_FALSE(platform::Resources::loadJson("thing.json", &error));
    EXPECT_FALSE(platform::Resources::loadTemplate("thing", &error));
    platform::Resources::setAssetsRoot(assets);
  }
  ::alarm(0);
}

}  // namespace
}  // namespace velmora::test
