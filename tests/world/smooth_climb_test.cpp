// A steady climb as the window draws it: the avatar's drawn place advances the same number of
// pixels every frame at 60 and at 144 frames a second (physics steps at 50 Hz), and the camera,
// which follows the drawn place, moves it on screen just as evenly.
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/render_world.h"
#include "world/camera_controller.h"
#include "world_fixture.h"

namespace velmora::test {
namespace {

using platform::Vector3;
using platform::Vector4;

struct Window {
  int width, height;
};

// Pixel row (from the top) of a world point through the main camera as it stands now.
float ScreenY(platform::Engine& e, const Vector3& p, Window w) {
  const platform::Camera* camera = platform::RenderWorld::of(e).mainCamera();
  const float aspect = static_cast<float>(w.width) / static_cast<float>(w.height);
  const Vector4 clip = camera->projectionMatrix(aspect) * camera->viewMatrix() * Vector4(p, 1);
  return (1.0f - clip.y / clip.w) * 0.5f * static_cast<float>(w.height);
}

TEST(SmoothClimb, TheDrawnAvatarAndTheCameraAdvanceEvenlyFrameByFrame) {
  struct Case {
    double hz;
    bool landscape;
    Window window;
  };
  const Case cases[] = {
      {60, false, {540, 960}}, {144, false, {540, 960}}, {60, true, {960, 540}}, {144, true, {1920, 1080}},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(static_cast<int>(c.hz)) + " Hz, " + (c.landscape ? "landscape " : "portrait ") +
                             std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
    SCOPED_TRACE(what);
    WorldSceneOptions options;
    options.landscape = c.landscape;
    TestEngine t([options](platform::Engine& e) { BuildWorldScene(e, options); }, 1.0 / c.hz);
    t.step();
    auto* gm = GameManager::Instance();
    auto* level = LevelController::Instance();
    auto* player = PlayerController::Instance();
    // A corridor far off to the right, standing still: a climb with nothing in the way.
    platform::InputState::of(t.engine()).mouseButton(0, true);
    gm->StartGame();
    level->minLevelSpeed = level->maxLevelSpeed = level->levelSpeed = 0;
    level->stopAllRoutines();
    level->holder->transform().setPosition({200, 0, 0});
    t.advance(1.0);  // the climb is steady and the camera has caught up with it
    ASSERT_NEAR(player->playerRigidbody->velocity().y, player->upForce, 1e-4f);

    platform::Engine& e = t.engine();
    auto drawn = [&] { return platform::RenderWorld::of(e).drawnPosition(e, player->transform()); };
    std::vector<float> climb;     // pixels the avatar rose against the corridor, per frame
    std::vector<float> onScreen;  // its pixel row in the window, per frame
    Vector3 last = drawn();
    for (int frame = 0; frame < static_cast<int>(c.hz); ++frame) {
      t.step();
      const Vector3 now = drawn();
      climb.push_back(ScreenY(e, last, c.window) - ScreenY(e, now, c.window));
      onScreen.push_back(ScreenY(e, now, c.window));
      last = now;
    }
    const float expected = climb.front();
    EXPECT_GT(expected, 0.5f) << "a climb that shows";
    for (size_t i = 0; i < climb.size(); ++i) {
      ASSERT_NEAR(climb[i], expected, 1.0f) << "frame " << i << ": the avatar's climb against the corridor";
      if (i >= 2) {
        const float step = onScreen[i] - onScreen[i - 1], before = onScreen[i - 1] - onScreen[i - 2];
        ASSERT_NEAR(step, before, 1.0f) << "frame " << i << ": its motion in the window";
      }
    }
  }
}

}  // namespace
}  // namespace velmora::test
