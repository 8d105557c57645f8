// One run's recording: every run the pilot flies is recorded from its own scene's load and
// replays alone, on any data folder, to the same score bit for bit; a recording from anyone
// is refused with a reason for each malformed part, and one whose score or input was edited
// replays to another result.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "autoplay/run_recorder.h"
#include "autoplay/run_recording.h"
#include "autoplay/run_verify.h"
#include "autoplay_fixture.h"
#include "data/player_data.h"
#include "flow/flow_fixture.h"
#include "flow/game_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/services/application.h"
#include "platform/core/fnv1a.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

RunVerifyResult VerifyBytes(const Bytes& bytes) {
  TempDir files, work;
  const fs::path file = files.path() / "run.vmrun";
  writeAll(file, std::string(bytes.begin(), bytes.end()));
  RunVerifyOptions v;
  v.file = file;
  v.workDir = work.path();
  return VerifyRun(v);
}

RunRecording Decoded(const Bytes& bytes) {
  RunRecording r;
  std::string error;
  EXPECT_TRUE(DecodeRunRecording(bytes, r, error)) << error;
  return r;
}

// The checksum made right again after an edit, as a forger would.
Bytes Resealed(Bytes b) {
  platform::Fnv1a h;
  h.bytes(b.data(), b.size() - 8);
  for (size_t i = 0; i < 8; ++i) b[b.size() - 8 + i] = static_cast<uint8_t>(h.value >> (8 * i));
  return b;
}

void PutU32(Bytes& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Where the frame count lies: signature, format, the two texts, then 72 bytes of fixed fields.
size_t FramesAt(const RunRecording& r) { return 8 + 2 + 1 + r.version.size() + 1 + r.content.size() + 72; }

// The sessions's runs, each as its recording. The session starts from a saved record with a
// raised multiplier and a hard best out of reach, so a replay that ignored the start data
// would score otherwise, and the hard run beats no best.
class RecordedRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    played_ = new TempDir;
    PlayerData record;
    record.scoreMultiplierLevel = 4;
    record.keys = 3;
    record.highScoreHard = 100000;
    WriteSave(played_->path(), record);
    FirstStartDone(played_->path());
    AutoplayOptions o = SessionOptions(3, 61);
    o.maxFlightSeconds = 5;
    runs_ = new std::vector<RunRecorder::FinishedRun>;
    o.onRunRecorded = [](const RunRecorder::FinishedRun& run) { runs_->push_back(run); };
    session_ = new AutoplayResult(Session(played_->path(), o));
  }
  static void TearDownTestSuite() {
    delete session_;
    delete runs_;
    delete played_;
  }
  void SetUp() override {
    ASSERT_TRUE(session_->ok) << session_->error;
    ASSERT_EQ(runs_->size(), 3u);
  }

  static TempDir* played_;
  static AutoplayResult* session_;
  static std::vector<RunRecorder::FinishedRun>* runs_;
};
TempDir* RecordedRuns::played_ = nullptr;
AutoplayResult* RecordedRuns::session_ = nullptr;
std::vector<RunRecorder::FinishedRun>* RecordedRuns::runs_ = nullptr;

