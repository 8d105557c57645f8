// The ghost of the kept best run: its track beside the best run's replay, the translucent
// copy that follows it in a run when the setting is on, and nothing of it in the game itself.

#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/run_log.h"
#include "autoplay_fixture.h"
#include "flow/flow_fixture.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_files.h"
#include "world/ghost.h"
#include "world/ghost_track.h"

namespace velmora::test {
namespace {

GhostTrack Climb(size_t samples, float from, float perSample) {
  GhostTrack t;
  for (size_t i = 0; i < samples; ++i) t.heights.push_back(from + perSample * static_cast<float>(i));
  return t;
}

TEST(GhostTrack, ReadsBackWhatItWritesAndInterpolates) {
  const GhostTrack track = Climb(41, 1.0f, 0.05f);  // 1 to 3 over 2 s
  std::optional<GhostTrack> back = ParseGhostTrack(GhostTrackText(track, 57.26f));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->heights.size(), track.heights.size());
  for (size_t i = 0; i < track.heights.size(); ++i) EXPECT_NEAR(back->heights[i], track.heights[i], 1e-3) << i;
  EXPECT_DOUBLE_EQ(back->duration(), 2.0);
  EXPECT_FLOAT_EQ(back->heightAt(-1), 1.0f);
  EXPECT_NEAR(back->heightAt(0.025), 1.025f, 1e-3);
  EXPECT_NEAR(back->heightAt(1.0), 2.0f, 1e-3);
  EXPECT_FLOAT_EQ(back->heightAt(9), back->heights.back());
  EXPECT_NEAR(back->climbAt(1.0), 1.0f, 1e-2);
}

TEST(GhostTrack, TheRecorderSamplesFlightTimeInFixedSteps) {
  GhostTrackRecorder r;
  r.advance(1.0 / 60, 1.0f);  // the run's first frame: where it starts
  for (int frame = 1; frame <= 60; ++frame) r.advance(1.0 / 60, 1.0f + static_cast<float>(frame) / 60);
  ASSERT_EQ(r.track().heights.size(), 21u) << "a sample each 0.05 s of one second, and the start";
  EXPECT_FLOAT_EQ(r.track().heights.front(), 1.0f);
  EXPECT_NEAR(r.track().heightAt(0.5), 1.5f, 0.02f);
  r.reset();
  EXPECT_TRUE(r.track().heights.empty());
}

TEST(GhostTrack, RefusesADamagedTrack) {
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  std::string tooLong;
  tooLong.reserve(GhostTrack::kMaxSamples * 2 + 4);
  for (size_t i = 0; i <= GhostTrack::kMaxSamples; ++i) tooLong += "1\n";
  const Case cases[] = {
      {"empty", "", "fewer than two samples"},
      {"one sample", "# score 3\n1.5\n", "fewer than two samples"},
      {"not a number", "1\n1.1\nabc\n", "line 3"},
      {"not finite", "1\nnan\n", "line 2"},
      {"far out", "1\n1e9\n", "line 2"},
      {"trailing junk", "1\n2x\n", "line 2"},
      {"too many", tooLong, "more samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(ParseGhostTrack(c.text, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// A data directory past its first start with a track for Normal and the setting as asked.
void Prepare(const std::filesystem::path& dir, const std::string& trackText, bool on) {
  FirstStartDone(dir);
  platform::Paths::setDataRoot(dir);
  writeAll(dir / "data" / "Replays" / "best-normal.ghost", trackText);
  platform::Preferences::reload();
  if (on) platform::Preferences::setInt(Ghost::kPreference, 1);
  platform::Preferences::save();
}

struct GhostRun {
  Game g;
  Ghost* ghost = nullptr;
  explicit GhostRun(const std::filesystem::path& dir) : g(dir) {
    g.gm().playerData.selectedDifficulty = static_cast<int>(GameMode::Normal);
    g.startRun();
    ghost = g.engine().findObjectOfType<Ghost>();
  }
};

TEST(Ghost, FollowsTheKeptTrackWhenTheSettingIsOn) {
  TempDir dir;
  const GhostTrack track = Climb(41, 1.0f, 0.05f);
  Prepare(dir.path(), GhostTrackText(track, 10), true);
  GhostRun run(dir.path());
  ASSERT_NE(run.ghost, nullptr);
  platform::SceneObject* model = run.ghost->model();
  ASSERT_NE(model, nullptr) << "a ghost in the run";
  std::vector<platform::MeshRenderer*> meshes, avatarMeshes;
  model->getComponentsInChildren(meshes);
  run.g.player().graphics->getComponentsInChildren(avatarMeshes);
  ASSERT_FALSE(meshes.empty());
  EXPECT_EQ(meshes.size(), avatarMeshes.size()) << "the avatar's model, mesh for mesh";
  for (auto* mesh : meshes) EXPECT_LT(mesh->effectiveColor().a, 0.5f) << "translucent";
  std::vector<platform::Collider*> colliders;
  run.ghost->gameObject()->getComponentsInChildren(colliders);
  EXPECT_TRUE(colliders.empty()) << "a ghost never touches anything";

  run.g.advance(1.0);
  const double t = run.ghost->flightSeconds();
  EXPECT_NEAR(t, 1.0, 0.05);
  const platform::Vector3 at = run.ghost->transform().position();
  EXPECT_NEAR(at.y, track.heightAt(t), 1e-3) << "at the track's height for the run's flight time";
  EXPECT_NEAR(at.x, run.g.player().transform().position().x, 1e-3) << "beside the avatar";

  run.g.crash();
  run.g.advance(0.5);
  EXPECT_FALSE(model->activeSelf()) << "hidden while the run waits on its crash";
  EXPECT_EQ(run.ghost->flightSeconds(), t) << "and its clock waits too";
}

TEST(Ghost, IsGoneOnceItsTrackHasEnded) {
  TempDir dir;
  Prepare(dir.path(), GhostTrackText(Climb(11, 1.0f, 0.01f), 10), true);  // half a second
  GhostRun run(dir.path());
  ASSERT_NE(run.ghost->model(), nullptr);
  run.g.advance(1.0);
  EXPECT_EQ(run.ghost->model(), nullptr);
  EXPECT_TRUE(run.g.gm().isGameStarted) << "the run goes on without it";
}

TEST(Ghost, IsAbsentWhenOffAndIgnoresADamagedTrack) {
  {
    TempDir dir;
    Prepare(dir.path(), GhostTrackText(Climb(41, 1.0f, 0.05f), 10), false);
    GhostRun run(dir.path());
    run.g.advance(0.5);
    ASSERT_NE(run.ghost, nullptr);
    EXPECT_EQ(run.ghost->model(), nullptr) << "off by default";
  }
  {
    TempDir dir;
    Prepare(dir.path(), "# velmora ghost\n1\n1.05\n\x01\x02garbage\n", true);
    LogCapture log;
    GhostRun run(dir.path());
    run.g.advance(0.5);
    EXPECT_EQ(run.ghost->model(), nullptr);
    EXPECT_EQ(log.count("ghost: best-normal.ghost ignored: line 4"), 1) << "one log line";
    EXPECT_TRUE(run.g.gm().isGameStarted) << "the run goes on";
  }
}

TEST(Ghost, NeverChangesWhatASessionDoes) {
  // The same session with the ghost flying and without: the same report.
  TempDir on, off;
  const std::string track = GhostTrackText(Climb(400, 1.0f, 0.002f), 10);
  Prepare(on.path(), track, true);
  Prepare(off.path(), track, false);
  AutoplayOptions o = SessionOptions(1, 73);
  o.difficulty = GameMode::Normal;
  o.maxFlightSeconds = 4;
  int framesWithGhost = 0;
  o.onFrame = [&](platform::Engine& e) {
    if (Ghost* g = e.findObjectOfType<Ghost>(); g && g->model()) ++framesWithGhost;
  };
  AutoplayResult withGhost = Session(on.path(), o);
  EXPECT_GT(framesWithGhost, 60) << "the ghost flew";
  framesWithGhost = 0;
  AutoplayResult without = Session(off.path(), o);
  EXPECT_EQ(framesWithGhost, 0);
  ASSERT_TRUE(withGhost.ok && without.ok);
  EXPECT_EQ(Pure(withGhost.report).dump(1), Pure(without.report).dump(1));
}

}  // namespace
}  // namespace velmora::test
