// Verifiable recordings: the header carries version, content hash, start data and scores;
// a replay on a scratch directory checks the scores. The kept best runs, with their ghost
// tracks, come from the same session.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "autoplay/recording.h"
#include "autoplay/replay_verify.h"
#include "autoplay_fixture.h"
#include "data/player_data.h"
#include "data/score_text.h"
#include "flow/flow_fixture.h"
#include "support/test_files.h"
#include "world/ghost_track.h"

namespace velmora::test {
namespace {

struct Verdict {
  int rc = -1;
  std::string out, err;
};

Verdict Verify(const std::filesystem::path& replay, const RecordingLimits& limits = {}) {
  TempDir work;
  VerifyOptions v;
  v.replay = replay;
  v.limits = limits;
  v.workDir = work.path();
  std::ostringstream out, err;
  Verdict verdict;
  verdict.rc = VerifyReplay(v, out, err);
  verdict.out = out.str();
  verdict.err = err.str();
  return verdict;
}

// Replaces the line that starts with `prefix` by `line`; "" drops it.
std::string WithLine(std::string text, const std::string& prefix, const std::string& line) {
  const size_t at = text.rfind("\n" + prefix) + 1;
  EXPECT_NE(at, 0u) << prefix;
  const size_t end = text.find('\n', at);
  text.replace(at, end + 1 - at, line.empty() ? "" : line + "\n");
  return text;
}

TEST(StartData, Base64RoundTripsEveryByteAndRefusesWhatIsNotBase64) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  for (size_t n : {0u, 1u, 2u, 3u, 4u, 256u}) {
    SCOPED_TRACE(n);
    const std::string bytes = all.substr(0, n);
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
  }
  EXPECT_EQ(Base64Encode("hi!?"), "aGkhPw==");
  for (const char* bad : {"abc", "ab=c", "====", "A===", "aGk*", "aGkhPw==aGk="}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

// One recorded session, shared: it started from a saved record with a raised multiplier, so a
// replay that ignored the start data would score differently.
class RecordedSession : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    played_ = new TempDir;
    files_ = new TempDir;
    PlayerData record;
    record.scoreMultiplierLevel = 4;
    record.keys = 3;
    WriteSave(played_->path(), record);
    FirstStartDone(played_->path());
    startSave_ = new std::string(readAll(played_->path() / "data" / "Data" / "velmora.dat"));
    AutoplayOptions o = SessionOptions(2, 61);
    o.maxFlightSeconds = 6;
    session_ = new AutoplayResult(Session(played_->path(), o));
  }
  static void TearDownTestSuite() {
    delete session_;
    delete startSave_;
    delete files_;
    delete played_;
  }
  void SetUp() override { ASSERT_TRUE(session_->ok) << session_->error; }

  std::filesystem::path File(const std::string& text, const std::string& name = "session.rec") {
    const auto file = files_->path() / name;
    writeAll(file, text);
    return file;
  }

