// The version check at start-up against a local server: which texts are announced and how
// often, the log line of a failed check, and version files that are not text at all.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "outward_fixture.h"
#include "platform/nrbf/utf8.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

const std::string kVersion = VELMORA_VERSION;

// Main_Sub alone isn't enough, so the panel must exist and be active too. The null checks run
// before the call on the panel.
bool Announced(Game& g) {
  UIManager* ui = UIManager::Instance();
  return g.gm().currentGameState == GameState::Main_Sub && ui && ui->updateAvailablePanel &&
         ui->updateAvailablePanel->activeSelf();
}

// The version file's text on the server, one start per entry; the same directory throughout.
struct Start {
  // Sent as the reply's body, and on an announced start also the exact text expected in the
  // configuration afterwards.
  std::string body;
  bool announced;
};
struct AnnounceCase {
  const char* what;
  std::vector<Start> starts;
};

TEST(VersionCheck, EachNewVersionTextIsAnnouncedOnceAndStoredWhenShown) {
  const AnnounceCase cases[] = {
      {"the running version", {{kVersion, false}, {kVersion, false}}},
      {"a trailing line break differs", {{kVersion + "\n", true}, {kVersion + "\n", false}}},
      {"announced once, also without an update", {{"9.9.9", true}, {"9.9.9", false}, {"9.9.9", false}}},
      {"a newer text after an announced one", {{"9.9.9", true}, {"9.9.10", true}, {"9.9.9", true}}},
      {"no numeric comparison: an older text counts too", {{"0.0.1", true}}},
  };
  for (const AnnounceCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FirstStartDone(dir.path());
    for (size_t i = 0; i < c.starts.size(); ++i) {
      const Start& s = c.starts[i];
      SCOPED_TRACE("start " + std::to_string(i + 1));
      LocalServer server({{httpReply("HTTP/1.1 200 OK", s.body)}});
      auto g = StartWithVersionCheck(dir.path(), server.url("/version.txt"));
      EXPECT_EQ(Announced(*g), s.announced);
      if (s.announced) {
        // The text is stored as soon as the panel is up, before any button is pressed, which is
        // why the same text stays quiet on the next start.
        EXPECT_EQ(g->config().GetUpdateVersion(), s.body) << "stored as shown";
        EXPECT_FALSE(g->gm().isUpdateAvailable);
      } else {
        EXPECT_EQ(g->gm().currentGameState, GameState::Main);
      }
      // Joined before the request list is read, so the server has finished recording. The list
      // then shows exactly one request for this start.
      server.join();
      EXPECT_EQ(server.requestLines(), std::vector<std::string>{"GET /version.txt HTTP/1.1"});
    }
  }
}

TEST(VersionCheck, TheUpdateButtonOpensTheStoreAtTheUpdatePackage) {
  TempDir dir;
  FirstStartDone(dir.path());
  LocalServer server({{httpReply("HTTP/1.1 200 OK", "2.0.0")}});
  auto g = StartWithVersionCheck(dir.path(), server.url("/v/version.txt"));
  ASSERT_TRUE(Announced(*g));
  // Set after the announcement and before the button's handler runs, so the address must be built
  // from the value at that moment.
  g->gm().updatePackageID = "org.velmora.next";
  // Emptied so that the list below holds what the button opened and nothing from earlier.
  platform::Application::clearOpenedURLs();
  g->gm()._UpdateGame();
  EXPECT_EQ(g->gm().currentGameState, GameState::Main);
  EXPECT_EQ(platform::Application::openedURLs(), std::vector<std::string>{"market://details?id=org.velmora.next"});
  EXPECT_EQ(platform::Application::desktopURL(platform::Application::openedURLs().at(0)),
            "https://play.google.com/store/apps/details?id=org.velmora.next")
      << "a desktop browser gets the web store's page";
}

struct FailureCase {
  const char* what;
  std::string reply;  // empty: nothing listens
  std::string line;   // expected log line; empty: only its start is known
};

