// GameConfig: creation, the preference keys, and the save file's save and load paths,
// including the failures (a full disk, a damaged file, a file that cannot be read, a save
// that died midway).

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/game_config.h"
#include "data/record_streams.h"
#include "data/save_file.h"
#include "platform/services/application.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "support/file_size_limit.h"
#include "support/test_engine.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using platform::Preferences;

// Reads the whole file in binary mode, so that bytes compare unchanged. A file that cannot be
// opened gives an empty string, not an error.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Makes the parent directories and replaces any earlier content. The stream is a temporary that
// closes at the end of the statement, so the bytes are in the file when the function returns.
void writeBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// Counts matching lines, not matches: a line that holds the text twice counts once.
size_t linesContaining(const platform::LogCapture& log, std::string_view text) {
  return static_cast<size_t>(std::count_if(log.lines().begin(), log.lines().end(),
                                           [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test sits in an #if of its own because a preprocessor without __has_feature could
// not parse it as part of the outer condition.
constexpr bool kClangSanitizers = true;
#else
constexpr bool kClangSanitizers = false;
#endif
#else
constexpr bool kClangSanitizers = false;
#endif

// While it lives, every open() of this process fails with EMFILE, as when the game has run out
// of descriptors: the soft limit sits at the lowest free one. Root is held to it too.
class DescriptorLimit {
 public:
  // open() returns the lowest free descriptor, and the soft limit is one above the highest number
  // allowed. If 0 to 4 are taken, the probe gets 5; once it is closed, a limit of 5 leaves no
  // number to hand out. Descriptors already open keep working.
  DescriptorLimit() {
    getrlimit(RLIMIT_NOFILE, &previous_);
    int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowestFree);
    rlimit limit = previous_;
    // Only the soft limit goes down. The hard limit stays, which lets the destructor raise the
    // soft one again without special rights.
    limit.rlim_cur = static_cast<rlim_t>(lowestFree);
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &previous_); }
  // A copy would put the old limit back when it died, while the original was still meant to hold
  // it down.
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

 private:
  rlimit previous_{};
};

// /proc/self/mem is a plain file whose first byte cannot be read (EIO): a real I/O error that
// no permission, and so no root, gets past.
bool readingGivesAnIoError(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char byte;
  // errno is read directly after read(), since the close() that follows may change it.
  bool eio = ::read(fd, &byte, 1) < 0 && errno == EIO;
  ::close(fd);
  return eio;
}

// A fresh installation: empty data, cache and config directories, an empty preference store.
class GameConfigTest : public ::testing::Test {
 protected:
  // The data root moves to the temporary directory before the store is reloaded, so that each test
  // starts from the empty store there and not from values left in memory by the test before.
  void SetUp() override {
    platform::Paths::setDataRoot(dir_.path());
    Preferences::reload();
  }
  // A new launch: the store is read back from its file.
  static void relaunch() { Preferences::reload(); }
  fs::path saveDir() const { return platform::Paths::persistentDataPath() / "Data"; }
  fs::path saveFile() const { return saveDir() / "velmora.dat"; }

  // Declared before config_, so the directory is removed only after config_ has been destroyed.
  TempDir dir_;
  GameConfig config_;  // detached: the save and preference operations need no scene
};

TEST_F(GameConfigTest, CreationSetsTheFrameRateLogsTheRefreshRateAndBecomesInstance) {
  // Capturing starts before the engine is built, because the lines being counted are logged while
  // the components are created.
  platform::LogCapture log;
  GameConfig* first = nullptr;
  platform::SceneObject* secondObject = nullptr;
  TestEngine t([&](platform::Engine& e) {
    first = e.createObject("Config")->addComponent<GameConfig>();
    secondObject = e.createObject("Another");
    secondObject->addComponent<GameConfig>();
  });
  t.step(2);
  EXPECT_EQ(t->time().targetFrameRate, 60);
  EXPECT_EQ(linesContaining(log, "Current Screen Refresh Rate :: " + std::to_string(CurrentRefreshRate())), 2u)
      << "each instance logs at creation";
  EXPECT_EQ(GameConfig::Instance(), first);
  // Only the component goes away; the scene object that carried it is still there to be asked.
  EXPECT_EQ(secondObject->getComponent<GameConfig>(), nullptr) << "the second instance removes itself";
}

TEST_F(GameConfigTest, FirstRunIsReportedOncePerInstallation) {
  EXPECT_TRUE(config_.CheckForFirstRun());
  EXPECT_FALSE(config_.CheckForFirstRun());
  relaunch();
  EXPECT_FALSE(config_.CheckForFirstRun()) << "the marker was flushed";
  // The fallback of -5 differs from the expected 0, so a missing key cannot pass for a stored
  // zero.
  EXPECT_EQ(Preferences::getInt("isFirstRun", -5), 0);
}

TEST_F(GameConfigTest, GettersWriteAndFlushTheirDefaultWhenTheKeyIsAbsent) {
  const struct {
    const char* key;
    // A pointer to a member function fits this type: the call passes the GameConfig on which the
    // getter then runs. This lets one loop serve all the counters.
    std::function<int(GameConfig&)> get;
    int defaultValue;
  } cases[] = {
      {"freeRewardCounter", &GameConfig::GetFreeRewardCounter, 0},
      {"interstitialAdCounter", &GameConfig::GetInterstitialAdCounter, 0},
      {"currentSessionGames", &GameConfig::GetCurrentSessionGames, 0},
      {"rateGameTracker", &GameConfig::GetRateGameTracker, 0},
      {"notificationIdentifier", &GameConfig::GetNotificationIdentifier, -1},
  };
  for (const auto& c : cases) {
    // Has to come before the getter, which creates the key as a side effect.
    EXPECT_FALSE(Preferences::hasKey(c.key)) << c.key;
    EXPECT_EQ(c.get(config_), c.defaultValue) << c.key;
    // Reloading replaces the values in memory with those in the file, so a default that was set
    // but not flushed would be gone in the next two checks.
    relaunch();
    EXPECT_TRUE(Preferences::hasKey(c.key)) << c.key << " is stored and flushed";
    EXPECT_EQ(Preferences::getInt(c.key, 12345), c.defaultValue) << c.key;
  }
  EXPECT_EQ(config_.GetUpdateVersion(), platform::Application::version());
  relaunch();
  EXPECT_EQ(Preferences::getString("updateVersion"), platform::Application::version());
}

TEST_F(GameConfigTest, SettersFlushAndGettersReturnTheStoredValue) {
  const struct {
    const char* key;
    std::function<void(GameConfig&, int)> set;
    std::function<int(GameConfig&)> get;
  } cases[] = {
      {"freeRewardCounter", &GameConfig::SetFreeRewardCounter, &GameConfig::GetFreeRewardCounter},
      {"interstitialAdCounter", &GameConfig::SetInterstitialAdCounter, &GameConfig::GetInterstitialAdCounter},
      {"currentSessionGames", &GameConfig::SetCurrentSessionGames, &GameConfig::GetCurrentSessionGames},
      {"rateGameTracker", &GameConfig::SetRateGameTracker, &GameConfig::GetRateGameTracker},
      {"notificationIdentifier", &GameConfig::SetNotificationIdentifier, &GameConfig::GetNotificationIdentifier},
  };
  int value = 40;
  for (const auto& c : cases) {
    // The keys get 41, 42, 43, 44 and 45 in turn. With a value of its own for each, a setter that
    // wrote to another's key would be noticed.
    c.set(config_, ++value);
    relaunch();
    // The raw key is read as well as the getter, so a setter and getter that agreed on a wrong key
    // name would still fail.
    EXPECT_EQ(Preferences::getInt(c.key, 0), value) << c.key;
    EXPECT_EQ(c.get(config_), value) << c.key;
  }
  config_.SetUpdateVersion("9.9.9");
  relaunch();
  EXPECT_EQ(config_.GetUpdateVersion(), "9.9.9");
}

TEST_F(GameConfigTest, SavingCreatesTheDirectoryAndKeepsOnlyTheLatestRecord) {
  EXPECT_FALSE(fs::exists(saveDir()));
  ASSERT_TRUE(config_.SaveGameData(RichRecord()));
  // The second record differs from the first, so anything left of the earlier save would show in
  // the comparison below. The directory listing also proves that no temporary file stays behind.
  ASSERT_TRUE(config_.SaveGameData(PlayerData{}));
  EXPECT_EQ(namesIn(saveDir()), std::vector<std::string>{"velmora.dat"});

  // A separate object does the loading, so the version fields checked below must come from the
  // file and not from the object that saved.
  GameConfig reader;
  auto loaded = reader.LoadGameData();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, PlayerData{});
  EXPECT_EQ(reader.currentSaveFileVersion, 9);
  EXPECT_EQ(reader.saveFileApplicationVersion, platform::Application::version());
}

TEST_F(GameConfigTest, LoadingWithoutASaveReturnsNothingAndCreatesNothing) {
  EXPECT_FALSE(config_.LoadGameData());
  EXPECT_FALSE(fs::exists(saveDir()));
  // The second round has the directory but no file in it, which must also count as a first run and
  // not as a damaged save.
  fs::create_directories(saveDir());
  EXPECT_FALSE(config_.LoadGameData());
  EXPECT_TRUE(namesIn(saveDir()).empty());
  EXPECT_EQ(config_.saveFileApplicationVersion, "") << "stays empty on a first run";
}

TEST_F(GameConfigTest, ADamagedSaveIsKeptAsideAndStartUpStartsAfresh) {
  // A valid save to derive damage from: the truncated case keeps its first 300 bytes, which still
  // start with a proper header and so fail later than the garbage does.
  auto good = EncodeSaveFile(RichRecord(), {9, "1.0"});
  FormatterOptions otherClass;
  otherClass.className = "Velmora.Settings";
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"garbage", {'h', 'e', 'l', 'l', 'o'}, "not a SerializedStreamHeader"},
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 300), "runs past the end"},
      {"another root class", FormatterStream(RecordMembers(PlayerData{}, 9, "1"), otherClass), "not Velmora.PlayerData"},
      {"a required member missing", FormatterStream(Without(RecordMembers(RichRecord(), 9, "1"), "keys")),
       "member \"keys\" of Velmora.PlayerData is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the file that the previous case kept aside; otherwise the count of one name below
    // would be wrong from the second case on.
    fs::remove_all(saveDir());
    writeBytes(saveFile(), c.bytes);
    platform::LogCapture log;
    GameConfig loader;
    EXPECT_FALSE(loader.LoadGameData());
    EXPECT_FALSE(fs::exists(saveFile()));
    auto names = namesIn(saveDir());
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the name varies from run to run, so it
    // is not compared.
    EXPECT_EQ(names[0].rfind("velmora.dat.unreadable-", 0), 0u) << names[0];
    EXPECT_EQ(contentOf(saveDir() / names[0]), std::string(c.bytes.begin(), c.bytes.end())) << "kept as it was";
    ASSERT_EQ(log.lines().size(), 1u) << "one line says why";
    EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(names[0]), std::string::npos) << log.lines()[0];
    // A failed load leaves both version fields at their initial values, as if no save had existed.
    EXPECT_EQ(loader.currentSaveFileVersion, 0);
    EXPECT_EQ(loader.saveFileApplicationVersion, "");
    // Saving stays allowed because the damaged file has been moved away, so a new save cannot
    // overwrite it.
    EXPECT_FALSE(loader.IsSavingBlocked());

    // The first-run path then saves a new record beside the kept file.
    EXPECT_TRUE(loader.SaveGameData(PlayerData{}));
    EXPECT_EQ(namesIn(saveDir()).size(), 2u);
  }
}

