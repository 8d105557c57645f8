// The camera's follow and turn, the speed ramp, and the helper extensions.
#include <array>

#include "platform/render/particle_system.h"
#include "platform/services/paths.h"
#include "platform/services/preferences.h"
#include "world/camera_controller.h"
#include "world/extensions.h"
#include "world_fixture.h"

namespace velmora::test {
namespace {

using platform::Vector3;

CameraController* cameraOf(World& w) { return w.gm->mainCamera->gameObject()->getComponent<CameraController>(); }

TEST(Camera, StandsStillInTheMenuAndResetsExactlyOntoItsOffset) {
  World w;
  CameraController* cam = cameraOf(w);
  Vector3 menu = cam->transform().position();
  w.t.step(30);
  EXPECT_EQ(cam->transform().position(), menu);
  EXPECT_EQ(cam->offset, cam->transitionPosition - Vector3(0, 1, 0));
  w.player->transform().setPosition({0, 2.5f, 0});
  cam->ResetCamera();
  EXPECT_EQ(cam->transform().position(), Vector3(0, 2.5f, 0) + cam->offset);
}

TEST(Camera, TheFollowLagsBehindAndNeverPassesItsTarget) {
  struct Case {
    float smoothSpeed;
    int framesToSettle;  // at most
  };
  for (Case c : {Case{0.05f, 40}, Case{0.125f, 90}, Case{0.5f, 400}}) {
    World w;
    CameraController* cam = cameraOf(w);
    cam->smoothSpeed = c.smoothSpeed;
    w.startRun();
    w.level->levelSpeed = w.level->minLevelSpeed = w.level->maxLevelSpeed = 0;
    w.level->holder->transform().setPosition({200, 0, 0});
    w.player->playerRigidbody->setKinematic(true);
    w.player->transform().setPosition({0, 3, 0});
    Vector3 target = Vector3(0, 3, 0) + cam->offset;
    float lastDistance = glm::distance(cam->transform().position(), target);
    int settled = -1;
    for (int i = 0; i < 600 && settled < 0; ++i) {
      w.t.step();
      float d = glm::distance(cam->transform().position(), target);
      EXPECT_LE(d, lastDistance + 1e-5f) << "the spring closes in monotonically, smoothSpeed " << c.smoothSpeed;
      lastDistance = d;
      if (d < 1e-3f) settled = i;
    }
    ASSERT_GE(settled, 0) << c.smoothSpeed;
    EXPECT_LE(settled, c.framesToSettle) << "a larger smoothSpeed lags longer, smoothSpeed " << c.smoothSpeed;
  }
}

TEST(Camera, TheTurnEndsExactlyOnTheRunAngle) {
  World w;
  CameraController* cam = cameraOf(w);
  w.startRun();
  auto target = platform::Euler(cam->transitionAngle);
  bool done = w.t.stepUntil([&] { return cam->transform().rotation() == target; }, 3000);
  EXPECT_TRUE(done);
  // Already at the angle: the routine ends on its first step.
  auto* host = w.gm;
  platform::RoutineHandle h = host->startRoutine(cam->RotateCamera());
  EXPECT_FALSE(h);
}

TEST(LevelSpeed, RampsOverTheRunAndHoldsWhilePaused) {
  World w;
  LevelController& l = *w.level;
  l.speedModificationDuration = 2.0f;
  w.startRun();
  w.player->playerRigidbody->setKinematic(true);
  w.player->transform().setPosition({0, 500, 0});
  EXPECT_EQ(l.levelSpeed, l.minLevelSpeed);
  w.t.advance(1.0);
  float half = l.levelSpeed;
  EXPECT_NEAR(half, (l.minLevelSpeed + l.maxLevelSpeed) / 2, 0.1f);
  w.gm->isGameStarted = false;  // the continue screen
  w.t.advance(3.0);
  EXPECT_EQ(l.levelSpeed, half) << "paused time does not count";
  w.gm->isGameStarted = true;
  w.t.advance(1.1);
  EXPECT_EQ(l.levelSpeed, l.maxLevelSpeed);
  w.t.advance(2.0);
  EXPECT_EQ(l.levelSpeed, l.maxLevelSpeed) << "and stays there";
}

TEST(LevelSpeed, AZeroDurationJumpsToTheEndAndLandscapeHasItsOwnRamp) {
  {
    World w;
    LevelController& l = *w.level;
    l.startRoutine(l.LevelSpeedModification(1, 9, 0));
    EXPECT_EQ(l.levelSpeed, 9);
  }

  for (bool landscape : {false, true}) {
    WorldSceneOptions o;
    o.landscape = landscape;
    World wl(o);
    LevelController& ll = *wl.level;
    ll.speedModificationDuration = ll.speedModificationDurationLandscape = 0.5f;
    wl.startRun();
    wl.player->playerRigidbody->setKinematic(true);
    wl.player->transform().setPosition({0, 500, 0});
    wl.t.advance(0.6);
    EXPECT_EQ(ll.levelSpeed, landscape ? ll.maxLevelSpeedLandscape : ll.maxLevelSpeed) << landscape;
  }
}

TEST(LevelSpeed, TheRunStartSpeedsUpTheAmbience) {
  World w;
  auto* particles = w.level->ambienceEffect.get();
  ASSERT_NE(particles, nullptr);
  w.t.advance(1.0);
  ASSERT_GT(particles->particleCount(), 0);
  Vector3 v = particles->particles()[0].velocity;
  w.startRun();
  EXPECT_EQ(particles->startSpeed, 6.0f);
  EXPECT_EQ(particles->startLifetime, 25.0f);
  EXPECT_EQ(particles->particles()[0].velocity, v * 2.0f);
}

TEST(Extensions, ProbabilityDrawsByWeight) {
  platform::Random::initState(5);
  struct Case {
    std::vector<float> weights;
    std::vector<double> shares;
  };
  const Case cases[] = {{{0.3f, 0.7f}, {0.3, 0.7}}, {{0.0f, 1.0f}, {0.0, 1.0}}, {{2.0f}, {1.0}}, {{1, 1, 2}, {0.25, 0.25, 0.5}}};
  for (const Case& c : cases) {
    std::vector<int> counts(c.weights.size());
    const int draws = 20000;
    for (int i = 0; i < draws; ++i) ++counts[static_cast<size_t>(Extensions::Probability(c.weights))];
    for (size_t i = 0; i < counts.size(); ++i) EXPECT_NEAR(counts[i] / double(draws), c.shares[i], 0.015) << i;
  }
  EXPECT_EQ(Extensions::Probability({}), -1);
}

TEST(Extensions, BooleansInThePreferenceStore) {
  TempDir dir;
  platform::Paths::setDataRoot(dir.path());
  platform::Preferences::reload();
  EXPECT_FALSE(Extensions::GetBool("flag"));
  EXPECT_TRUE(Extensions::GetBool("flag", true)) << "the default when absent";
  Extensions::SetBool("flag", false);
  EXPECT_FALSE(Extensions::GetBool("flag", true)) << "a stored 0 is not absent";
  for (int stored : {2, -1}) {
    platform::Preferences::setInt("flag", stored);
    EXPECT_FALSE(Extensions::GetBool("flag")) << stored;
  }
  Extensions::SetBool("flag", true);
  EXPECT_TRUE(Extensions::GetBool("flag"));
}

TEST(Extensions, ClearDestroysEveryChildAtTheEndOfTheFrame) {
  TestEngine t;
  t.step();
  auto* parent = t->createObject("parent");
  for (int i = 0; i < 3; ++i) t->createObject("child", &parent->transform());
  auto* empty = t->createObject("empty");
  EXPECT_EQ(&Extensions::Clear(empty->transform()), &empty->transform());
  EXPECT_EQ(&Extensions::Clear(parent->transform()), &parent->transform());
  EXPECT_EQ(parent->transform().childCount(), 3);
  t.step();
  EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace
}  // namespace velmora::test
