// The version check at start-up against a local server: which texts are announced and how
// often, the log line of a failed check, and version files that are not text at all.

#include <gtest/gtest.h>

#include "outward_fixture.h"
#include "platform/nrbf/utf8.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// Also the stored version that a start finds after FirstStartDone: the failure tests expect to
// read it back unchanged.
const std::string kVersion = VELMORA_VERSION;

// Asks for both the game state and the active panel, so neither a sub-menu of another kind nor a
// panel left active behind the main menu counts as an announcement.
bool Announced(Game& g) {
  UIManager* ui = UIManager::Instance();
  return g.gm().currentGameState == GameState::Main_Sub && ui && ui->updateAvailablePanel &&
         ui->updateAvailablePanel->activeSelf();
}

// The version file's text on the server, one start per entry; the same directory throughout.
struct Start {
  // Sent as it is, line breaks included, and expected in the configuration byte for byte once
  // announced.
  std::string body;
  bool announced;
};
struct AnnounceCase {
  const char* what;
  std::vector<Start> starts;
};

TEST(VersionCheck, EachNewVersionTextIsAnnouncedOnceAndStoredWhenShown) {
  // Only the last announced text is remembered: after 9.9.9 and 9.9.10, the text 9.9.9 is new
  // again. The limit is 64 characters, not bytes, and one closing line break is not counted: 4
  // characters of "2.0-", one two-byte letter and 59 digits make 64 characters in 65 bytes.
  const AnnounceCase cases[] = {
      {"the running version", {{kVersion, false}, {kVersion, false}}},
      {"a trailing line break differs", {{kVersion + "\n", true}, {kVersion + "\n", false}}},
      {"announced once, also without an update", {{"9.9.9", true}, {"9.9.9", false}, {"9.9.9", false}}},
      {"a newer text after an announced one", {{"9.9.9", true}, {"9.9.10", true}, {"9.9.9", true}}},
      {"no numeric comparison: an older text counts too", {{"0.0.1", true}}},
      {"64 characters", {{std::string(63, '9') + "x", true}}},
      {"64 characters and a line break", {{std::string(63, '9') + "y\n", true}}},
      {"a Windows line break", {{"9.9.9\r\n", true}, {"9.9.9\r\n", false}}},
      {"letters beyond ASCII count as one character each", {{"2.0-\xCE\xB2" + std::string(59, '9'), true}}},
      {"spaces inside", {{"Version 3 (spring)", true}}},
  };
  for (const AnnounceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // One directory for all starts of a case, because the text stored by one start decides what
    // the next announces; a new one for each case, so that none inherits another's stored text.
    TempDir dir;
    FirstStartDone(dir.path());
    for (size_t i = 0; i < c.starts.size(); ++i) {
      const Start& s = c.starts[i];
      SCOPED_TRACE("start " + std::to_string(i + 1));
      LocalServer server({{httpReply("HTTP/1.1 200 OK", s.body)}});
      auto g = StartWithVersionCheck(dir.path(), server.url("/version.txt"));
      EXPECT_EQ(Announced(*g), s.announced);
      if (s.announced) {
        EXPECT_EQ(g->config().GetUpdateVersion(), s.body) << "stored as shown";
        // Showing the panel uses up the flag: it is already false again although the announcement
        // is still open.
        EXPECT_FALSE(g->gm().isUpdateAvailable);
      } else {
        EXPECT_EQ(g->gm().currentGameState, GameState::Main);
      }
      // The server's thread has to end before its request list is read; the list is then complete,
      // and a second request or another path would show up in it.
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
  // Set after the check has run, since the button reads the package only when pressed. Clearing
  // the opened addresses next leaves just the one this press adds, as the list is static.
  g->gm().updatePackageID = "org.velmora.next";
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

// Covers failures of the request itself, before any text is judged. Most replies carry 9.9.9,
// which would be announced if a status other than 200 were ignored.
TEST(VersionCheck, AFailedCheckLogsOneLineAndAnnouncesNothing) {
  // Bytes that are control characters or not valid text appear in the log as \x and two hex
  // digits. A long status line is cut after 256 characters and gets three dots: "HTTP/1.1 503 "
  // takes 13 of them, which leaves 243 of the 5000 x's. The last body is one byte over the cap.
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
    std::unique_ptr<LocalServer> server;
    // The address for the case without a reply; the other cases replace it with their own
    // server's. Both end in version.txt, so the expected start of the log line is the same.
    std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/files/version.txt";
    if (!c.reply.empty()) {
      server = std::make_unique<LocalServer>(std::vector<LocalServer::Reply>{{c.reply}});
      url = server->url("/files/version.txt");
    }
    // Capturing starts after the first start is done and before the checked one, so the counts
    // cover the log of this start alone.
    LogCapture log;
    auto g = StartWithVersionCheck(dir.path(), url);
    // The two counts together say that there is a single error line in the whole log and that it
    // is the version check's.
    EXPECT_EQ(log.count(": Error: "), 1);
    EXPECT_EQ(log.count("version.txt: Error: "), 1) << "the address's last segment leads the line";
    for (const std::string& line : log.lines)
      if (line.find(": Error: ") != std::string::npos) {
        // The wording for an unreachable server is left open in the table, so that case is held
        // only to the general rules below: some text after the prefix, valid UTF-8, and no raw
        // line break or escape.
        if (!c.line.empty()) {
          EXPECT_EQ(line, c.line);
        }
        EXPECT_GT(line.size(), std::string("version.txt: Error: ").size()) << "the request's error text follows";
        EXPECT_TRUE(platform::nrbf::isValidUtf8(line));
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
      }
    EXPECT_FALSE(Announced(*g));
    EXPECT_FALSE(g->gm().isUpdateAvailable);
    EXPECT_EQ(g->config().GetUpdateVersion(), kVersion);
  }
}

struct NotVersionCase {
  const char* what;
  std::string body;
  // Expected twice: as the return value of NotAVersionText and as the end of the log line.
  std::string reason;
};

// An answer that is no version text (an empty file, a captive portal's page, bytes that are
// not text) is a failed check: its one line, nothing announced and nothing stored.
TEST(VersionCheck, ABodyThatIsNoVersionTextIsAFailedCheckWithItsLine) {
  const std::string notText = "response body is not printable text";
  // The rows sit just past what is accepted: 65 characters instead of 64, two closing line breaks
  // instead of one. The NUL row passes its length of 6, since a string built from the bare literal
  // would end at the NUL. The C1 row is well-formed UTF-8 for U+0085, so it is refused as a
  // control character and not as broken encoding.
  const NotVersionCase cases[] = {
      {"empty", "", "empty response body"},
      {"only a line break", "\n", "empty response body"},
      {"a captive portal's page", "<html><head><title>Sign in to Wi-Fi</title></head></html>\n",
       "response body is a web page, not a version text"},
      {"a bare >", "9.9.9 >", "response body is a web page, not a version text"},
      {"65 characters", std::string(65, '9'), "response body is longer than 64 characters"},
      {"two line breaks", "9.9.9\n\n", notText},
      {"a line break inside", "9.9\n.9", notText},
      {"a tab", "9.9.9\t", notText},
      {"a NUL", std::string("9.9\0.9", 6), notText},
      {"terminal escapes", "9.9.9\x1b[2J", notText},
      {"ill-formed UTF-8", "9.\xff\xfe.9", notText},
      {"a C1 control", "9.9\xC2\x85", notText},
  };
  for (const NotVersionCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Judged directly first, then through a whole start, so a failure tells whether the rule or
    // its use by the version check is off.
    EXPECT_EQ(GameManager::NotAVersionText(c.body), c.reason);
    TempDir dir;
    FirstStartDone(dir.path());
    LocalServer server({{httpReply("HTTP/1.1 200 OK", c.body)}});
    LogCapture log;
    auto g = StartWithVersionCheck(dir.path(), server.url("/files/version.txt"));
    EXPECT_EQ(log.count(": Error: "), 1);
    EXPECT_EQ(log.count("version.txt: Error: " + c.reason), 1);
    EXPECT_FALSE(Announced(*g));
    EXPECT_FALSE(g->gm().isUpdateAvailable);
    EXPECT_EQ(g->gm().currentGameState, GameState::Main);
    EXPECT_EQ(g->config().GetUpdateVersion(), kVersion) << "nothing stored";
    server.join();
  }
}

// Stopping the routine has to drop the connection too, and the server sees this as a hang-up. The
// game lives in an inner scope, so it is gone before the server is joined.
TEST(VersionCheck, AStoppedCheckHangsUp) {
  TempDir dir;
  FirstStartDone(dir.path());
  LocalServer server({{"", true}}, 5.0);
  {
    MainSceneOptions options;
    options.versionURL = server.url("/version.txt");
    Game g(dir.path(), true, options);
    // The check is stopped only once the server has accepted the connection; stopped earlier,
    // there might be no connection to hang up and nothing for the server to count.
    ASSERT_TRUE(StepPaced(g, [&] { return server.accepted() == 1; }));
    g.gm().stopAllRoutines();
    EXPECT_EQ(platform::HttpClient::of(g.engine()).activeCount(), 0u) << "released with its routine";
    g.step(2);
  }
  server.join();
  EXPECT_EQ(server.hangUps(), 1);
}

}  // namespace
}  // namespace velmora::test