// A good save the game cannot get at this time must survive the session: no move, no new
// record written over it; the next start reads it.
TEST_F(GameConfigTest, ASaveThatCannotBeReadStaysInPlaceAndThisSessionNeverWritesIt) {
  const auto good = EncodeSaveFile(RichRecord(), {9, "1.0"});
  const fs::path elsewhere = dir_.path() / "elsewhere.dat";  // a save that a link leads to
  // Kept outside the table because two callbacks share it: breakIt creates the limit and afterLoad
  // ends it.
  std::unique_ptr<DescriptorLimit> limit;
  const struct {
    const char* label;
    std::function<void()> breakIt;  // with the good save in place
    std::function<void()> afterLoad;
    std::function<void()> fixIt;  // before the next start
    const char* reason;
  } cases[] = {
      {"too many open files", [&] { limit = std::make_unique<DescriptorLimit>(); }, [&] { limit.reset(); }, [] {},
       "cannot open the file: Too many open files"},
      {"an I/O error",
       [&] {
         fs::remove(saveFile());
         fs::create_symlink("/proc/self/mem", saveFile());
       },
       [] {},
       [&] {
         fs::remove(saveFile());
         fs::create_symlink(elsewhere, saveFile());
       },
       "cannot read the file: Input/output error"},
      {"a link to a save on a disk that is not there",
       [&] {
         fs::remove(saveFile());
         fs::create_symlink(dir_.path() / "unmounted" / "velmora.dat", saveFile());
       },
       [] {},
       [&] {
         fs::remove(saveFile());
         fs::create_symlink(elsewhere, saveFile());
       },
       "cannot open the file: No such file or directory (it is a link to a missing file)"},
      {"permission denied", [&] { fs::permissions(saveFile(), fs::perms::none); }, [] {},
       [&] { fs::permissions(saveFile(), fs::perms::owner_read | fs::perms::owner_write); },
       "cannot open the file: Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (std::string_view(c.label) == "permission denied" && ::geteuid() == 0) continue;  // root reads it anyway
    // Clang's type checks probe memory through a pipe, which a process out of descriptors
    // cannot open: that case runs in the other builds.
    if (std::string_view(c.label) == "too many open files" && kClangSanitizers) continue;
    if (std::string_view(c.label) == "an I/O error" && !readingGivesAnIoError("/proc/self/mem")) continue;
    fs::remove_all(saveDir());
    // Both places get the good save in every round, since the link cases end with a link to the
    // second one.
    writeBytes(saveFile(), good);
    writeBytes(elsewhere, good);
    c.breakIt();
    std::error_code notALink;
    // For a plain file this overload reports an error code instead of throwing and returns an
    // empty path. An empty linkBefore therefore means that the case does not use a link.
    const fs::path linkBefore = fs::read_symlink(saveFile(), notALink);

    platform::LogCapture log;
    GameConfig loader;
    std::optional<PlayerData> loaded = loader.LoadGameData();
    // Runs straight after the load, before the checks: while the descriptor limit holds, the test
    // itself could not list the directory or open a file.
    c.afterLoad();
    EXPECT_FALSE(loaded);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Save file " + saveFile().string() + " could not be read (" + std::string(c.reason)),
              std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("it is left in place and this session will not save over it"), std::string::npos)
        << log.lines()[0];
    EXPECT_TRUE(loader.IsSavingBlocked());
    EXPECT_NE(loader.SavingBlockedMessage(), "");

    // Start-up goes on as on a first run and saves the new record, as does every later save,
    // also from the GameConfig of a reloaded scene.
    GameConfig reloaded;
    // This object has loaded nothing, yet it is blocked. The block is therefore shared by the
    // objects of the process and not held in the one whose load failed.
    EXPECT_TRUE(reloaded.IsSavingBlocked()) << "a scene reload is the same session";
    EXPECT_FALSE(loader.SaveGameData(PlayerData{}));
    EXPECT_FALSE(reloaded.SaveGameData(PlayerData{}));
    EXPECT_EQ(log.lines().size(), 1u) << "the load already said why";
    EXPECT_EQ(namesIn(saveDir()), std::vector<std::string>{"velmora.dat"}) << "nothing moved, nothing beside it";
    EXPECT_EQ(fs::read_symlink(saveFile(), notALink), linkBefore) << "a link stays the same link";

    // The next start tries again and, with the file readable, plays on the saved record.
    c.fixIt();
    // Only a plain file can be compared with its old bytes here; in the link cases fixIt has put a
    // different link in place. The comparison waits for fixIt because without permissions the file
    // could not be read.
    if (linkBefore.empty()) {
      EXPECT_EQ(contentOf(saveFile()), std::string(good.begin(), good.end())) << "the save is as it was";
    }
    GameConfig nextStart;
    auto again = nextStart.LoadGameData();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, RichRecord());
    // The successful load is what lifts the shared block, so the save two lines below goes through
    // again.
    EXPECT_FALSE(nextStart.IsSavingBlocked());
    EXPECT_EQ(nextStart.SavingBlockedMessage(), "");
    EXPECT_TRUE(nextStart.SaveGameData(*again));
  }
}