TEST_F(RecordedRuns, EachRunReplaysAloneToItsScoreAndReportsWhatTheServerNeeds) {
  const auto& runs = session_->report["runs"];
  const std::string hex = ContentHash().substr(ContentHash().find(':') + 1);
  for (size_t i = 0; i < runs_->size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    const RunRecorder::FinishedRun& run = (*runs_)[i];
    const float played = runs[i]["score"].get<float>();
    EXPECT_EQ(run.score, played);
    EXPECT_EQ(run.scoreTenths, PlayServicesGameCenterManager::ToLeaderboardValue(played));
    EXPECT_EQ(DifficultyName(static_cast<int>(run.board)), runs[i]["difficulty"].get<std::string>());
    EXPECT_TRUE(run.pilot);
    EXPECT_LE(run.bytes.size(), RunRecordingLimits{}.maxBytes);

    const RunVerifyResult r = VerifyBytes(run.bytes);
    EXPECT_EQ(r.code, kVerified) << r.reason;
    EXPECT_EQ(std::bit_cast<uint32_t>(r.score), std::bit_cast<uint32_t>(played));
    const nlohmann::ordered_json report = RunReportJson(r);
    std::vector<std::string> keys;
    for (const auto& [key, value] : report.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"result", "reason", "scoreTenths", "claimedTenths", "difficulty", "pilot",
                                              "recordedSeconds", "runSeconds", "frames", "version", "contentHash", "powerupsPicked",
                                              "simulatedSeconds"}));
    EXPECT_EQ(report["result"], "verified");
    EXPECT_EQ(report["reason"], "");
    EXPECT_EQ(report["scoreTenths"], run.scoreTenths);
    EXPECT_EQ(report["claimedTenths"], run.scoreTenths);
    EXPECT_EQ(report["difficulty"], runs[i]["difficulty"]);
    EXPECT_EQ(report["pilot"], true);
    EXPECT_EQ(report["version"], VELMORA_VERSION);
    EXPECT_EQ(report["contentHash"], hex);
    EXPECT_EQ(report["powerupsPicked"], r.recording.powerupsPicked);
    // Headless frames are 1/60 s of real time each; the replay's clock adds them as floats.
    const int frames = report["frames"].get<int>();
    EXPECT_GT(frames, 60);
    EXPECT_NEAR(report["recordedSeconds"].get<double>(), frames / 60.0, 1e-9);
    EXPECT_NEAR(report["simulatedSeconds"].get<double>(), frames / 60.0, 1e-3);
    // The run's own time: the frames after it left the menu.
    EXPECT_GT(r.recording.runStartFrame, 1u);
    EXPECT_NEAR(report["runSeconds"].get<double>(), (frames - r.recording.runStartFrame) / 60.0, 1e-9);
  }
}

TEST_F(RecordedRuns, ARunIsKeptOnlyWhenItBeatsTheBestOfItsDifficulty) {
  const fs::path replays = played_->path() / "data" / "Runs";
  const struct {
    const char* file;
    size_t run;  // in the session; SIZE_MAX: none kept
  } cases[] = {{"best-easy.vmrun", 0}, {"best-normal.vmrun", 1}, {"best-hard.vmrun", SIZE_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.run == SIZE_MAX) {
      EXPECT_FALSE(fs::exists(replays / c.file)) << "the hard run stayed below the best";
      continue;
    }
    const Bytes& bytes = (*runs_)[c.run].bytes;
    EXPECT_EQ(readAll(replays / c.file), std::string(bytes.begin(), bytes.end()));
  }
}

