// The game and its server together: a real velmora-server on 127.0.0.1 whose verifier is the
// game itself, and the game's headless autoplay pointed at it with --service-url, each session
// a player of its own. The runs the game submits are replayed, listed on the pilot's board with
// their ranks and the scores the sessions reported; a recording whose score or inputs were
// edited is rejected and never listed; runs played while the server was down wait in the
// game's outbox and arrive once when it is up. The autoplay runs are far faster than real time,
// so the server's time check is off here (the API tests keep one real-time run with it on).
// Runs are verified when the test says (ServerFixture::verify), and each child delivers its
// runs before it exits, so nothing waits on a clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/run_recording.h"
#include "meta/play_services_game_center_manager.h"
#include "server/clock.h"
#include "server/server_fixture.h"
#include "support/child_process.h"
#include "support/local_server.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

server::ServerSettings RealGameSettings() {
  server::ServerSettings s;
  s.verifier.gameBinary = BuiltProgram();
  s.timeCheck = false;
  return s;
}

struct Session {
  bool ok = false;
  std::string out;
  std::vector<int64_t> tenths;  // each run's score as the leaderboards take it, in order
};

// One headless autoplay session of the built game on `data`, against `url`. The pilot's hard
// runs are short (tens of seconds), so they play and replay quickly.
Session Autoplay(const fs::path& data, const std::string& url, int runs, int seed, const std::string& difficulty = "hard") {
  const fs::path report = data / "report.json";
  const ChildResult r = RunChild({BuiltProgram().string(), "--headless", "--autoplay", "--runs", std::to_string(runs),
                                  "--difficulty", difficulty, "--seed", std::to_string(seed), "--data-dir",
                                  data.string(), "--service-url", url, "--report", report.string()});
  Session s;
  s.out = r.out;
  s.ok = r.exited && r.code == 0;
  if (!s.ok) return s;
  const json j = json::parse(readAll(report), nullptr, false);
  for (const json& run : j.value("runs", json::array()))
    s.tenths.push_back(PlayServicesGameCenterManager::ToLeaderboardValue(run.at("score").get<float>()).value_or(-1));
  return s;
}

std::string UrlOf(ServerFixture& f) { return "http://127.0.0.1:" + std::to_string(f.port()); }

size_t OutboxSize(const fs::path& data) {
  size_t n = 0;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(data, ec))
    if (e.is_regular_file() && e.path().parent_path().filename() == "outbox") ++n;
  return n;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

TEST(ServerEndToEnd, TheGamesRunsAreListedByTheirReplaysAndEditedRecordingsNever) {
  ServerFixture f(RealGameSettings(), std::make_unique<server::SystemClock>());
  TempDir dirs;
  // Three players, one session each, in turn: player i + 1 is session i.
  const int seeds[] = {3, 8, 21};
  std::vector<Session> sessions;
  for (int seed : seeds) {
    const fs::path data = dirs.path() / ("player" + std::to_string(seed));
    sessions.push_back(Autoplay(data, UrlOf(f), 2, seed));
    ASSERT_TRUE(sessions.back().ok) << sessions.back().out;
    ASSERT_EQ(sessions.back().tenths.size(), 2u);
    EXPECT_EQ(OutboxSize(data), 0u) << "delivered before the session exits\n" << sessions.back().out;
  }
  ASSERT_EQ(f.rowCount("runs"), 6);
  EXPECT_EQ(f.verify(), 6);

  std::vector<int64_t> bests;
  for (size_t i = 0; i < sessions.size(); ++i) {
    SCOPED_TRACE("player " + std::to_string(i + 1));
    for (size_t k = 0; k < 2; ++k) {
      const json run = f.run(static_cast<int64_t>(2 * i + k + 1));
      EXPECT_EQ(run["state"], "accepted") << run;
      EXPECT_EQ(run["pilot"], true);
      EXPECT_EQ(run["board"], "hard");
      EXPECT_EQ(run["scoreTenths"], sessions[i].tenths[k]) << "the score the session reported";
    }
    bests.push_back(std::max(sessions[i].tenths[0], sessions[i].tenths[1]));
  }
  std::vector<int64_t> ranked = bests;
  std::sort(ranked.rbegin(), ranked.rend());
  ASSERT_TRUE(std::adjacent_find(ranked.begin(), ranked.end()) == ranked.end()) << "the seeds give three bests apart";

  // The pilot's board: one entry a player, best first; the players' board has none of them.
  const Answer board = f.get("/v1/boards/hard?pilot=true");
  ASSERT_EQ(board.status, 200) << board.raw;
  ASSERT_EQ(board.body["entries"].size(), 3u) << board.raw;
  for (size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(board.body["entries"][r]["rank"], r + 1);
    EXPECT_EQ(board.body["entries"][r]["scoreTenths"], ranked[r]);
  }
  for (size_t i = 0; i < bests.size(); ++i) {
    const json player = f.get("/v1/boards/hard?pilot=true&player=" + std::to_string(i + 1)).body["player"];
    const auto rank = std::find(ranked.begin(), ranked.end(), bests[i]) - ranked.begin() + 1;
    EXPECT_EQ(player, (json{{"rank", rank}, {"scoreTenths", bests[i]}})) << "player " << i + 1;
  }
  EXPECT_TRUE(f.get("/v1/boards/hard").body["entries"].empty()) << "the pilot's runs are on its board only";

  // Anyone can take an accepted run's recording; a forger edits it, reseals it and sends it.
  const Answer taken = f.get("/v1/runs/1/recording");
  ASSERT_EQ(taken.status, 200);
  RunRecording original;
  std::string error;
  ASSERT_TRUE(DecodeRunRecording(Bytes(taken.raw), original, error)) << error;
  ASSERT_EQ(original.claimedTenths, sessions[0].tenths[0]);

  RunRecording higher = original;
  higher.claimedTenths += 100;
  higher.claimedScore += 10;
  RunRecording otherInput = original;
  {
    // The run's second half flown without its presses.
    std::vector<std::string> lines;
    std::istringstream in(original.events);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GT(lines.size(), 4u);
    otherInput.events.clear();
    for (size_t i = 0; i < lines.size() / 2; ++i) otherInput.events += lines[i] + "\n";
  }
  TestPlayer forger;
  const int64_t forgerId = f.join(forger, "Forger");
  struct Forgery {
    const char* name;
    std::string recording;
    int64_t claimed;
    const char* reason;
    int64_t id = -1;
  } forgeries[] = {
      {"the score edited in the recording", Text(EncodeRunRecording(higher)), higher.claimedTenths, "replay differs"},
      {"the inputs edited", Text(EncodeRunRecording(otherInput)), original.claimedTenths, "replay differs"},
      {"another score claimed", taken.raw, original.claimedTenths + 100, "is not the replay's"},
  };
  for (Forgery& c : forgeries) {
    c.id = f.submit(forger, "hard", c.claimed, c.recording);
    ASSERT_GT(c.id, 0) << c.name;
  }
  EXPECT_EQ(f.verify(), 3);
  for (const Forgery& c : forgeries) {
    SCOPED_TRACE(c.name);
    const json run = f.run(c.id);
    EXPECT_EQ(run["state"], "rejected") << run;
    EXPECT_NE(run["reason"].get<std::string>().find(c.reason), std::string::npos) << run;
    EXPECT_EQ(f.get("/v1/runs/" + std::to_string(c.id) + "/recording").status, 404);
  }
  for (const char* query : {"/v1/boards/hard?pilot=true&limit=100", "/v1/boards/hard?limit=100",
                            "/v1/boards/hard?pilot=true&period=day&limit=100"}) {
    const json entries = f.get(query).body["entries"];
    for (const json& e : entries) EXPECT_NE(e["playerId"], forgerId) << query;
  }
  EXPECT_EQ(f.get("/v1/boards/hard?pilot=true&limit=100").body["entries"].size(), 3u);
}