TEST_F(GameConfigTest, ADamagedSaveThatCannotBeMovedAsideIsNeverWrittenEither) {
  // The name leaves no room for ".unreadable-<time>" within the file system's limit of 255.
  config_.saveDataFile = "/" + std::string(240, 'v') + ".dat";
  // The file name has 244 characters, which fits. With the 12 of ".unreadable-" it reaches 256
  // even before the time is added, so the rename must fail.
  const fs::path file = config_.SaveFilePath();
  writeBytes(file, {'b', 'a', 'd'});
  platform::LogCapture log;
  EXPECT_FALSE(config_.LoadGameData());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("is damaged (at byte 0"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("could not be moved aside (cannot rename"), std::string::npos) << log.lines()[0];
  EXPECT_NE(log.lines()[0].find("it is left in place and this session will not save over it"), std::string::npos);
  EXPECT_TRUE(config_.IsSavingBlocked());
  EXPECT_FALSE(config_.SaveGameData(PlayerData{}));
  EXPECT_EQ(contentOf(file), "bad");
  // The new object uses the default file name, which shows that the block belongs to a path and
  // not to the process as a whole.
  EXPECT_FALSE(GameConfig{}.IsSavingBlocked()) << "another save path is not blocked";
}

// A save that died midway, for real: a child process whose write runs into a file size limit
// is killed by SIGXFSZ between creating its temporary and renaming it.
TEST_F(GameConfigTest, CreationRemovesWhatAnInterruptedSaveLeftAndNothingElse) {
  ASSERT_TRUE(config_.SaveGameData(RichRecord()));
  const std::string saved = contentOf(saveFile());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child is meant to die from a signal whose default action can dump core, and a limit of
    // zero keeps it from leaving a core file.
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    rlimit small{100, 100};
    setrlimit(RLIMIT_FSIZE, &small);
    // An ignored signal would stay ignored across fork(), and the write would then fail with an
    // error instead of ending the process. The default action makes sure that the child dies in
    // the middle of the save.
    std::signal(SIGXFSZ, SIG_DFL);
    // If the save returned after all, the _exit(0) below would end the child without running the
    // rest of the tests a second time, and the parent would see a normal exit and fail.
    config_.SaveGameData(PlayerData{});
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
  std::vector<std::string> names = namesIn(saveDir());
  ASSERT_EQ(names.size(), 2u);
  // The names come sorted, and a dot sorts before a letter, so the temporary file is first and the
  // save second.
  const std::string leftover = names[0];
  EXPECT_EQ(leftover.rfind(".velmora.dat.tmp-", 0), 0u) << leftover;

  // Names that resemble a leftover but must survive: one with five characters after the dash
  // instead of six, a damaged save kept aside, one with a further extension, and one without the
  // leading dot.
  const std::vector<std::string> others = {".velmora.dat.tmp-Ab3dE", "velmora.dat.unreadable-20250131T235959Z",
                                           ".velmora.dat.tmp-Ab3dE9.bak", "velmora.dat.tmp-Ab3dE9"};
  for (const auto& n : others) writeBytes(saveDir() / n, {'k'});

  platform::LogCapture log;
  TestEngine t([](platform::Engine& e) { e.createObject("Config")->addComponent<GameConfig>(); });
  t.step();
  // The finished save is added and the list sorted again to match the order in which namesIn gives
  // the directory.
  std::vector<std::string> expected = others;
  expected.push_back("velmora.dat");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(namesIn(saveDir()), expected);
  EXPECT_EQ(contentOf(saveFile()), saved) << "the save itself is as the last finished save left it";
  EXPECT_EQ(linesContaining(log, "Removed 1 temporary file(s) that an interrupted save left beside " +
                                     saveFile().string() + ": " + leftover),
            1u);
}