// What a stranger's file may hold: each malformed part refused with its reason (2), and each
// well-formed edit of what decides the run replayed to another result (1).
TEST_F(RecordedRuns, EditedAndMalformedRecordingsAreRefusedWithTheirReason) {
  const Bytes good = (*runs_)[2].bytes;
  const RunRecording base = Decoded(good);
  auto edited = [&](const std::function<void(RunRecording&)>& edit) {
    RunRecording r = base;
    edit(r);
    return EncodeRunRecording(r);
  };
  auto patched = [&](const std::function<void(Bytes&)>& edit, bool reseal) {
    Bytes b = good;
    edit(b);
    return reseal ? Resealed(std::move(b)) : b;
  };
  // The events' length, then the events, the application's state and its changes, the checksum.
  const size_t eventsLengthAt = good.size() - 8 - 5 * base.appChanges.size() - 5 - base.events.size() - 4;
  // The first frame time's code, after the frame count and the number of frame times.
  const uint32_t firstCount = base.frameTimes.at(0).count;
  const size_t firstCodeAt = FramesAt(base) + 8;
  ASSERT_GT(firstCount, 1u);
  ASSERT_EQ(good[firstCodeAt], 3) << "a headless frame time is a float, for many frames";
  Bytes trailing = good;
  trailing.insert(trailing.end() - 8, {1, 2, 3});
  trailing = Resealed(std::move(trailing));
  const struct {
    const char* what;
    Bytes bytes;
    int code;
    const char* reason;
  } cases[] = {
      {"empty file", {}, kCannotVerify, "signature"},
      {"a session recording", Bytes{'#', ' ', 's', 'e', 'e', 'd', ' ', '1', '\n'}, kCannotVerify, "signature"},
      {"over the size cap", Bytes(RunRecordingLimits{}.maxBytes + 1, 0), kCannotVerify, "more than"},
      {"truncated", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), kCannotVerify, "checksum"},
      {"a byte flipped", patched([](Bytes& b) { b[b.size() / 2] ^= 0x40; }, false), kCannotVerify, "checksum"},
      {"score edited, checksum left", patched([&](Bytes& b) { b[FramesAt(base) - 70] ^= 1; }, false), kCannotVerify, "checksum"},
      {"format 2", patched([](Bytes& b) { b[8] = 2; }, true), kCannotVerify, "format 2"},
      {"other game version", edited([](RunRecording& r) { r.version = "0.0.1"; }), kCannotVerify, "recorded with velmora 0.0.1"},
      {"other content", edited([](RunRecording& r) { r.content = "fnv1a64:0000000000000000"; }), kCannotVerify, "other game content"},
      {"unprintable version", edited([](RunRecording& r) { r.version = "0.3\x01"; }), kCannotVerify, "not printable"},
      {"time sped up", edited([](RunRecording& r) { r.timeScale = 2; }), kCannotVerify, "time scale is outside 0 to 1"},
      {"no difficulty", edited([](RunRecording& r) { r.difficulty = 3; }), kCannotVerify, "difficulty 3"},
      {"frames over the limit", edited([](RunRecording& r) {
         r.frames = RunRecordingLimits{}.maxFrames + 1;
         r.frameTimes = {{r.frames, 1 / 60.0f}};
       }), kCannotVerify, "frames, more than"},
      {"simulated time over the limit", edited([](RunRecording& r) {
         r.frames = RunRecordingLimits{}.maxFrames;
         r.frameTimes = {{r.frames, 1 / 3.0f}};
         r.recordedSeconds = 1e6;
       }), kCannotVerify, "s of play"},
      {"frame-time count past its bytes", patched([&](Bytes& b) { PutU32(b, FramesAt(base) + 4, 0x00FFFFF0u); }, true),
       kCannotVerify, "frame times, more than"},
      {"frame times short of the frames", edited([](RunRecording& r) { r.frames += 1; }), kCannotVerify, "fewer frames"},
      {"a frame of no number", edited([](RunRecording& r) { r.frameTimes[0].seconds = std::nanf(""); }), kCannotVerify,
       "outside 0 to 1/3"},
      {"a frame of a second", edited([](RunRecording& r) { r.frameTimes[0].seconds = 1; }), kCannotVerify,
       "outside 0 to 1/3"},
      {"a frame time of no kind", patched([&](Bytes& b) { b[firstCodeAt] = 7; }, true), kCannotVerify, "of kind 7"},
      {"real time shorter than its frames", edited([](RunRecording& r) { r.recordedSeconds = 0; }), kCannotVerify, "shorter"},
      {"real time longer though no frame was cut short", edited([](RunRecording& r) { r.recordedSeconds += 60; }),
       kCannotVerify, "recorded time is longer"},
      {"the run's time doubled", edited([](RunRecording& r) { r.runSeconds *= 2; }), kCannotVerify, "run's time is longer"},
      {"the run's time halved", edited([](RunRecording& r) { r.runSeconds /= 2; }), kCannotVerify, "run's time is shorter"},
      {"a run starting past its frames", edited([](RunRecording& r) { r.runStartFrame = r.frames + 1; }), kCannotVerify,
       "outside its frames"},
      {"start save over its cap", edited([](RunRecording& r) { r.startSave = std::string(70000, 'x'); }), kCannotVerify,
       "start save holds 70000 bytes"},
      {"events length past the end", patched([&](Bytes& b) { PutU32(b, eventsLengthAt, 0x00FFFFFFu); }, true),
       kCannotVerify, "truncated"},
      {"bytes after its last part", trailing, kCannotVerify, "bytes follow the focus and pause changes"},
      {"a change of no kind", edited([](RunRecording& r) { r.appChanges.push_back({1, static_cast<AppChange>(9)}); }),
       kCannotVerify, "of kind 9"},
      {"a change past the last frame", edited([](RunRecording& r) { r.appChanges.push_back({r.frames + 1, AppChange::Paused}); }),
       kCannotVerify, "past its last frame"},
      {"an event that is no input", edited([](RunRecording& r) { r.events += "3 jump\n"; }), kCannotVerify, "the events: line"},
      {"events past the last frame", edited([](RunRecording& r) { r.events += std::to_string(r.frames + 5) + " up\n"; }),
       kCannotVerify, "past its last frame"},
      // Well formed, but not what was played:
      {"score edited", edited([](RunRecording& r) { r.claimedTenths += 10, r.claimedScore += 1; }), kScoreDiffers, "claims"},
      {"score a tenth up", edited([](RunRecording& r) { r.claimedTenths += 1; }), kScoreDiffers, "claims"},
      {"other difficulty", edited([](RunRecording& r) { r.difficulty = (r.difficulty + 1) % 3; }), kScoreDiffers, "claims"},
      {"input edited: a press moved a frame later", edited([](RunRecording& r) {
         const size_t at = r.events.find(" down ", r.events.size() / 2);
         const size_t start = r.events.rfind('\n', at) + 1;
         const uint64_t frame = std::stoull(r.events.substr(start, at - start));
         r.events.replace(start, at - start, std::to_string(frame + 1));
       }), kScoreDiffers, ""},
      {"the run's start a frame later", edited([](RunRecording& r) {
         r.runStartFrame += 1;
         r.runSeconds -= 1 / 60.0;
       }), kScoreDiffers, "leaves the menu in frame"},
      {"other random state", edited([](RunRecording& r) { r.random.state ^= 1; }), kScoreDiffers, ""},
      {"without its start save", edited([](RunRecording& r) { r.startSave.reset(); }), kScoreDiffers, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunVerifyResult r = VerifyBytes(c.bytes);
    EXPECT_EQ(r.code, c.code) << r.reason;
    EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
    EXPECT_FALSE(r.reason.empty());
    EXPECT_EQ(r.reason.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(RunReportJson(r)["result"], c.code == kCannotVerify ? "cannot-verify" : "differs");
  }
}

// "Play again" starts the next run in the first frame of the reloaded scene, from a request
// that the preferences hold but have not written yet: the recording carries what the game
// reads, not what is on disk.
TEST(RunRecording, ARunPlayedAgainFromTheEndScreenReplays) {
  TempDir dir;
  FirstStartDone(dir.path());
  AutoplayOptions o = SessionOptions(3, 9);
  o.difficulty = GameMode::Hard;
  o.maxFlightSeconds = 3;
  std::vector<RunRecorder::FinishedRun> runs;
  o.onRunRecorded = [&](const RunRecorder::FinishedRun& run) { runs.push_back(run); };
  AutoplayResult session = Session(dir.path(), o);
  ASSERT_TRUE(session.ok) << session.error;
  ASSERT_EQ(runs.size(), 3u);
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i + 1));
    const RunVerifyResult r = VerifyBytes(runs[i].bytes);
    EXPECT_EQ(r.code, kVerified) << r.reason;
    if (i > 0) {
      EXPECT_EQ(r.recording.runStartFrame, 1u) << "played again: the run starts with its scene";
    }
  }
}

