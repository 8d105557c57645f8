// The 3D picture: background, lit shapes, fog, emission, particles, and the screen effects of
// high graphics mode.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render/render.h"
#include "render_gl/gl_fixture.h"

namespace velmora::test {
namespace {

using platform::Color;
using platform::Engine;
using platform::SceneObject;

constexpr Color kSky{0.10f, 0.16f, 0.30f, 1};

platform::Camera* addCamera(Engine& e, bool bloom = false) {
  SceneObject* o = e.createObject("Camera");
  o->setTag("MainCamera");
  auto* camera = o->addComponent<platform::Camera>();
  camera->backgroundColor = kSky;
  camera->fieldOfView = 60;
  if (bloom) o->addComponent<platform::BloomEffect>();
  return camera;
}

platform::MeshRenderer* addShape(Engine& e, platform::MeshKind kind, platform::Vector3 at, float size, Color colour) {
  SceneObject* o = e.createObject("Shape");
  o->transform().setPosition(at);
  o->transform().setLocalScale({size, size, size});
  auto* r = o->addComponent<platform::MeshRenderer>();
  r->mesh = kind;
  r->propertyBlock().setColor("_Color", colour);
  return r;
}

class WorldPictures : public GlPictureTest {};

TEST_F(WorldPictures, EmptySceneShowsTheCameraBackgroundEverywhere) {
  TestEngine t([](Engine& e) { addCamera(e); });
  const Picture p = render(t);
  p.save("world_background");
  for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {64, 64}, {0, 127}, {127, 127}})
    EXPECT_LT(ColorDistance(p.at(x, y), kSky), 0.01f) << "pixel " << x << "," << y;
}

TEST_F(WorldPictures, EveryMeshKindDrawsLitInItsColourWhereItStands) {
  const Color red{0.9f, 0.15f, 0.1f, 1};
  for (platform::MeshKind kind : {platform::MeshKind::Box, platform::MeshKind::Sphere, platform::MeshKind::Cylinder,
                                  platform::MeshKind::Cone, platform::MeshKind::Quad}) {
    SCOPED_TRACE(std::string(platform::meshKindName(kind)));
    TestEngine t([&](Engine& e) {
      addCamera(e);
      auto* r = addShape(e, kind, {0, 0, 4}, 1.5f, red);
      r->gameObject()->transform().setEulerAngles({20, 30, 0});
    });
    const Picture p = render(t);
    p.save(std::string("world_mesh_") + std::string(platform::meshKindName(kind)));
    const Color centre = p.mean(60, 60, 68, 68);
    EXPECT_GT(centre.r, 0.25f);
    EXPECT_GT(centre.r, centre.g * 2);
    EXPECT_GT(centre.r, centre.b * 2);
    EXPECT_LT(ColorDistance(p.at(2, 2), kSky), 0.01f) << "a corner stays background";
  }
}

TEST_F(WorldPictures, ABoxOnTheLeftIsDrawnOnTheLeft) {
  // The world is left-handed: +x is right on screen, +y up.
  TestEngine t([](Engine& e) {
    addCamera(e);
    addShape(e, platform::MeshKind::Box, {-1.2f, 0.8f, 5}, 0.8f, Color::white());
  });
  const Picture p = render(t);
  p.save("world_box_left_up");
  EXPECT_GT(ColorDistance(p.at(38, 44), kSky), 0.2f) << "left and up of centre";
  EXPECT_LT(ColorDistance(p.at(90, 84), kSky), 0.01f) << "right and down stays background";
}

TEST_F(WorldPictures, FogPullsFarShapesTowardTheFogColour) {
  const Color fog{0.8f, 0.5f, 0.9f, 1};
  auto scene = [&](float density) {
    return [=](Engine& e) {
      addCamera(e)->backgroundColor = fog;
      auto& s = platform::RenderSettings::of(e);
      s.fog = true;
      s.fogMode = platform::FogMode::ExponentialSquared;
      s.fogColor = fog;
      s.fogDensity = density;
      addShape(e, platform::MeshKind::Box, {-1.0f, 0, 3}, 0.8f, Color{0.1f, 0.8f, 0.1f, 1});    // near, left
      addShape(e, platform::MeshKind::Box, {14.0f, 0, 40}, 8.0f, Color{0.1f, 0.8f, 0.1f, 1});  // far, right
    };
  };
  TestEngine clear(scene(0));
  TestEngine foggy(scene(0.05f));
  const Picture a = render(clear), b = render(foggy);
  b.save("world_fog");
  const Color nearClear = a.mean(28, 60, 36, 68), farClear = a.mean(96, 60, 104, 68);
  const Color nearFog = b.mean(28, 60, 36, 68), farFog = b.mean(96, 60, 104, 68);
  EXPECT_GT(ColorDistance(farClear, fog), 0.3f) << "without fog the far box keeps its colour";
  EXPECT_LT(ColorDistance(farFog, fog), 0.12f) << "at 40 units exp2 fog of 0.05 hides nearly all of it";
  EXPECT_LT(ColorDistance(nearFog, nearClear), 0.05f) << "close by the fog is thin";
}

