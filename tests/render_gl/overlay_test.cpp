// The frame-time overlay: off at start, drawn over everything in the top left corner when on,
// nothing left behind when off again, and a text that names the frame's figures.

#include <gtest/gtest.h>

#include <string>

#include "platform/desktop/render/gl_renderer.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "alloc_counter.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

using platform::Color;

class OverlayPictures : public GlPictureTest {
 protected:
  void TearDown() override {
    renderer().setOverlayVisible(false);  // the renderer outlives the test
    GlPictureTest::TearDown();
  }
};

TEST_F(OverlayPictures, F3OverlayDrawsOverTheInterfaceAndLeavesNoTrace) {
  // A full-screen panel: the overlay must cover interface too, not only the world.
  constexpr Color kPanel{0.8f, 0.8f, 0.8f, 1};
  TestEngine t([&](platform::Engine& e) {
    e.createObject("Camera")->addComponent<platform::Camera>()->backgroundColor = Color{0.1f, 0.1f, 0.2f, 1};
    auto* canvas = e.createObject("Canvas");
    canvas->addComponent<platform::Canvas>()->setReferenceResolution({256, 256});
    auto* panel = e.createObject("Panel", &canvas->transform());
    platform::RectTransform::of(*panel).setSizeDelta({256, 256});
    panel->addComponent<platform::Image>()->setColor(kPanel);
  });
  ASSERT_FALSE(renderer().overlayVisible()) << "off at start";
  EXPECT_TRUE(renderer().overlayLine().empty());
  const Picture off = render(t, 256, 256);
  const int calls = renderer().lastDrawCalls();
  EXPECT_GT(calls, 0);

  renderer().toggleOverlay();
  const Picture on = render(t, 256, 256);
  on.save("overlay_on");
  const std::string line(renderer().overlayLine());
  EXPECT_NE(line.find("fps"), std::string::npos) << line;
  EXPECT_NE(line.find(" ms"), std::string::npos) << line;
  EXPECT_NE(line.find(std::to_string(calls) + " draws"), std::string::npos) << line;
  EXPECT_EQ(renderer().lastDrawCalls(), calls) << "the overlay's own call is not counted";

  // The top left corner: a dark plate with light text on the panel.
  EXPECT_LT(on.mean(8, 8, 40, 20).r, kPanel.r - 0.3f) << "the plate darkens the panel";
  EXPECT_GT(on.spread(6, 6, 120, 30), 0.4f) << "with text on it";
  EXPECT_LT(ColorDistance(on.at(200, 200), kPanel), 0.02f) << "the rest of the screen as it was";
  EXPECT_LT(ColorDistance(off.at(10, 10), kPanel), 0.02f) << "the corner before";

  renderer().toggleOverlay();
  EXPECT_TRUE(renderer().overlayLine().empty());
  const Picture again = render(t, 256, 256);
  EXPECT_EQ(again.rgba, off.rgba) << "off again: the very frame of before";
}

TEST_F(OverlayPictures, ShowingTheOverlayAllocatesNothingPerFrame) {
  if (!bench::allocationsCounted()) GTEST_SKIP() << "allocations are not counted in this build";
  TestEngine t([&](platform::Engine& e) {
    e.createObject("Camera")->addComponent<platform::Camera>();
    auto* canvas = e.createObject("Canvas");
    canvas->addComponent<platform::Canvas>()->setReferenceResolution({256, 256});
    auto* label = e.createObject("Label", &canvas->transform());
    platform::RectTransform::of(*label).setSizeDelta({200, 40});
    label->addComponent<platform::Text>()->setText("Score 42");
  });
  // Frames drawn again and again; the allocations they make, with and without the overlay.
  auto allocationsOf = [&](bool overlay) {
    renderer().setOverlayVisible(overlay);
    for (int i = 0; i < 3; ++i) render(t, 256, 256);  // warmed up
    const size_t before = bench::allocations();
    for (int i = 0; i < 20; ++i) renderer().draw(t.engine(), 256, 256);
    return bench::allocations() - before;
  };
  const size_t without = allocationsOf(false);
  const size_t with = allocationsOf(true);
  EXPECT_FALSE(renderer().overlayLine().empty());
  EXPECT_EQ(with, without) << "the overlay adds no allocation to a frame";
}

}  // namespace
}  // namespace velmora::test