TEST_F(GameConfigTest, ASaveThatFailsMidwayLeavesThePreviousSaveAndIsLogged) {
  ASSERT_TRUE(config_.SaveGameData(RichRecord()));
  platform::LogCapture log;
  {
    // The scope ends the limit before the log is checked and the save is loaded. Unlike the child
    // process above, this save gets its failure back as an error and can clean up after itself.
    FileSizeLimit fullDisk(100);  // the save is about 1.5 KB
    EXPECT_FALSE(config_.SaveGameData(PlayerData{}));
  }
  EXPECT_EQ(linesContaining(log, "Could not save the game to " + saveFile().string()), 1u);
  EXPECT_EQ(namesIn(saveDir()), std::vector<std::string>{"velmora.dat"}) << "no temporary file is left";
  auto loaded = config_.LoadGameData();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, RichRecord());
}

TEST_F(GameConfigTest, ASaveThatCannotMakeItsDirectoryIsLogged) {
  // A plain file already has the directory's name, so the directory cannot be created. The last
  // check makes sure that the save did not replace this file to make room.
  writeBytes(saveDir(), {'x'});  // a file where the directory should be
  platform::LogCapture log;
  EXPECT_FALSE(config_.SaveGameData(PlayerData{}));
  EXPECT_EQ(linesContaining(log, "Could not save the game"), 1u);
  EXPECT_EQ(contentOf(saveDir()), "x");
}