TEST(ServerEndToEnd, RunsPlayedWhileTheServerIsDownAreDeliveredOnceItIsUp) {
  TempDir dirs;
  const fs::path data = dirs.path() / "player";
  // The server is not up yet: the runs wait in the outbox.
  const Session offline = Autoplay(data, "http://127.0.0.1:" + std::to_string(closedPort()), 2, 5);
  ASSERT_TRUE(offline.ok) << offline.out;
  ASSERT_EQ(offline.tenths.size(), 2u);
  ASSERT_EQ(OutboxSize(data), 2u) << offline.out;

  ServerFixture f(RealGameSettings(), std::make_unique<server::SystemClock>());
  const Session online = Autoplay(data, UrlOf(f), 1, 6);
  ASSERT_TRUE(online.ok) << online.out;
  EXPECT_EQ(OutboxSize(data), 0u) << online.out;
  ASSERT_EQ(f.rowCount("runs"), 3) << "each run once";
  EXPECT_EQ(f.verify(), 3);
  std::multiset<int64_t> expected{offline.tenths[0], offline.tenths[1], online.tenths[0]}, got;
  int offlineRuns = 0;
  for (int64_t id = 1; id <= 3; ++id) {
    const json run = f.run(id);
    EXPECT_EQ(run["state"], "accepted") << run;
    got.insert(run["scoreTenths"].get<int64_t>());
    offlineRuns += run["offline"].get<bool>();
  }
  EXPECT_EQ(got, expected);
  EXPECT_GE(offlineRuns, 2) << "the runs played without a server carry no ticket";

  // A later start has nothing left to send: its own run only (on normal, whose best earns
  // an achievement).
  const Session later = Autoplay(data, UrlOf(f), 1, 7, "normal");
  ASSERT_TRUE(later.ok) << later.out;
  EXPECT_EQ(f.rowCount("runs"), 4);
  EXPECT_EQ(f.rowCount("players"), 1) << "one identity, kept in the data folder";
  // Each run's end reports what the record has earned, by the names the server knows; the
  // pilot's runs back none of them.
  int notEarned = 0;
  for (const std::string& line : f.logLines()) {
    EXPECT_EQ(line.find("bad-body"), std::string::npos) << line;
    notEarned += line.find("not-earned POST /v1/achievements") != std::string::npos;
  }
  EXPECT_GT(notEarned, 0) << later.out;
  EXPECT_TRUE(f.storage().achievements(1).empty());
}

}  // namespace
}  // namespace velmora::test