// A window's frames last unevenly (and the fixed steps fall differently in each), and a
// window loses its focus and pauses: the frame times and those changes travel in the
// recording, and the replay steps by them.
TEST(RunRecording, AnUnevenlyTimedAndPausedRunReplaysByItsOwnFrameTimes) {
  TempDir dir;
  FirstStartDone(dir.path());
  AutoplayOptions o = SessionOptions(1, 5);
  o.difficulty = GameMode::Hard;
  o.maxFlightSeconds = 4;
  double realSeconds = 0;
  uint64_t flying = 0;  // the first frame the run was seen flying
  o.frameSeconds = [&](uint64_t frame) {
    const GameManager* gm = GameManager::Instance();
    if (!flying && gm && gm->isGameStarted) flying = frame;
    if (flying && frame == flying + 20) platform::Application::notifyFocus(false), platform::Application::notifyPause(true);
    if (flying && frame == flying + 40) platform::Application::notifyFocus(true), platform::Application::notifyPause(false);
    // Whole microseconds a little apart, as the desktop backend gives them; 0.4: a stall,
    // capped (no whole microseconds then).
    static constexpr double kTimes[] = {16667e-6, 16650e-6, 16690e-6, 16661e-6, 0.4};
    const double t = kTimes[frame % 7 == 0 ? 4 : frame % 4];
    realSeconds += t;
    return t;
  };
  std::vector<RunRecorder::FinishedRun> runs;
  double realAtEnd = 0, realAtStart = 0;
  std::vector<GameMode> started;
  o.onRunStarted = [&](GameMode board) { started.push_back(board), realAtStart = realSeconds; };
  o.onRunRecorded = [&](const RunRecorder::FinishedRun& run) { runs.push_back(run), realAtEnd = realSeconds; };
  AutoplayResult session = Session(dir.path(), o);
  ASSERT_TRUE(session.ok) << session.error;
  ASSERT_EQ(runs.size(), 1u);
  const RunRecording rec = Decoded(runs[0].bytes);
  EXPECT_GT(rec.frameTimes.size(), 100u);
  {
    // Two bytes for a frame time of whole microseconds, five for one that is not.
    RunRecording bare = rec, even = rec;
    bare.events.clear(), even.events.clear();
    bare.startSave = bare.startPrefs = bare.startServices = even.startSave = even.startPrefs = even.startServices =
        std::nullopt;
    even.frameTimes = {{rec.frames, 1 / 60.0f}};
    const double perFrame = static_cast<double>(EncodeRunRecording(bare).size() - EncodeRunRecording(even).size()) / rec.frames;
    EXPECT_LT(perFrame, 2.5);
  }
  ASSERT_EQ(rec.appChanges.size(), 4u);
  EXPECT_EQ(rec.appChanges[0].change, AppChange::FocusLost);
  EXPECT_EQ(rec.appChanges[1].change, AppChange::Paused);
  EXPECT_EQ(rec.appChanges[2].change, AppChange::FocusGained);
  EXPECT_EQ(rec.appChanges[3].change, AppChange::Resumed);
  EXPECT_EQ(rec.appChanges[3].frame - rec.appChanges[0].frame, 20u);
  EXPECT_LT(rec.recordedSeconds, realAtEnd) << "the frames before the scene's load are not the run's";
  EXPECT_GT(rec.recordedSeconds, rec.simulatedSeconds() + 1) << "the stalls count in full";
  EXPECT_EQ(started, std::vector<GameMode>{GameMode::Hard});
  EXPECT_NEAR(rec.runSeconds, realAtEnd - realAtStart, 1e-9) << "the run's time counts from its start";
  const RunVerifyResult r = VerifyBytes(runs[0].bytes);
  EXPECT_EQ(r.code, kVerified) << r.reason;
  EXPECT_EQ(std::bit_cast<uint32_t>(r.score), std::bit_cast<uint32_t>(runs[0].score));
}

