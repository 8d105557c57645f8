// How much of the corridor a run shows ahead of the avatar, in the real main scene: about the
// same in portrait and landscape windows of the usual sizes (one best score serves both), with
// the blocks above and below the avatar still in view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow_fixture.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"

namespace velmora::test {
namespace {

using platform::Vector3;
using platform::Vector4;

struct Window {
  int width, height;
  bool landscape;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// What the main camera shows at the avatar's depth, in world units from the avatar as drawn.
struct View {
  float ahead = 0;  // to the right edge, at the avatar's height
  float behind = 0;  // to the left edge
  float above = 0, below = 0;  // to the top and bottom edges, at the avatar's x
};

// Where the line from `at` along `along` leaves the view through the clip plane `row`·clip = ±w:
// clip coordinates are linear in the distance s along the line, so the edge is one division.
float toEdge(const platform::Matrix4& viewProjection, Vector3 at, Vector3 along, int row, float sign) {
  const Vector4 c0 = viewProjection * Vector4(at, 1);
  const Vector4 c1 = viewProjection * Vector4(along, 0);
  return (c0.w - sign * c0[row]) / (sign * c1[row] - c1.w);
}

View viewNow(Game& g) {
  platform::Camera* camera = platform::Camera::main(g.engine());
  EXPECT_NE(camera, nullptr);
  if (!camera) return {};
  const float aspect = static_cast<float>(platform::Screen::width()) / static_cast<float>(platform::Screen::height());
  const platform::Matrix4 m = camera->projectionMatrix(aspect) * camera->viewMatrix();
  const Vector3 at = platform::RenderWorld::of(g.engine()).drawnPosition(g.engine(), g.player().transform());
  View v;
  v.ahead = toEdge(m, at, {1, 0, 0}, 0, 1);
  v.behind = toEdge(m, at, {-1, 0, 0}, 0, -1);
  v.above = toEdge(m, at, {0, 1, 0}, 1, 1);
  v.below = toEdge(m, at, {0, -1, 0}, 1, -1);
  return v;
}

// A run in a window of that size, some seconds in: the camera has glided and turned into its
// run framing. The avatar climbs in short presses and touches nothing. With `resized`, the
// window takes that size half way.
View runView(const std::filesystem::path& dir, Window w, const Window* resized = nullptr) {
  FirstStartDone(dir);
  MainSceneOptions options;
  options.orientation = w.landscape ? 1 : 0;
  Game g(dir, true, options);
  g.step(5);
  platform::Screen::setResolution(w.width, w.height);
  g.step(25);
  g.startRun();
  for (int f = 0; f < 240; ++f) {
    if (resized && f == 120) platform::Screen::setResolution(resized->width, resized->height);
    g.hold(f % 14 < 5);
    g.step();
  }
  EXPECT_TRUE(g.gm().isGameStarted) << w.name();
  return viewNow(g);
}

TEST(RunFraming, PortraitAndLandscapeShowTheSameCorridorAheadWithTheBlocksAboveAndBelow) {
  const Window windows[] = {{540, 960, false}, {1080, 1920, false}, {720, 1280, false}, {960, 540, true},
                            {1920, 1080, true}, {1280, 800, true}, {1280, 1024, true}};
  std::vector<float> ahead;
  for (const Window& w : windows) {
    TempDir dir;
    const View v = runView(dir.path(), w);
    ahead.push_back(v.ahead);
    // The corridor's opening is some 3 units high and its middle moves within a unit or so of
    // the avatar: both rows of blocks stay in view, the craft in its left part.
    EXPECT_GE(v.above, 2.4f) << w.name();
    EXPECT_GE(v.below, 2.4f) << w.name();
    EXPECT_GT(v.behind, 0.5f) << w.name() << ": the avatar itself is in view";
    EXPECT_GT(v.ahead, 1.1f * v.behind) << w.name() << ": the avatar keeps left of the middle";
  }
  const auto [least, most] = std::minmax_element(ahead.begin(), ahead.end());
  EXPECT_LE(*most, *least * 1.1f) << "visible ahead from " << *least << " to " << *most << " units";
  EXPECT_GE(*least, 5.0f) << "over a second to react at the start speed";
}

TEST(RunFraming, AWindowResizedDuringARunKeepsWhatItShowsAhead) {
  TempDir a, b;
  const Window wide{960, 540, true}, squarer{1280, 1024, true};
  const View before = runView(a.path(), wide);
  const View after = runView(b.path(), wide, &squarer);
  EXPECT_NEAR(after.ahead, before.ahead, 0.05f * before.ahead);
  EXPECT_GT(after.above, before.above * 1.2f) << "the taller window shows more above, not more ahead";
}

}  // namespace
}  // namespace velmora::test
