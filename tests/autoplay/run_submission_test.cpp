// Every run the pilot flies reaches the game service: its ticket asked in the frame the run's
// recorded time starts counting, its recording, board and claimed score handed over when it
// ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "autoplay/run_recorder.h"
#include "autoplay/run_recording.h"
#include "autoplay_fixture.h"
#include "flow/flow_fixture.h"
#include "platform/core/engine.h"
#include "platform/services/game_service.h"
#include "support/test_files.h"

namespace velmora::test {
namespace {

// Flies a short session with a substitute game service installed and compares, run by run, what
// that service was told with what the session's own hooks heard. The service and the hooks append
// to lists owned by the test, and entries with the same index belong to the same run. Both sides
// stamp a run's start with the engine's frame count, read while the call is being made, so equal
// numbers mean the same frame. Without a current engine the stamp is 0.
uint64_t Frame() { return platform::Engine::current() ? platform::Engine::current()->time().frameCount : 0; }

// A service that takes runs, as the online one does, and keeps what it was given.
class RunTakingService final : public platform::GameService {
 public:
  struct Started {
    std::string board;
    uint64_t frame;
  };
  struct Submitted {
    std::string board;
    int64_t scoreTenths;
    std::vector<uint8_t> recording;
  };
  // Owned by the test, which reads them after giving the service away. Both must be set before a
  // run starts, since the calls below use them unchecked.
  std::vector<Started>* started;
  std::vector<Submitted>* submitted;

  // Callbacks are dropped uncalled and the player stays signed out, so the runs arrive here
  // without a sign-in.
  void signIn(const platform::Component*, Done) override {}
  void signOut() override {}
  bool isSignedIn() const override { return false; }
  bool signInCheckComplete() const override { return false; }
  std::string localUserId() const override { return {}; }
  void reportScore(std::string_view, int64_t, const platform::Component*, Done) override {}
  void reportProgress(std::string_view, double, const platform::Component*, Done) override {}
  platform::ScoreLoad loadScores(std::string_view) override { return {}; }
  void loadScores(std::string_view, const platform::Component*, ScoresDone) override {}
  void showLeaderboardsUI() override {}
  void showAchievementsUI() override {}
  void closeUI() override {}
  bool isUIOpen() const override { return false; }
  void runStarted(std::string_view board) override { started->push_back({std::string(board), Frame()}); }
  void submitRun(std::string_view board, int64_t scoreTenths, std::vector<uint8_t> recording) override {
    submitted->push_back({std::string(board), scoreTenths, std::move(recording)});
  }
};

TEST(RunSubmission, EachFlownRunAsksItsTicketAsItsTimeStartsAndIsSubmittedWithItsRecording) {
  TempDir dir;
  FirstStartDone(dir.path());
  std::vector<RunTakingService::Started> started;
  std::vector<RunTakingService::Submitted> submitted;
  auto service = std::make_unique<RunTakingService>();
  service->started = &started;
  service->submitted = &submitted;
  platform::GameServices::install(std::move(service));
  AutoplayOptions o = SessionOptions(2, 17);
  o.maxFlightSeconds = 3;
  std::vector<uint64_t> recorderStarts;
  std::vector<RunRecorder::FinishedRun> recorded;
  o.onRunStarted = [&](GameMode) { recorderStarts.push_back(Frame()); };
  o.onRunRecorded = [&](const RunRecorder::FinishedRun& run) {
    recorded.push_back(run);
    // This run is already in recorded: at the first run's end both sizes must be 1, and a
    // submission made after this hook would leave 0 against 1.
    EXPECT_EQ(submitted.size(), recorded.size()) << "submitted before the session's own hook hears of it";
  };
  const AutoplayResult session = Session(dir.path(), o);
  // Comes before the first ASSERT, which returns on failure and would leave a service installed
  // that points at this function's destroyed lists.
  platform::GameServices::install(nullptr);
  ASSERT_TRUE(session.ok) << session.error;

  // Fatal, because the loop indexes all three lists by the same i.
  ASSERT_EQ(recorded.size(), 2u);
  ASSERT_EQ(started.size(), 2u) << "one ticket a run";
  ASSERT_EQ(submitted.size(), 2u) << "every run submitted once";
  for (size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE(i);
    const RunRecorder::FinishedRun& run = recorded[i];
    const std::string board = DifficultyName(static_cast<int>(run.board));
    EXPECT_EQ(started[i].board, board);
    EXPECT_EQ(started[i].frame, recorderStarts[i]) << "the ticket is asked in the frame the run's time starts";
    EXPECT_EQ(submitted[i].board, board);
    EXPECT_EQ(submitted[i].scoreTenths, run.scoreTenths);
    EXPECT_EQ(submitted[i].recording, run.bytes);
    RunRecording rec;
    std::string error;
    ASSERT_TRUE(DecodeRunRecording(submitted[i].recording, rec, error)) << error;
    EXPECT_EQ(rec.claimedTenths, run.scoreTenths);
    EXPECT_TRUE(rec.pilot);
  }
  // No difficulty is set in the options, so the first run is easy and the second normal.
  EXPECT_NE(submitted[0].board, submitted[1].board) << "the difficulties in turn";
}

}  // namespace
}  // namespace velmora::test
