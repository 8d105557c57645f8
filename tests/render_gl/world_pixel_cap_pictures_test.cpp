// High graphics mode on a screen past the world's pixel cap: the world is drawn smaller and
// scaled up to the screen, so the picture is the one drawn at the screen's own size.

#include <gtest/gtest.h>

#include "platform/desktop/render/gl_post_pass.h"
#include "platform/desktop/render/gl_renderer.h"
#include "platform/engine.h"
#include "platform/render/render.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::Engine;

constexpr Color kSky{0.10f, 0.16f, 0.30f, 1};

void addShape(Engine& e, platform::MeshKind kind, platform::Vector3 at, float size, Color colour, Color glow = {}) {
  platform::SceneObject* o = e.createObject("Shape");
  o->transform().setPosition(at);
  o->transform().setLocalScale({size, size, size});
  auto* r = o->addComponent<platform::MeshRenderer>();
  r->mesh = kind;
  r->propertyBlock().setColor("_Color", colour);
  if (glow.r > 0) r->propertyBlock().setColor("_EmissionColor", glow);
}

class WorldPixelCapPictures : public GlPictureTest {
 protected:
  void TearDown() override {
    renderer().setWorldPixelCap(platform::gl::PostPass::kDefaultPixelCap);
    GlPictureTest::TearDown();
  }
};

TEST_F(WorldPixelCapPictures, ACappedWorldFillsTheScreenAsTheFullSizeOneDoes) {
  auto scene = [](Engine& e) {
    platform::SceneObject* o = e.createObject("Camera");
    auto* camera = o->addComponent<platform::Camera>();
    camera->backgroundColor = kSky;
    camera->fieldOfView = 60;
    o->addComponent<platform::BloomEffect>();
    addShape(e, platform::MeshKind::Box, {-1.6f, -0.8f, 6}, 1.6f, {0.8f, 0.2f, 0.2f, 1});
    addShape(e, platform::MeshKind::Box, {1.7f, 1.5f, 6}, 1.4f, {0.2f, 0.4f, 0.9f, 1});
    addShape(e, platform::MeshKind::Sphere, {0.6f, -0.6f, 6}, 0.7f, Color::white(), {3, 3, 3, 1});
  };
  constexpr int kSize = 256;
  renderer().setWorldPixelCap(0);
  TestEngine full(scene);
  const Picture a = render(full, kSize, kSize);
  EXPECT_EQ(renderer().worldWidth(), kSize);
  renderer().setWorldPixelCap(kSize * kSize / 4.0);
  TestEngine capped(scene);
  const Picture b = render(capped, kSize, kSize);
  a.save("world_cap_full");
  b.save("world_cap_quarter");
  EXPECT_EQ(renderer().worldWidth(), kSize / 2);
  EXPECT_EQ(renderer().worldHeight(), kSize / 2);
  // Box by box over the whole frame: the same colours in the same places (the step shows
  // only along edges, within a box's mean).
  int differing = 0;
  for (int y = 0; y < kSize; y += 16)
    for (int x = 0; x < kSize; x += 16) {
      const float d = ColorDistance(a.mean(x, y, x + 16, y + 16), b.mean(x, y, x + 16, y + 16));
      if (d > 0.06f) {
        ++differing;
        ADD_FAILURE() << "box at " << x << "," << y << " differs by " << d;
      }
    }
  EXPECT_EQ(differing, 0);
  // The glowing ball and its bloom, at the same place.
  EXPECT_GT(a.at(150, 150).r, 0.95f);
  EXPECT_GT(b.at(150, 150).r, 0.95f);
  EXPECT_GT(b.at(150, 150 - 22).r - kSky.r, 0.03f) << "bloom around the ball";
  EXPECT_LT(ColorDistance(b.at(4, 4), kSky), 0.02f) << "a far corner stays the background";
}

// The cap is for a software rasteriser only: a graphics card draws the world at full size.
TEST(WorldPixelCap, OnlyASoftwareRasteriserIsCapped) {
  using platform::GlRenderer;
  for (const char* software : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Google SwiftShader",
                               "Mesa X11 Software Rasterizer", "GDI Generic"})
    EXPECT_TRUE(GlRenderer::IsSoftwareRenderer(software)) << software;
  for (const char* card : {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)",
                           "NVIDIA GeForce RTX 3060/PCIe/SSE2", "", static_cast<const char*>(nullptr)})
    EXPECT_FALSE(GlRenderer::IsSoftwareRenderer(card)) << (card ? card : "(none)");
}

}  // namespace
}  // namespace velmora::test