// Each fog mode thickens with distance: a far box nearly takes the fog colour, a near one
// keeps its own.
TEST_F(WorldPictures, EveryFogModeHidesFarShapesAndSparesNearOnes) {
  const Color fog{0.8f, 0.5f, 0.9f, 1};
  struct Case {
    const char* name;
    platform::FogMode mode;
    float density, start, end;
  };
  for (const Case& c : {Case{"linear", platform::FogMode::Linear, 0, 2, 30},
                        Case{"exponential", platform::FogMode::Exponential, 0.12f, 0, 300},
                        Case{"exponential squared", platform::FogMode::ExponentialSquared, 0.05f, 0, 300}}) {
    SCOPED_TRACE(c.name);
    TestEngine t([&](Engine& e) {
      addCamera(e)->backgroundColor = fog;
      auto& s = platform::RenderSettings::of(e);
      s.fog = true;
      s.fogMode = c.mode;
      s.fogColor = fog;
      s.fogDensity = c.density;
      s.fogStartDistance = c.start;
      s.fogEndDistance = c.end;
      addShape(e, platform::MeshKind::Box, {-1.0f, 0, 3}, 0.8f, Color{0.1f, 0.8f, 0.1f, 1});
      addShape(e, platform::MeshKind::Box, {14.0f, 0, 40}, 8.0f, Color{0.1f, 0.8f, 0.1f, 1});
    });
    const Picture p = render(t);
    EXPECT_LT(ColorDistance(p.mean(96, 60, 104, 68), fog), 0.1f) << "the far box is all but fog";
    EXPECT_GT(ColorDistance(p.mean(28, 60, 36, 68), fog), 0.3f) << "the near box keeps its colour";
  }
}

// One to four lights (a fifth is left out): the last light of each count still lights the
// box, in its own colour.
TEST_F(WorldPictures, EveryLightUpToFourLightsTheScene) {
  auto scene = [](int lights, bool lastIsRed) {
    return [=](Engine& e) {
      addCamera(e);
      addShape(e, platform::MeshKind::Box, {0, 0, 4}, 1.5f, Color{0.8f, 0.8f, 0.8f, 1});
      for (int i = 0; i < lights; ++i) {
        SceneObject* o = e.createObject("Light");
        o->transform().setEulerAngles({10.0f * static_cast<float>(i), 0, 0});  // from behind the camera
        auto* light = o->addComponent<platform::Light>();
        const bool red = lastIsRed && i == std::min(lights, 4) - 1;
        light->color = red ? Color{1, 0, 0, 1} : Color{0.1f, 0.1f, 0.1f, 1};
        light->intensity = red ? 0.8f : 1.0f;
      }
    };
  };
  for (int lights = 1; lights <= 5; ++lights) {
    SCOPED_TRACE(std::to_string(lights) + " lights");
    TestEngine dim(scene(lights, false)), lit(scene(lights, true));
    const Color a = render(dim).mean(60, 60, 68, 68), b = render(lit).mean(60, 60, 68, 68);
    EXPECT_GT(b.r - a.r, 0.4f) << "the red light reddens the box";
    EXPECT_GT(b.r, b.g * 2) << "in its own colour";
    if (lights == 5) {
      TestEngine four(scene(4, true));
      EXPECT_LT(ColorDistance(render(four).mean(60, 60, 68, 68), b), 0.02f) << "a fifth light is left out";
    }
  }
}

TEST_F(WorldPictures, EmissionBrightensASurfaceAndTheBlockValueWins) {
  auto scene = [](bool glow) {
    return [=](Engine& e) {
      addCamera(e);
      auto* r = addShape(e, platform::MeshKind::Box, {0, 0, 4}, 1.5f, Color{0.2f, 0.2f, 0.6f, 1});
      if (glow) r->propertyBlock().setColor("_EmissionColor", Color{0, 0.5f, 0, 1});
    };
  };
  TestEngine plain(scene(false)), glowing(scene(true));
  const Color a = render(plain).mean(60, 60, 68, 68), b = render(glowing).mean(60, 60, 68, 68);
  EXPECT_NEAR(b.g - a.g, 0.5f, 0.05f) << "emission adds its colour";
  EXPECT_NEAR(b.b, a.b, 0.02f);
}

