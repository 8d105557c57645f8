// What a crash plays before the continue screen, in the real main scene: the crash sound, a
// short camera shake (none with screen shake off, and the camera ends exactly where it
// stood), and a flash in the avatar's colour (fainter and slower with reduced flashing).

#include <gtest/gtest.h>

#include <algorithm>

#include "data/comfort_settings.h"
#include "flow_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "ui/ui_manager.h"
#include "world/camera_controller.h"
#include "world/crash_flash.h"

namespace velmora::test {
namespace {

// Plays a crash in the real main scene and measures the camera and the flash over the frames that
// follow. A test calls start first, since there is no game before it, then reports the crash and
// samples the result frame by frame. The comfort settings outlive a single game, so TearDown puts
// the defaults back for the next test.
struct CrashEffects : ::testing::Test {
  TempDir dir;
  std::unique_ptr<Game> g;

  void start(bool screenShake, bool reducedFlashing) {
    FirstStartDone(dir.path());
    ComfortSettings comfort;
    comfort.screenShake = screenShake;
    comfort.reducedFlashing = reducedFlashing;
    SetComfort(comfort);
    g = std::make_unique<Game>(dir.path());
    g->step(30);
    g->startRun();
    // The avatar's collider is off after startRun, so these frames pass without a hit and the
    // crash a test reports is the first.
    g->step(30);
  }
  void TearDown() override {
    SetComfort(ComfortSettings{});
    // Also called by hand between cases. A later call finds the pointer already empty and only
    // sets the defaults again.
    g.reset();
  }
  // The avatar meets the first live block, as physics reports it.
  void crash() {
    platform::Collision contact;
    contact.collider = g->level().holderBlocks[0]->getComponentInChildren<platform::BoxCollider>();
    // Calls the handler directly, because the disabled collider would get no contact from physics.
    // Unlike the fixture's own crash, which goes straight to PauseGame, this runs the avatar's
    // collision code.
    g->player().OnCollisionEnter(contact);
  }
  platform::Transform& camera() { return g->gm().mainCamera->gameObject()->transform(); }
  CrashFlash& flash() { return *g->player().getComponent<CrashFlash>(); }
  // The largest distance of the camera from `rest` over the next frames.
  float travel(platform::Vector3 rest, int frames) {
    // Starts at zero, so a camera that never moves gives exactly 0, which the test without shake
    // compares for equality.
    float most = 0;
    for (int i = 0; i < frames; ++i) {
      g->step();
      most = std::max(most, glm::length(camera().position() - rest));
    }
    return most;
  }
};

TEST_F(CrashEffects, ACrashShakesTheCameraBrieflyAndLeavesItWhereItStood) {
  start(true, false);
  const platform::Vector3 rest = camera().position();
  crash();
  const int deaths = AudioManager::Instance()->deathSoundsPlayed;
  EXPECT_EQ(deaths, 1) << "the crash sound";
  EXPECT_TRUE(UIManager::Instance()->continueScreen->activeSelf()) << "the continue screen opens at once";
  const float most = travel(rest, 12);
  EXPECT_GT(most, 0.05f) << "a shake a player sees";
  EXPECT_LE(most, CameraController::kCrashShake * 1.5f) << "and a small one";
  // Twelve frames of the shake are already over, so waiting its full length and a little more ends
  // well past it.
  g->advance(CameraController::kShakeSeconds + 0.1);
  // Exact equality on purpose: even a tiny remainder would add up over repeated crashes.
  EXPECT_EQ(camera().position(), rest) << "the shake leaves nothing behind";
  EXPECT_EQ(g->gm().mainCamera->gameObject()->getComponent<CameraController>()->shakeOffset(), platform::Vector3(0, 0, 0));
}

TEST_F(CrashEffects, WithScreenShakeOffTheCameraHoldsStill) {
  start(false, false);
  const platform::Vector3 rest = camera().position();
  crash();
  EXPECT_EQ(travel(rest, 30), 0.0f);
  EXPECT_EQ(AudioManager::Instance()->deathSoundsPlayed, 1) << "the sound still plays";
}

TEST_F(CrashEffects, TheFlashTakesTheAvatarsColourAndReducedFlashingSoftensIt) {
  struct Case {
    const char* name;
    bool reduced;
    float peak, seconds;
  };
  for (const Case& c : {Case{"usual", false, CrashFlash::kPeak, CrashFlash::kSeconds},
                        Case{"reduced flashing", true, CrashFlash::kReducedPeak, CrashFlash::kReducedSeconds}}) {
    SCOPED_TRACE(c.name);
    start(true, c.reduced);
    ASSERT_NE(g->player().getComponent<CrashFlash>(), nullptr) << "the avatar carries its crash flash";
    EXPECT_EQ(flash().wash(), nullptr) << "nothing before the crash";
    crash();
    const platform::Image* wash = flash().wash();
    ASSERT_NE(wash, nullptr);
    const platform::Color avatar = g->player().explosion->startColor;
    EXPECT_FLOAT_EQ(wash->color().r, avatar.r);
    EXPECT_FLOAT_EQ(wash->color().g, avatar.g);
    EXPECT_FLOAT_EQ(wash->color().b, avatar.b);
    // No frame has run since the crash, so the flash is still at its full strength.
    EXPECT_FLOAT_EQ(wash->color().a, c.peak);
    EXPECT_FALSE(wash->raycastTarget()) << "the continue screen's buttons take the clicks";
    float last = wash->color().a;
    for (int i = 0; i < 6; ++i) {
      g->step();
      // Asked for again each frame, since the wash becomes null once the flash is over.
      ASSERT_NE(flash().wash(), nullptr);
      EXPECT_LT(flash().wash()->color().a, last) << "fading, frame " << i;
      last = flash().wash()->color().a;
    }
    g->advance(c.seconds);
    EXPECT_EQ(flash().wash(), nullptr) << "over";
    // Ends this case's game before the next start. Otherwise the next games would be built while
    // this one still lived, and they share the same singletons.
    TearDown();
  }
}

}  // namespace
}  // namespace velmora::test
