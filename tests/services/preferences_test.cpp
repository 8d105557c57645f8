#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "services_fixture.h"

using namespace platform;
using velmora::test::namesIn;
using velmora::test::readAll;
using velmora::test::writeAll;
using velmora::test::ServicesTest;
using velmora::test::TestEngine;

namespace {

class PreferencesTest : public ServicesTest {};

TEST_F(PreferencesTest, SavedValuesSurviveReloadAndUnsavedOnesDoNot) {
  Preferences::setInt("isFirstRun", 0);
  Preferences::setString("updateVersion", "1.4.2");
  Preferences::setInt("gone", 5);
  Preferences::save();
  Preferences::deleteKey("gone");
  Preferences::save();
  Preferences::setInt("unsaved", 9);

  Preferences::reload();
  EXPECT_EQ(Preferences::getInt("isFirstRun", 1), 0);
  EXPECT_EQ(Preferences::getString("updateVersion"), "1.4.2");
  EXPECT_FALSE(Preferences::hasKey("gone"));
  EXPECT_FALSE(Preferences::hasKey("unsaved")) << "reload must read the file, not the memory";
  EXPECT_EQ(Preferences::getInt("unsaved", -1), -1);
}

TEST_F(PreferencesTest, SaveReplacesTheFileWithoutLeavingTemporaries) {
  Preferences::setInt("a", 1);
  Preferences::save();
  Preferences::setInt("a", 2);
  Preferences::save();
  EXPECT_EQ(namesIn(prefsFile().parent_path()), std::vector<std::string>{"prefs.json"});
  auto parsed = nlohmann::json::parse(readAll(prefsFile()));
  EXPECT_EQ(parsed["a"], 2);
}

TEST_F(PreferencesTest, FailedSaveKeepsTheWritesPending) {
  // A directory where the file should be makes the final rename fail.
  std::filesystem::create_directories(prefsFile());
  LogCapture log;
  Preferences::setInt("a", 1);
  Preferences::save();
  EXPECT_TRUE(Preferences::dirty());
  EXPECT_TRUE(log.contains("not saved"));
  EXPECT_EQ(namesIn(prefsFile().parent_path()), std::vector<std::string>{"prefs.json"}) << "temporary left behind";
  std::filesystem::remove(prefsFile());
  Preferences::save();
  EXPECT_FALSE(Preferences::dirty());
  Preferences::reload();
  EXPECT_EQ(Preferences::getInt("a"), 1);
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated JSON", R"({"isFirstRun": 0, "rateGa)"},
      {"empty file", ""},
      {"not an object", "[1, 2, 3]"},
      {"array value", R"({"a": [1]})"},
      {"fractional number", R"({"a": 1.5})"},
      {"int beyond 32 bits", R"({"a": 4294967296})"},
      {"negative beyond 32 bits", R"({"a": -2147483649})"},
      {"bad hex string", R"({"a": {"hex": "4g"}})"},
      {"odd hex string", R"({"a": {"hex": "414"}})"},
      {"bad hex key", R"({"%hex:zz": 1})"},
      {"invalid UTF-8 in the file", "{\"a\": \"\xff\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(prefsFile().parent_path());
    writeAll(prefsFile(), c.bytes);
    LogCapture log;
    Preferences::reload();
    EXPECT_FALSE(Preferences::hasKey("a"));
    EXPECT_FALSE(Preferences::hasKey("isFirstRun"));
    EXPECT_TRUE(log.contains("kept as"));

    auto names = namesIn(prefsFile().parent_path());
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("prefs.json.damaged-")) << names[0];
    EXPECT_EQ(readAll(prefsFile().parent_path() / names[0]), c.bytes);

    Preferences::setInt("fresh", 1);
    Preferences::save();
    Preferences::reload();
    EXPECT_EQ(Preferences::getInt("fresh"), 1);
  }
}

TEST_F(PreferencesTest, SecondDamagedFileDoesNotOverwriteTheFirst) {
  writeAll(prefsFile(), "first{");
  Preferences::reload();
  writeAll(prefsFile(), "second{");
  Preferences::reload();
  std::vector<std::string> kept;
  for (const auto& name : namesIn(prefsFile().parent_path())) kept.push_back(readAll(prefsFile().parent_path() / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first{", "second{"}));
}

TEST_F(PreferencesTest, AnyBytesRoundTripAsStringsAndKeys) {
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain", "1.2.0"},
      {"empty", ""},
      {"UTF-8", "h\xc3\xa9llo \xe2\x9c\x93 \xf0\x9f\x9a\x80"},
      {"lone high byte", "abc\xff"},
      {"truncated sequence", "\xe2\x9c"},
      {"overlong NUL", "\xc0\x80"},
      {"surrogate", "\xed\xa0\x80"},
      {"above U+10FFFF", "\xf4\x90\x80\x80"},
      {"embedded NUL", std::string("a\0b", 3)},
      {"looks like the escape", "%hex:41"},
      {"looks like an escaped value", R"({"hex":"41"})"},
      {"every byte", allBytes},
  };
  for (const Case& c : cases) {
    Preferences::setString(std::string("v:") + c.what, c.bytes);
    Preferences::setInt(c.bytes, 7);  // the same bytes as a key
  }
  Preferences::save();
  EXPECT_FALSE(nlohmann::json::parse(readAll(prefsFile()), nullptr, false).is_discarded())
      << "the file must stay valid JSON";
  Preferences::reload();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Preferences::getString(std::string("v:") + c.what, "<missing>"), c.bytes);
    EXPECT_EQ(Preferences::getInt(c.bytes, -1), 7);
  }
}

TEST_F(PreferencesTest, IntsKeepTheirFull32BitRange) {
  const int values[] = {INT_MIN, -1, 0, 1, INT_MAX};
  for (int v : values) Preferences::setInt("k" + std::to_string(v), v);
  Preferences::save();
  Preferences::reload();
  for (int v : values) EXPECT_EQ(Preferences::getInt("k" + std::to_string(v), 42), v);
}

TEST_F(PreferencesTest, ReadingTheOtherTypeGivesTheDefault) {
  Preferences::setString("text", "12");
  Preferences::setInt("number", 12);
  EXPECT_EQ(Preferences::getInt("text", -7), -7);
  EXPECT_EQ(Preferences::getString("number", "dflt"), "dflt");
  EXPECT_TRUE(Preferences::hasKey("text"));
  EXPECT_TRUE(Preferences::hasKey("number"));

  // A write of the other type replaces the value and its type, also across a reload.
  Preferences::setInt("text", 3);
  Preferences::save();
  Preferences::reload();
  EXPECT_EQ(Preferences::getInt("text", -7), 3);
  EXPECT_EQ(Preferences::getString("text", "dflt"), "dflt");
}

class QuitWriter : public Component {
 public:
  void OnApplicationQuit() override { Preferences::setInt("currentSessionGames", 0); }
};

TEST_F(PreferencesTest, UnsavedWritesAreSavedWhenTheApplicationQuits) {
  {
    TestEngine t([](Engine& e) { e.createObject("writer")->addComponent<QuitWriter>(); });
    t.step();
    Preferences::setInt("currentSessionGames", 4);
    Preferences::setInt("ratingAskedOnce", 1);  // written without a save by the game
    Preferences::save();
    Preferences::setInt("notificationIdentifier", 77);
    EXPECT_TRUE(Preferences::dirty());
    t->requestQuit();
    t->run();  // ends at once and sends the quit
  }
  EXPECT_FALSE(Preferences::dirty());
  Preferences::reload();
  EXPECT_EQ(Preferences::getInt("notificationIdentifier"), 77);
  EXPECT_EQ(Preferences::getInt("currentSessionGames", -1), 0) << "writes made by OnApplicationQuit count too";
  EXPECT_EQ(Preferences::getInt("ratingAskedOnce"), 1);
}

TEST_F(PreferencesTest, MovingTheDataRootSavesPendingWritesToTheOldStore) {
  velmora::test::TempDir other;
  Preferences::setInt("a", 1);
  Paths::setDataRoot(other.path());
  EXPECT_FALSE(Preferences::hasKey("a"));
  Preferences::setInt("b", 2);
  Preferences::save();
  EXPECT_TRUE(std::filesystem::exists(other.path() / "config" / "prefs.json"));

  Paths::setDataRoot(root());
  EXPECT_EQ(Preferences::getInt("a"), 1);
  EXPECT_FALSE(Preferences::hasKey("b"));
}

}  // namespace