  static TempDir* played_;
  static TempDir* files_;
  static AutoplayResult* session_;
  static std::string* startSave_;
  static const std::string& rec() { return session_->recording; }
};
std::string* RecordedSession::startSave_ = nullptr;
TempDir* RecordedSession::played_ = nullptr;
TempDir* RecordedSession::files_ = nullptr;
AutoplayResult* RecordedSession::session_ = nullptr;

TEST_F(RecordedSession, TheHeaderCarriesVersionContentStartAndScores) {
  Recording r;
  std::string error;
  ASSERT_TRUE(ParseRecording(session_->recording, r, error)) << error;
  EXPECT_EQ(r.version, VELMORA_VERSION);
  EXPECT_EQ(r.content, ContentHash());
  EXPECT_EQ(r.content.rfind("fnv1a64:", 0), 0u);
  EXPECT_EQ(r.content.size(), 8u + 16u);
  ASSERT_TRUE(r.hasStart);
  ASSERT_TRUE(r.startSave.has_value()) << "the session started from a save file";
  EXPECT_EQ(*r.startSave, *startSave_);
  ASSERT_TRUE(r.startPrefs.has_value());
  EXPECT_NE(r.startPrefs->find("isFirstRun"), std::string::npos);
  ASSERT_TRUE(r.hasScores);
  const auto& runs = session_->report["runs"];
  ASSERT_EQ(r.scores.size(), runs.size());
  for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(r.scores[i], runs[i]["score"].get<float>()) << i;
}

TEST_F(RecordedSession, ARecordedSessionVerifiesOnAnyDataDirectory) {
  Verdict v = Verify(File(session_->recording));
  EXPECT_EQ(v.rc, kVerified) << v.out << v.err;
  EXPECT_NE(v.out.find("2 runs replayed"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("run 2 ("), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("verified"), std::string::npos) << v.out;
  EXPECT_TRUE(v.err.empty()) << v.err;
}

TEST_F(RecordedSession, TheKeptBestRunVerifies) {
  const auto replays = played_->path() / "data" / "Replays";
  for (const char* name : {"best-easy.txt", "best-normal.txt"}) {
    SCOPED_TRACE(name);
    Verdict v = Verify(replays / name);
    EXPECT_EQ(v.rc, kVerified) << v.out << v.err;
  }
}

TEST_F(RecordedSession, KeepsTheAvatarsTrackWithEachBestRun) {
  const auto replays = played_->path() / "data" / "Replays";
  EXPECT_EQ(namesIn(replays),
            (std::vector<std::string>{"best-easy.ghost", "best-easy.txt", "best-normal.ghost", "best-normal.txt"}));
  platform::Paths::setDataRoot(played_->path());
  for (int mode = 0; mode < 2; ++mode) {
    SCOPED_TRACE(mode);
    std::optional<GhostTrack> track = LoadGhostTrack(mode);
    ASSERT_TRUE(track);
    const auto& run = session_->report["runs"][static_cast<size_t>(mode)];
    // Its clock is the run's flight: the track lasts as long as the run flew.
    EXPECT_NEAR(track->duration(), run["flightSeconds"].get<double>(), GhostTrack::kStep + 0.02);
    EXPECT_NEAR(track->heights.front(), 1.0f, 0.05f) << "a run starts at the avatar's start height";
    EXPECT_NE(readAll(GhostTrackFile(mode)).find("# score " + FormatScoreText(run["score"].get<float>())),
              std::string::npos);
  }
}

TEST_F(RecordedSession, AnEditedInputLineChangesTheScoreAndFails) {
  // Drop the release before the longest pause early in the first run: the avatar climbs on
  // through that pause, and the run goes otherwise.
  std::vector<std::string> lines;
  std::istringstream in(session_->recording);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  auto frameOf = [](const std::string& line) { return std::stoull(line); };
  size_t drop = 0, longest = 0;
  int ups = 0;
  for (size_t i = 0; i + 1 < lines.size() && ups < 8; ++i) {
    if (lines[i].size() < 3 || lines[i].compare(lines[i].size() - 3, 3, " up") != 0) continue;
    if (++ups < 3) continue;  // past the menu's taps
    const size_t pause = frameOf(lines[i + 1]) - frameOf(lines[i]);
    if (pause > longest) longest = pause, drop = i;
  }
  ASSERT_GT(longest, 30u) << "a pause of half a second or more to hold through";
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i)
    if (i != drop) text += lines[i] + "\n";
  Verdict v = Verify(File(text));
  EXPECT_EQ(v.rc, kScoreDiffers) << v.out << v.err;
  EXPECT_NE(v.err.find("does not match"), std::string::npos) << v.err;
  const size_t run1 = v.out.find("run 1 (");
  ASSERT_NE(run1, std::string::npos) << v.out;
  EXPECT_NE(v.out.substr(run1, v.out.find('\n', run1) - run1).find(", recorded "), std::string::npos)
      << "the first run scores otherwise, shown beside its recorded score: " << v.out;
}

TEST_F(RecordedSession, AnEditedScoreFails) {
  Recording r;
  std::string error;
  ASSERT_TRUE(ParseRecording(session_->recording, r, error));
  std::string scores = "# scores";
  for (size_t i = 0; i < r.scores.size(); ++i) scores += " " + std::to_string(r.scores[i] + (i == 0 ? 1.0f : 0.0f));
  Verdict v = Verify(File(WithLine(session_->recording, "# scores", scores)));
  EXPECT_EQ(v.rc, kScoreDiffers) << v.out << v.err;
}

TEST_F(RecordedSession, WhatCannotBeVerifiedSaysWhyWithExitTwo) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const std::string& rec = session_->recording;
  const Case cases[] = {
      {"another version", WithLine(rec, "# version", "# version 0.0.1"), "recorded with velmora 0.0.1"},
      {"other content", WithLine(rec, "# content", "# content fnv1a64:0123456789abcdef"), "other game content"},
      {"from before the header", WithLine(WithLine(rec, "# version", ""), "# content", ""), "--replay"},
      {"no scores", WithLine(rec, "# scores", ""), "no recorded scores"},
      {"no start data", WithLine(rec, "# start-save", ""), "data its session started from"},
      {"not a recording", "hello\n", "not a recording"},
      {"bad seed", WithLine(rec, "# seed", "# seed many"), "expected \"# seed N\""},
      {"bad start data", WithLine(rec, "# start-save", "# start-save %%%%"), "start-save"},
      {"bad event", rec + "99999999 jump\n", "unknown event \"jump\""},
      {"empty", "", "not a recording"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Verdict v = Verify(File(c.text));
    EXPECT_EQ(v.rc, kCannotVerify) << v.out << v.err;
    EXPECT_NE(v.err.find("cannot verify"), std::string::npos) << v.err;
    EXPECT_NE(v.err.find(c.message), std::string::npos) << v.err;
  }
  Verdict missing = Verify(files_->path() / "no-such-file.rec");
  EXPECT_EQ(missing.rc, kCannotVerify);
  EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

// Files a stranger could send: each is refused before it costs more than its limit allows,
// with exit 2 and the reason, and what keeps within the limits still verifies.
TEST_F(RecordedSession, HostileRecordingsAreRefusedByTheirLimits) {
  const std::string& rec = session_->recording;
  Recording parsed;
  std::string error;
  ASSERT_TRUE(ParseRecording(rec, parsed, error)) << error;
  ASSERT_EQ(parsed.scores.size(), 2u);
  const RecordingLimits defaults;
  auto repeat = [](const std::string& line, size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += line;
    return text;
  };
  RecordingLimits oneRun, tenSeconds, exact;
  oneRun.maxRuns = 1;
  tenSeconds.maxSimulatedSeconds = 10;
  exact.maxBytes = rec.size();
  exact.maxFrames = parsed.frames;
  exact.maxRuns = 2;
  exact.maxSimulatedSeconds = static_cast<double>(parsed.frames) / 60 + 0.5;
  const std::string lastFrame = std::to_string(parsed.frames);
  struct Case {
    const char* name;
    std::string text;
    RecordingLimits limits;
    int rc;
    const char* message;  // in the refusal on stderr
  };
  const Case cases[] = {
      {"over-size file", rec + "# " + std::string(defaults.maxBytes, 'x') + "\n", defaults, kCannotVerify,
       "more than the 32 MiB a recording may hold"},
      {"frames at 2^64 - 1", WithLine(rec, "# frames", "# frames 18446744073709551615"), defaults, kCannotVerify,
       "is more than the 15552000 frames a recording may hold (72 h of play)"},
      {"frames one past the limit", WithLine(rec, "# frames", "# frames 15552001"), defaults, kCannotVerify,
       "15552000 frames"},
      {"frames past 64 bits", WithLine(rec, "# frames", "# frames 18446744073709551616"), defaults, kCannotVerify,
       "expected \"# frames N\""},
      {"negative frames", WithLine(rec, "# frames", "# frames -1"), defaults, kCannotVerify, "expected \"# frames N\""},
      {"frames as an exponent", WithLine(rec, "# frames", "# frames 1e9"), defaults, kCannotVerify,
       "expected \"# frames N\""},
      {"frames in hex", WithLine(rec, "# frames", "# frames 0x10"), defaults, kCannotVerify, "expected \"# frames N\""},
      {"seed past 64 bits", WithLine(rec, "# seed", "# seed 18446744073709551616"), defaults, kCannotVerify,
       "expected \"# seed N\""},
      {"too many recorded runs", WithLine(rec, "# scores", "# scores" + repeat(" 1", defaults.maxRuns + 1)), defaults,
       kCannotVerify, "more scores than the 10000 runs a recording may hold"},
      {"a score past a float", WithLine(rec, "# scores", "# scores 1e39 2"), defaults, kCannotVerify,
       "expected \"# scores S S ...\" (numbers)"},
      {"a score that is no number", WithLine(rec, "# scores", "# scores nan 2"), defaults, kCannotVerify,
       "expected \"# scores S S ...\" (numbers)"},
      {"a version no game has", WithLine(rec, "# version", "# version " + std::string(65, '9')), defaults,
       kCannotVerify, "expected \"# version V\""},
      {"a version that writes to the terminal", WithLine(rec, "# version", "# version 1\x1b[2J"), defaults,
       kCannotVerify, "expected \"# version V\""},
      {"an event frame past 64 bits", rec + "18446744073709551616 up\n", defaults, kCannotVerify,
       "expected a frame number"},
      {"a point past a float", rec + lastFrame + " down 1e39 5\n", defaults, kCannotVerify,
       "X and Y must be numbers of pixels"},
      {"a burst of clicks in one frame", rec + repeat(lastFrame + " click Canvas/Nothing\n", 65), defaults,
       kCannotVerify, "more than 64 events in frame"},
      {"more runs replayed than allowed", WithLine(rec, "# scores", "# scores " + FormatScoreText(parsed.scores[0])),
       oneRun, kCannotVerify, "the replay ended run 2; a recording may hold 1"},
      {"more play than allowed", rec, tenSeconds, kCannotVerify, "the replay's clock passed 10 s"},
      {"exactly at every limit", rec, exact, kVerified, ""},
      {"a full frame of clicks after the end", rec + repeat(lastFrame + "0 click Canvas/Nothing\n", 64), defaults,
       kVerified, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Verdict v = Verify(File(c.text), c.limits);
    EXPECT_EQ(v.rc, c.rc) << v.out << v.err;
    if (c.rc == kCannotVerify) {
      EXPECT_NE(v.err.find("cannot verify: "), std::string::npos) << v.err;
      EXPECT_NE(v.err.find(c.message), std::string::npos) << v.err;
    }
  }
}

TEST_F(RecordedSession, AnOldRecordingStillReplays) {
  std::string old = rec();
  for (const char* line : {"# version", "# content", "# start-save", "# start-prefs", "# start-services", "# scores"}) old = WithLine(old, line, "");
  TempDir dir;
  AutoplayOptions o = SessionOptions(1, 0);
  o.replayFile = File(old, "old.rec");
  // On a copy of the data the session started from, the replay gives the session's report.
  writeAll(dir.path() / "data" / "Data" / "velmora.dat", *startSave_);
  Recording r;
  std::string error;
  ASSERT_TRUE(ParseRecording(rec(), r, error));
  writeAll(dir.path() / "config" / "prefs.json", *r.startPrefs);
  if (r.startServices) writeAll(dir.path() / "data" / "Services" / "game_service.json", *r.startServices);
  AutoplayResult again = Session(dir.path(), o);
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(Pure(again.report)["runs"], Pure(session_->report)["runs"]);
}

TEST_F(RecordedSession, TheProgramExitsWithTheVerdict) {
  // The game program, built beside the test programs' folder.
  const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "velmora";
  auto run = [&](const std::filesystem::path& file) {
    const std::string command =
        "'" + program.string() + "' --verify '" + file.string() + "' >/dev/null 2>'" + (files_->path() / "err").string() + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run(File(rec(), "good.rec")), 0) << readAll(files_->path() / "err");
  EXPECT_EQ(run(File(WithLine(rec(), "# content", "# content fnv1a64:0000000000000000"), "other.rec")), 2);
  EXPECT_NE(readAll(files_->path() / "err").find("other game content"), std::string::npos);
  EXPECT_EQ(run(files_->path() / "missing.rec"), 2);
  // --replay refuses what it will not play in the same way.
  const auto over = File(WithLine(rec(), "# frames", "# frames 18446744073709551615"), "over.rec");
  const std::string replay = "'" + program.string() + "' --replay '" + over.string() + "' --data-dir '" +
                             (files_->path() / "replay-data").string() + "' >/dev/null 2>'" +
                             (files_->path() / "err").string() + "'";
  const int status = std::system(replay.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_NE(readAll(files_->path() / "err").find("--replay " + over.string() + ": cannot replay: line "),
            std::string::npos)
      << readAll(files_->path() / "err");
}

}  // namespace
}  // namespace velmora::test
