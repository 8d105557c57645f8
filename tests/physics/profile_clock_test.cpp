// Box2D's step times its phases and islands for b2Profile, which nothing here reads: with the
// physics world linked in, the step reads no clock, so every figure of the profile stays 0.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "platform/physics/physics_world.h"

TEST(Box2DProfile, StepsReadNoClock) {
  platform::PhysicsWorld linked;  // the world's own file carries the timer's definitions
  b2World world(b2Vec2(0.0f, -9.81f));
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  // Awake kinematic bodies, each an island of its own, beside a falling body.
  for (int i = 0; i < 24; ++i) {
    b2BodyDef def;
    def.type = i == 0 ? b2_dynamicBody : b2_kinematicBody;
    def.position.Set(static_cast<float>(i) * 2.0f, 0.0f);
    def.linearVelocity.Set(-1.0f, 0.0f);
    world.CreateBody(&def)->CreateFixture(&box, 1.0f);
  }
  float total = 0;
  for (int step = 0; step < 200; ++step) {
    world.Step(0.02f, 8, 3);
    const b2Profile& p = world.GetProfile();
    total += p.step + p.collide + p.solve + p.solveInit + p.solveVelocity + p.solvePosition + p.broadphase + p.solveTOI;
  }
  EXPECT_EQ(total, 0.0f) << "the step timed itself";
}
