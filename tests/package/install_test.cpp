// cmake --install into a fresh prefix: every file in its standard place, both desktop
// validators accept them, and the installed program runs on its own installed content,
// also in portable mode.

#include <string>
#include <vector>

#include "program_fixture.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

const std::string kId = VELMORA_APP_ID;

struct Installed : ::testing::Test {
  TempDir dir;
  fs::path prefix = dir.path() / "prefix";
  fs::path program = prefix / "bin" / "velmora";
  fs::path desktopFile = prefix / "share/applications" / (kId + ".desktop");
  fs::path metainfo = prefix / "share/metainfo" / (kId + ".metainfo.xml");

  void SetUp() override {
    std::string output;
    ASSERT_TRUE(InstallInto(prefix, &output)) << output;
  }
  // The program run with a home of its own, so nothing reaches the real one.
  ChildResult run(std::vector<std::string> args, const fs::path& home) {
    args.insert(args.begin(), {program.string(), "--version-url", "http://127.0.0.1:9/version"});
    return RunChild(args, {"HOME=" + home.string(), "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_CONFIG_HOME="});
  }
};

TEST_F(Installed, EveryFileIsInItsStandardPlace) {
  const fs::path files[] = {
      program,
      prefix / "share/velmora/Settings/game.json",
      prefix / "share/velmora/Data/skins.json",
      prefix / "share/velmora/Prefabs/PlayerSkins/Comet.json",
      desktopFile,
      metainfo,
      prefix / "share/icons/hicolor/scalable/apps" / (kId + ".svg"),
  };
  for (const fs::path& f : files) EXPECT_TRUE(fs::is_regular_file(f)) << f;
  // The files that name the game to the desktop carry no path of this build.
  for (const fs::path& f : {desktopFile, metainfo}) {
    const std::string text = readAll(f);
    EXPECT_EQ(text.find(VELMORA_BUILD_DIR), std::string::npos) << f;
    EXPECT_EQ(text.find(VELMORA_ASSETS_DIR), std::string::npos) << f;
  }
}

TEST_F(Installed, BothValidatorsAcceptTheDesktopFileAndTheMetainfo) {
  ChildResult desktop = RunChild({"/usr/bin/desktop-file-validate", desktopFile.string()});
  EXPECT_TRUE(desktop.exited && desktop.code == 0) << "desktop-file-validate (scripts/setup installs it):\n" << desktop.out;
  ChildResult appstream = RunChild({"/usr/bin/appstreamcli", "validate", "--no-net", metainfo.string()});
  EXPECT_TRUE(appstream.exited && appstream.code == 0) << "appstreamcli (scripts/setup installs it):\n" << appstream.out;

  // One id everywhere: the desktop file's name, its icon and window class, the metainfo.
  const std::string entry = readAll(desktopFile);
  for (const std::string& line : {"Icon=" + kId, "StartupWMClass=" + kId, std::string("Exec=velmora")})
    EXPECT_NE(entry.find(line + "\n"), std::string::npos) << line;
  const std::string info = readAll(metainfo);
  for (const std::string& tag : {"<id>" + kId + "</id>", "<launchable type=\"desktop-id\">" + kId + ".desktop",
                                 std::string("<control>keyboard</control>"), std::string("<control>pointing</control>"),
                                 std::string("<control>touch</control>"), std::string("<control>gamepad</control>"),
                                 std::string("<content_rating type=\"oars-1.1\"/>"),
                                 std::string("<release version=\"") + VELMORA_VERSION + "\""})
    EXPECT_NE(info.find(tag), std::string::npos) << tag;
}

TEST_F(Installed, TheInstalledProgramRunsOnTheInstalledContent) {
  TempDir home;
  ChildResult version = run({"--version"}, home.path());
  EXPECT_EQ(version.out, std::string("velmora ") + VELMORA_VERSION + "\n");

  const fs::path data = dir.path() / "data";
  ChildResult r = run({"--headless", "--frames", "150", "--data-dir", data.string()}, home.path());
  ASSERT_TRUE(r.exited && r.code == 0) << r.out;
  const std::string log = readAll(data / "cache" / "velmora.log");
  EXPECT_NE(log.find("content: " + (prefix / "share" / "velmora").string() + "\n"), std::string::npos) << log;
  EXPECT_TRUE(fs::is_regular_file(data / "data" / "Data" / "velmora.dat"));
}

TEST_F(Installed, PortableModeKeepsEverythingBesideTheProgram) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool marker;
  };
  const Case cases[] = {
      {"--portable", {"--headless", "--frames", "150", "--portable"}, false},
      {"portable.txt", {"--headless", "--frames", "150"}, true},
  };
  const fs::path bin = prefix / "bin";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* sub : {"data", "cache", "config", "portable.txt"}) fs::remove_all(bin / sub);
    if (c.marker) writeAll(bin / "portable.txt", "");
    TempDir home;
    ChildResult r = run(c.args, home.path());
    ASSERT_TRUE(r.exited && r.code == 0) << r.out;
    EXPECT_TRUE(fs::is_regular_file(bin / "data" / "Data" / "velmora.dat"));
    EXPECT_TRUE(fs::is_regular_file(bin / "cache" / "velmora.log"));
    EXPECT_TRUE(fs::is_regular_file(bin / "config" / "prefs.json"));
    EXPECT_TRUE(namesIn(home.path()).empty()) << "the home folder was written to";
  }
}

TEST_F(Installed, PortableModeThatCannotWriteBesideTheProgramSaysSoAndStops) {
  const fs::path bin = prefix / "bin";
  writeAll(bin / "data", "a file where the data folder would go");
  TempDir home;
  ChildResult r = run({"--headless", "--frames", "5", "--portable"}, home.path());
  EXPECT_TRUE(r.exited && r.code == 1) << r.out;
  EXPECT_NE(r.out.find("velmora: portable mode keeps its files beside the program, but " + (bin / "data").string() +
                       " cannot be written"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(bin / "cache"));
  EXPECT_TRUE(namesIn(home.path()).empty()) << "the home folder was written to";
}

}  // namespace
}  // namespace velmora::test