// Recordings made by one build replay alike in another: scripts/test runs the optimised
// build's suite first, which leaves its runs in $VELMORA_RUN_EXCHANGE/optimised; the
// sanitizer build's suite, next, replays them and must get the same scores bit for bit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST_F(RecordedRuns, RunsRecordedByTheOptimisedBuildReplayAlikeInTheSanitizerBuild) {
  const char* exchange = std::getenv("VELMORA_RUN_EXCHANGE");
  if (!exchange || !*exchange) GTEST_SKIP() << "VELMORA_RUN_EXCHANGE names no folder (scripts/test sets it)";
  const fs::path optimised = fs::path(exchange) / "optimised";
  if (!kSanitized) {
    fs::remove_all(optimised);
    fs::create_directories(optimised);
    for (size_t i = 0; i < runs_->size(); ++i) {
      const Bytes& b = (*runs_)[i].bytes;
      writeAll(optimised / ("run-" + std::to_string(i + 1) + ".vmrun"), std::string(b.begin(), b.end()));
    }
    return;
  }
  const std::vector<std::string> names = namesIn(optimised);
  ASSERT_EQ(names.size(), runs_->size()) << "the optimised build's suite runs first and leaves its runs in " << optimised;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string bytes = readAll(optimised / name);
    const RunVerifyResult r = VerifyBytes(Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(r.code, kVerified) << r.reason;
    EXPECT_EQ(std::bit_cast<uint32_t>(r.score), std::bit_cast<uint32_t>(r.recording.claimedScore));
  }
}

}  // namespace
}  // namespace velmora::test
