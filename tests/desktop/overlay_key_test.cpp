// F3 in the window: the frame-time overlay comes and goes over the drawn frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "desktop_fixture.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace velmora::test {
namespace {

TEST(DesktopOverlay, F3ShowsAndHidesTheFrameTimeOverlay) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  // A light panel over the whole screen, so the overlay's dark plate shows plainly.
  platform::Engine& e = *d.engine;
  e.createObject("Camera")->addComponent<platform::Camera>();
  auto* canvas = e.createObject("Canvas");
  canvas->addComponent<platform::Canvas>()->setReferenceResolution({540, 960});
  auto* panel = e.createObject("Panel", &canvas->transform());
  auto& rect = platform::RectTransform::of(*panel);
  rect.setAnchorMin({0, 0});
  rect.setAnchorMax({1, 1});
  rect.setSizeDelta({0, 0});
  panel->addComponent<platform::Image>()->setColor({0.85f, 0.85f, 0.85f, 1});
  d.step();

  // Mean brightness of the top left corner, where the overlay sits.
  auto corner = [&] {
    std::vector<uint8_t> rgba;
    platform::WindowSize size;
    EXPECT_TRUE(d.window->drawAndRead(e, rgba, size));
    double sum = 0;
    int n = 0;
    for (int y = 8; y < 24; ++y)
      for (int x = 8; x < 40; ++x, ++n) sum += rgba[(static_cast<size_t>(y) * size.width + x) * 4];
    return sum / n / 255.0;
  };
  const double before = corner();
  EXPECT_GT(before, 0.8);
  d.send(Key(SDLK_F3, true));
  d.send(Key(SDLK_F3, false));
  EXPECT_LT(corner(), before - 0.3) << "the overlay's plate is up";
  d.send(Key(SDLK_F3, true));
  d.send(Key(SDLK_F3, false));
  EXPECT_NEAR(corner(), before, 0.01) << "and gone again";
}

}  // namespace
}  // namespace velmora::test