TEST_F(GameConfigTest, AVersion5SaveLoadsAsVersion5AndIsRewrittenAsVersion9) {
  writeBytes(saveFile(), FormatterStream(RecordMembers(RichRecord(), 5, "0.9.1")));
  auto loaded = config_.LoadGameData();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(config_.currentSaveFileVersion, 5);
  EXPECT_EQ(config_.saveFileApplicationVersion, "0.9.1");
  // Saving writes the current version whatever version was loaded, so a single load and save
  // upgrades the file.
  ASSERT_TRUE(config_.SaveGameData(*loaded));
  // Reads the file directly instead of through config_, whose fields could still hold values from
  // the earlier load.
  SaveFileRead again = ReadSaveFile(saveFile());
  ASSERT_TRUE(again.save) << again.error;
  EXPECT_EQ(again.save->stored, (SaveFileVersions{9, std::string(platform::Application::version())}));
  EXPECT_EQ(again.save->record, *loaded);
}

TEST_F(GameConfigTest, PathSettingsStayBelowThePersistentDataPath) {
  // The bad settings are a parent step that leaves the data path, one hidden inside the file name,
  // a bare slash, a missing leading slash and a double slash. The last matters because joining a
  // std::filesystem path with an absolute one discards the left side.
  const char* bad[] = {R"({"saveDataDirectory": "/../elsewhere"})", R"({"saveDataFile": "/a/../../b.dat"})",
                       R"({"saveDataDirectory": "/"})", R"({"saveDataFile": "velmora.dat"})",
                       R"({"saveDataDirectory": "//etc"})"};
  for (const char* text : bad) {
    auto json = nlohmann::json::parse(text);
    platform::Fields fields(json, "GameConfig");
    // Each text gets a new object, so a setting taken before the exception cannot affect the next
    // one.
    GameConfig c;
    EXPECT_THROW(c.Configure(fields), platform::FieldError) << text;
  }
  auto json = nlohmann::json::parse(R"({"saveDataDirectory": "/Saves/Slot1", "saveDataFile": "/game.dat",
                                        "latestSaveFileVersion": 9})");
  platform::Fields fields(json, "GameConfig");
  GameConfig c;
  c.Configure(fields);
  fields.finish();
  EXPECT_EQ(c.SaveFilePath(), platform::Paths::persistentDataPath() / "Saves" / "Slot1" / "game.dat");
  // Neither Saves nor Slot1 exists yet, so the save has to create both levels.
  ASSERT_TRUE(c.SaveGameData(PlayerData{}));
  EXPECT_TRUE(c.LoadGameData());
}

}  // namespace
}  // namespace velmora::test