TEST(VersionCheck, AFailedCheckLogsOneLineAndAnnouncesNothing) {
  // Bytes that could upset a terminal appear as uppercase hex escapes, so 0x1b becomes \x1B while
  // the printable [2J stays. Long text is cut at 256 characters: "HTTP/1.1 503 " takes 13, which
  // leaves 243 x's before the dots. The last body is one byte over the cap.
  const FailureCase cases[] = {
      {"unreachable", "", ""},
      {"not found", httpReply("HTTP/1.1 404 Not Found", "9.9.9"), "version.txt: Error: HTTP/1.1 404 Not Found"},
      {"server error with terminal escapes in its reason",
       httpReply("HTTP/1.1 500 Bad\x1b[2J\x7f\xff", "9.9.9"),
       "version.txt: Error: HTTP/1.1 500 Bad\\x1B[2J\\x7F\\xFF"},
      {"a reason phrase of kilobytes", httpReply("HTTP/1.1 503 " + std::string(5000, 'x'), "9.9.9"),
       "version.txt: Error: HTTP/1.1 503 " + std::string(256 - 13, 'x') + "..."},
      {"a body over the cap", httpReply("HTTP/1.1 200 OK", std::string(GameManager::kMaxVersionTextBytes + 1, '9')),
       "version.txt: Error: response body larger than 1024 bytes"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FirstStartDone(dir.path());
    // Stays null in the unreachable case. It is declared outside the branch so that a running
    // server lives until the game has been checked.
    std::unique_ptr<LocalServer> server;
    std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/files/version.txt";
    if (!c.reply.empty()) {
      server = std::make_unique<LocalServer>(std::vector<LocalServer::Reply>{{c.reply}});
      url = server->url("/files/version.txt");
    }
    // Created before the game, because the line is logged during start-up.
    LogCapture log;
    auto g = StartWithVersionCheck(dir.path(), url);
    // This count covers error lines of every source and the next one just those of the version
    // check. Both being 1 means that nothing else reported an error.
    EXPECT_EQ(log.count(": Error: "), 1);
    EXPECT_EQ(log.count("version.txt: Error: "), 1) << "the address's last segment leads the line";
    for (const std::string& line : log.lines)
      if (line.find(": Error: ") != std::string::npos) {
        // The unreachable case has no fixed wording, so there the prefix and a non-empty rest have
        // to do.
        if (!c.line.empty()) {
          EXPECT_EQ(line, c.line);
        }
        EXPECT_GT(line.size(), std::string("version.txt: Error: ").size()) << "the request's error text follows";
        EXPECT_TRUE(platform::nrbf::isValidUtf8(line));
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
      }
    EXPECT_FALSE(Announced(*g));
    EXPECT_FALSE(g->gm().isUpdateAvailable);
    // The error replies carry 9.9.9 as their body, which must not be taken over as a version.
    EXPECT_EQ(g->config().GetUpdateVersion(), kVersion);
  }
}

TEST(VersionCheck, ABodyOfBytesThatAreNotTextIsKeptExactlyAndThePreferencesStillLoad) {
  TempDir dir;
  FirstStartDone(dir.path());
  // The length is passed because the bytes include a zero, where a constructor without a length
  // would stop.
  const std::string body("9.\xff\xfe\0\x80\x1b[2J\n", 10);
  for (bool firstTime : {true, false}) {
    SCOPED_TRACE(firstTime ? "first answer" : "same answer, next start");
    LocalServer server({{httpReply("HTTP/1.1 200 OK", body)}});
    LogCapture log;
    auto g = StartWithVersionCheck(dir.path(), server.url("/version.txt"));
    EXPECT_EQ(Announced(*g), firstTime) << "compared byte for byte with the stored text";
    EXPECT_EQ(g->config().GetUpdateVersion(), body);
    // Written out before the game goes away, so the file read below holds the stored bytes.
    platform::Preferences::save();
    g.reset();

    // The file is JSON, and the next load gives back the same bytes without moving it aside.
    std::ifstream in(dir.path() / "config" / "prefs.json");
    // With exceptions turned off, a parse error gives a discarded value. The parser refuses
    // malformed UTF-8, so bytes such as 0xff can't stand raw in the file.
    EXPECT_FALSE(nlohmann::json::parse(in, nullptr, false).is_discarded());
    // Without the reload, the value could come from memory and prove nothing about the file.
    platform::Preferences::reload();
    EXPECT_EQ(platform::Preferences::getString(prefs::updateVersion), body);
    EXPECT_EQ(log.count("preferences:"), 0);
  }
}

TEST(VersionCheck, AStoppedCheckHangsUp) {
  TempDir dir;
  FirstStartDone(dir.path());
  LocalServer server({{"", true}}, 5.0);
  {
    MainSceneOptions options;
    options.versionURL = server.url("/version.txt");
    Game g(dir.path(), true, options);
    // Waits for the connection, so that the stop below hits a request already under way.
    ASSERT_TRUE(StepPaced(g, [&] { return server.accepted() == 1; }));
    g.gm().stopAllRoutines();
    // Checked before another frame runs: stopping the routine must itself release the request.
    EXPECT_EQ(platform::HttpClient::of(g.engine()).activeCount(), 0u) << "released with its routine";
    g.step(2);
  }
  // The game is gone by now, and after the join the server's count of hang-ups is final.
  server.join();
  EXPECT_EQ(server.hangUps(), 1);
}

}  // namespace
}  // namespace velmora::test
