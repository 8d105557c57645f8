// Particles move only when read: an effect nobody looks at for many frames, read at last, holds
// exactly what one read every frame holds (the same particles, bit for bit, in the same order).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/render/render.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

struct Case {
  std::string what;
  std::function<void(ParticleSystem&)> configure;
};

bool sameBits(const Particle& a, const Particle& b) {
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.velocity, &b.velocity, sizeof a.velocity) == 0 &&
         std::memcmp(&a.remainingLifetime, &b.remainingLifetime, sizeof(float)) == 0 &&
         a.startLifetime == b.startLifetime;
}

TEST(ParticleCatchUp, AnEffectReadLateHoldsWhatOneReadEveryFrameHolds) {
  const std::vector<Case> cases = {
      {"short lives, world space, a moving emitter", [](ParticleSystem& s) {
         s.simulationSpace = SimulationSpace::World;
         s.rateOverTime = 40;
         s.startLifetime = 0.45f;
         s.spreadAngle = 12;
       }},
      {"long lives under gravity, local space, a turning emitter", [](ParticleSystem& s) {
         s.rateOverTime = 6;
         s.startLifetime = 12;
         s.gravityModifier = 0.4f;
         s.shapeRadius = 2;
       }},
      {"bursts against the limit", [](ParticleSystem& s) {
         s.duration = 0.3f;
         s.burstCount = 25;
         s.rateOverTime = 30;
         s.startLifetime = 1;
         s.maxParticles = 40;
         s.spreadAngle = 180;
       }},
      {"a one-shot burst", [](ParticleSystem& s) {
         s.looping = false;
         s.duration = 0.6f;
         s.burstCount = 48;
         s.rateOverTime = 0;
         s.startLifetime = 0.7f;
         s.maxParticles = 64;
         s.gravityModifier = 0.4f;
         s.simulationSpace = SimulationSpace::World;
         s.spreadAngle = 180;
       }},
      {"lives shorter than a frame", [](ParticleSystem& s) {
         s.rateOverTime = 120;
         s.startLifetime = 0.004f;
       }},
  };
  for (const Case& c : cases) {
    TestEngine t{{}, 1.0 / 60.0};
    t.step();
    t->beginCreation();
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < 2; ++i) {
      SceneObject* o = t->createObject(i == 0 ? "Watched" : "Unwatched");
      auto* p = o->addComponent<ParticleSystem>();
      p->playOnAwake = true;
      p->randomSeed = 99;
      c.configure(*p);
      systems.push_back(p);
    }
    t->endCreation();
    for (int frame = 0; frame < 900; ++frame) {
      // Paused stretches and slow motion as well as play; the emitters move and turn.
      Time::setTimeScale(frame % 300 < 20 ? 0.0f : (frame % 7 == 0 ? 0.35f : 1.0f));
      for (ParticleSystem* p : systems) {
        p->transform().setPosition({std::sin(frame * 0.05f) * 3, frame * 0.01f, 0});
        p->transform().setRotation(AngleAxis(frame * 1.5f, {0, 0, 1}));
      }
      t.step();
      systems[0]->particleCount();  // read every frame, as the renderer does
      if (frame == 450) {
        ASSERT_EQ(systems[1]->particleCount(), systems[0]->particleCount()) << c.what;
      }
    }
    Time::setTimeScale(1.0f);
    auto watched = systems[0]->particles();
    auto unwatched = systems[1]->particles();
    ASSERT_EQ(unwatched.size(), watched.size()) << c.what;
    for (size_t i = 0; i < watched.size(); ++i) ASSERT_TRUE(sameBits(watched[i], unwatched[i])) << c.what << ", particle " << i;
    EXPECT_EQ(systems[1]->isPlaying(), systems[0]->isPlaying()) << c.what;
  }
}

}  // namespace
