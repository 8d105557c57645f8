// A crash as a player sees it, drawn from the real main scene: the screen flashes in the
// avatar's colour and its burst flies, over the continue screen that opens at once; reduced
// flashing keeps the flash faint.

#include <gtest/gtest.h>

#include "data/comfort_settings.h"
#include "data/database_manager.h"
#include "flow/flow_fixture.h"
#include "platform/render/render.h"
#include "render_gl/gl_fixture.h"
#include "ui/ui_manager.h"
#include "world/crash_flash.h"

namespace velmora::test {
namespace {

using platform::Color;


class CrashPictures : public GlPictureTest {
 protected:
  void TearDown() override {
    SetComfort(ComfortSettings{});
    GlPictureTest::TearDown();
  }
  // A run flown for a second, then a crash against the first block as the avatar meets it.
  static std::unique_ptr<Game> Crashed(const TempDir& dir, bool reducedFlashing, bool landscape) {
    FirstStartDone(dir.path());
    ComfortSettings comfort;
    comfort.reducedFlashing = reducedFlashing;
    SetComfort(comfort);
    auto g = std::make_unique<Game>(dir.path());
    g->gm().OrientationManager(landscape);
    // A dark sky, far from the avatar's colour.
    g->gm().SetupTheme(*DatabaseManager::Instance()->FetchThemeFromDB("c_6"), true);
    g->step(60);
    g->startRun();
    auto& input = platform::InputState::of(g->engine());
    input.mouseMove({-100, -100});
    for (int frame = 0; frame < 60; ++frame) {
      input.mouseButton(0, g->player().gameObject()->transform().position().y < 0);
      g->step();
    }
    input.mouseButton(0, false);
    platform::Collision contact;
    contact.collider = g->level().holderBlocks[0]->getComponentInChildren<platform::BoxCollider>();
    g->player().OnCollisionEnter(contact);
    return g;
  }
};

// How far the left edge of a picture has moved towards a colour from another picture of the
// same scene, as a share of the way (0: not at all, 1: all of it).
float Towards(const Picture& p, const Picture& before, const Color& colour) {
  const int h = p.height;
  const Color a = before.mean(0, h / 10, 40, h - h / 10), b = p.mean(0, h / 10, 40, h - h / 10);
  const float da = ColorDistance(a, colour), db = ColorDistance(b, colour);
  return da <= 1e-3f ? 0 : (da - db) / da;
}

TEST_F(CrashPictures, TheScreenFlashesInTheAvatarsColourAndReducedFlashingKeepsItFaint) {
  for (bool landscape : {false, true}) {
  const int kW = landscape ? 960 : 540, kH = landscape ? 540 : 960;
  const std::string turn = landscape ? "_landscape" : "";
  float usual = 0;
  for (bool reduced : {false, true}) {
    SCOPED_TRACE(std::string(reduced ? "reduced flashing" : "usual") + (landscape ? ", landscape" : ", portrait"));
    TempDir dir;
    auto g = Crashed(dir, reduced, landscape);
    ASSERT_TRUE(UIManager::Instance()->continueScreen->activeSelf()) << "the continue screen is up at once";
    const Color avatar = g->player().explosion->startColor;
    // The world held still: the same frame with the flash and without it.
    platform::Time::setTimeScale(0);
    const Picture at = render(*g->t, kW, kH);
    at.save(std::string(reduced ? "crash_flash_reduced" : "crash_flash") + turn);
    const CrashFlash* flash = g->player().getComponent<CrashFlash>();
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(flash->wash(), nullptr) << "the flash shows";
    platform::SceneObject* wash = flash->wash()->gameObject()->transform().parent()->gameObject();
    wash->setActive(false);
    const Picture without = render(*g->t, kW, kH);
    wash->setActive(true);
    platform::Time::setTimeScale(1);
    const float towards = Towards(at, without, avatar);
    if (!reduced) {
      usual = towards;
      EXPECT_GT(towards, 0.3f) << "a flash a player sees";
    } else {
      EXPECT_GT(towards, 0.05f) << "still a flash";
      EXPECT_LT(towards, usual * 0.5f) << "but a faint one";
    }
    // The burst spreads around the avatar.
    g->step(10);
    render(*g->t, kW, kH).save(std::string(reduced ? "crash_burst_reduced" : "crash_burst") + turn);
    EXPECT_GT(g->player().explosion->particleCount(), 10);
    g->advance(1.0);
    EXPECT_FALSE(wash->activeSelf()) << "the flash is over well before the continue countdown";
  }
  }
}

}  // namespace
}  // namespace velmora::test
