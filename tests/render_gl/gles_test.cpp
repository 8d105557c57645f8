// The same shaders on OpenGL ES 3.0, the phone's dialect: every pass builds and draws.

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "platform/desktop/render/gl_renderer.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

using platform::Color;

// One frame holds a lit-up mesh, bloom, a canvas and text, so a shader that fails on ES shows up
// as a missing part of the picture.
TEST(GlesPictures, EveryPassBuildsAndDrawsOnGles3) {
  constexpr Color sky{0.2f, 0.3f, 0.5f, 1};
  TestEngine t([&](platform::Engine& e) {
    platform::SceneObject* cam = e.createObject("Camera");
    cam->setTag("MainCamera");
    cam->addComponent<platform::Camera>()->backgroundColor = sky;
    cam->addComponent<platform::BloomEffect>();
    platform::SceneObject* box = e.createObject("Box");
    box->transform().setPosition({0, 0, 4});
    // Red of 2 lies above the displayable 1, so the box should read as nearly full red.
    box->addComponent<platform::MeshRenderer>()->propertyBlock().setColor("_EmissionColor", Color{2, 0, 0, 1});
    platform::SceneObject* canvas = e.createObject("Canvas");
    canvas->addComponent<platform::Canvas>()->setReferenceResolution({128, 128});
    platform::SceneObject* label = e.createObject("Label", &canvas->transform());
    platform::RectTransform::of(*label).setSizeDelta({120, 30});
    platform::RectTransform::of(*label).setAnchoredPosition({0, -45});
    label->addComponent<platform::Text>()->setText("GLES");
  });
  // The fixture's render() would draw with the shared desktop renderer, so its sizing and stepping
  // are done by hand here.
  platform::UISystem::of(t.engine()).setScreenSize({128, 128});
  t.step(2);
  std::string error;
  bool desktop = true;
  Picture p;
  const bool ran = WithGlesRenderer(
      [&](platform::GlRenderer& renderer) {
        // Asked inside the callback, while the ES context is current; afterwards the desktop one
        // is back.
        desktop = epoxy_is_desktop_gl();
        renderer.draw(t.engine(), 128, 128);
        std::vector<uint8_t> full;
        renderer.readPixels(kMaxPictureWidth, kMaxPictureHeight, full);
        p.width = p.height = 128;
        p.rgba.resize(128 * 128 * 4);
        // The same cut as in render(): rows 832 to 959 of the window become rows 0 to 127.
        for (int y = 0; y < 128; ++y)
          std::copy_n(full.begin() + ((kMaxPictureHeight - 128 + y) * kMaxPictureWidth) * 4, 128 * 4,
                      p.rgba.begin() + y * 128 * 4);
      },
      error);
  // Must stop here on failure, since p would be empty and have no pixel to sample.
  ASSERT_TRUE(ran) << error;
  EXPECT_FALSE(desktop) << "an ES context";
  p.save("gles");
  EXPECT_LT(ColorDistance(p.at(2, 2), sky), 0.02f);
  EXPECT_GT(p.at(64, 64).r, 0.9f) << "the glowing box";
  // The label is centred 45 below the middle, at y = 64 + 45 = 109, and is 120 by 30: it spans x 4
  // to 124 and y 94 to 124, which holds this box.
  EXPECT_GT(p.spread(4, 100, 124, 124), 0.3f) << "the label";
}

}  // namespace
}  // namespace velmora::test