TEST_F(WorldPictures, MetallicSurfacesTakeLessDiffuseLight) {
  auto scene = [](float metallic) {
    return [=](Engine& e) {
      addCamera(e);
      auto* r = addShape(e, platform::MeshKind::Sphere, {0, 0, 4}, 2.0f, Color{0.8f, 0.8f, 0.8f, 1});
      r->propertyBlock().setFloat("_Metallic", metallic);
    };
  };
  TestEngine matte(scene(0)), metal(scene(1));
  const Picture a = render(matte), b = render(metal);
  b.save("world_metallic");
  const Color edgeA = a.mean(40, 60, 46, 68), edgeB = b.mean(40, 60, 46, 68);
  EXPECT_GT(edgeA.r - edgeB.r, 0.05f) << "a metal shows less of its colour away from the highlight";
}

TEST_F(WorldPictures, ParticlesAddLightWhereTheyAre) {
  TestEngine t([](Engine& e) {
    addCamera(e);
    SceneObject* o = e.createObject("Sparks");
    o->transform().setPosition({0, 0, 5});
    auto* ps = o->addComponent<platform::ParticleSystem>();
    ps->startSpeed = 0;
    ps->startSize = 1.2f;
    ps->startLifetime = 10;
    ps->rateOverTime = 0;
    ps->burstCount = 1;
    ps->startColor = Color{1, 0.6f, 0.2f, 1};
  });
  t.step(10);
  const Picture p = render(t);
  p.save("world_particles");
  const Color centre = p.at(64, 64);
  EXPECT_GT(centre.r, kSky.r + 0.3f) << "additive: brighter than the background";
  EXPECT_GE(centre.b, kSky.b - 0.01f) << "additive: nothing gets darker";
  EXPECT_LT(ColorDistance(p.at(64, 10), kSky), 0.01f) << "a soft round sprite, not a square";
}

// A small glowing ball: bloom spreads its light around it in high mode only.
TEST_F(WorldPictures, BloomSpreadsLightOnlyWhileTheCameraBloomIsOn) {
  auto scene = [](bool bloomOn) {
    return [=](Engine& e) {
      platform::Camera* camera = addCamera(e, true);
      camera->gameObject()->getComponent<platform::BloomEffect>()->setEnabled(bloomOn);
      auto* r = addShape(e, platform::MeshKind::Sphere, {0, 0, 6}, 0.8f, Color::white());
      r->propertyBlock().setColor("_EmissionColor", Color{3, 3, 3, 1});
    };
  };
  TestEngine low(scene(false)), high(scene(true));
  const Picture a = render(low), b = render(high);
  a.save("world_bloom_low");
  b.save("world_bloom_high");
  const Color haloLow = a.at(64, 64 - 20), haloHigh = b.at(64, 64 - 20);
  EXPECT_LT(ColorDistance(haloLow, kSky), 0.01f) << "no glow around the ball in low mode";
  EXPECT_GT(haloHigh.r - haloLow.r, 0.03f) << "bloom lights the sky around the ball";
  EXPECT_GT(b.at(64, 64).r, 0.95f);
  EXPECT_LT(ColorDistance(b.at(2, 2), kSky), 0.02f) << "far corners stay the background";
}

// A window resized in high mode: the offscreen targets follow, nothing stale shows.
TEST_F(WorldPictures, HighModeFollowsAChangeOfFrameSize) {
  TestEngine t([](Engine& e) {
    addCamera(e, true);
    addShape(e, platform::MeshKind::Sphere, {0, 0, 6}, 0.8f, Color::white())
        ->propertyBlock()
        .setColor("_EmissionColor", Color{3, 3, 3, 1});
  });
  for (auto [w, h] : {std::pair{128, 128}, {64, 96}, {200, 120}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Picture p = render(t, w, h);
    EXPECT_GT(p.at(w / 2, h / 2).r, 0.95f) << "the ball in the middle";
    for (auto [x, y] : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}})
      EXPECT_LT(ColorDistance(p.at(x, y), kSky), 0.02f) << "corner " << x << "," << y;
  }
}

TEST_F(WorldPictures, ColourFilterOfTheActiveVolumeTintsThePicture) {
  auto scene = [](bool volumeActive) {
    return [=](Engine& e) {
      addCamera(e)->backgroundColor = Color{0.6f, 0.6f, 0.6f, 1};
      SceneObject* post = e.createObject("Post");
      auto* volume = post->addComponent<platform::PostProcessVolume>();
      volume->setProfile("Tint");
      volume->profile()->colorGrading.colorFilter = Color{1, 0.5f, 0.25f, 1};
      post->setActive(volumeActive);
    };
  };
  TestEngine off(scene(false)), on(scene(true));
  const Color a = render(off).at(64, 64), b = render(on).at(64, 64);
  EXPECT_NEAR(a.g, 0.6f, 0.01f);
  EXPECT_NEAR(b.r, 0.6f, 0.01f);
  EXPECT_NEAR(b.g, 0.3f, 0.01f);
  EXPECT_NEAR(b.b, 0.15f, 0.01f);
}

}  // namespace
}  // namespace velmora::test
