// Where things are drawn: a body the fixed steps move is drawn between its last two steps, so a
// steady climb advances the same distance every frame whatever the frame rate; anything moved
// otherwise is drawn where it is.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

constexpr float kClimb = 3.5f;  // world units per second

// A body climbing steadily without gravity, with a model one level below it.
struct Climber {
  TestEngine t;
  SceneObject* body = nullptr;
  SceneObject* model = nullptr;

  explicit Climber(double frameTime) : t({}, frameTime) {
    t.step();
    body = t->createObject("Body");
    model = t->createObject("Model", &body->transform());
    model->transform().setLocalPosition({0.5f, 0, 0});
    model->addComponent<MeshRenderer>();
    body->addComponent<SphereCollider>();
    auto* rb = body->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, kClimb, 0});
  }
  Rigidbody& rigidbody() const { return *body->getComponent<Rigidbody>(); }
  Vector3 drawn(const SceneObject& o) { return RenderWorld::of(t.engine()).drawnPosition(t.engine(), o.transform()); }
  float drawnModelY() { return RenderWorld::of(t.engine()).drawnMatrix(t.engine(), model->transform())[3].y; }
};

TEST(DrawnMotion, ASteadyClimbAdvancesTheSameDistanceEveryFrame) {
  // 50 Hz steps under frames at the usual display rates, and under a slow machine's frames.
  for (double hz : {60.0, 144.0, 75.0, 50.0, 30.0}) {
    SCOPED_TRACE(std::to_string(hz) + " Hz");
    Climber c(1.0 / hz);
    c.t.step(10);
    const float perFrame = kClimb / static_cast<float>(hz);
    float last = c.drawnModelY();
    for (int frame = 0; frame < 60; ++frame) {
      c.t.step();
      const float y = c.drawnModelY();
      ASSERT_NEAR(y - last, perFrame, 1e-4f) << "frame " << frame;
      last = y;
    }
    // Never ahead of the simulation and never a whole step behind it.
    const float simulated = c.body->transform().position().y;
    const float drawnBody = c.drawn(*c.body).y;
    EXPECT_LE(drawnBody, simulated + 1e-5f);
    EXPECT_GT(drawnBody, simulated - kClimb * 0.02f - 1e-5f);
    EXPECT_FLOAT_EQ(c.drawn(*c.model).x, c.model->transform().position().x) << "only the step's motion is added";
  }
}

TEST(DrawnMotion, WhatTheLastStepDidNotMoveIsDrawnWhereItIs) {
  struct Case {
    const char* what;
    std::function<void(Climber&)> change;  // after a step, before the frames looked at
  };
  const std::vector<Case> cases = {
      {"made kinematic", [](Climber& c) { c.rigidbody().setKinematic(true); }},
      {"its body disabled", [](Climber& c) { c.rigidbody().setEnabled(false); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Climber c(1.0 / 144.0);
    c.t.step(10);
    k.change(c);
    // Over several frames, with and without a step among them.
    for (int frame = 0; frame < 8; ++frame) {
      c.t.step();
      EXPECT_EQ(c.drawn(*c.body), c.body->transform().position()) << "frame " << frame;
      EXPECT_EQ(c.drawn(*c.model), c.model->transform().position()) << "frame " << frame;
    }
  }
  Climber c(1.0 / 60.0);
  SceneObject* still = c.t->createObject("Still");
  still->transform().setPosition({1, 2, 3});
  c.t.step(5);
  EXPECT_EQ(c.drawn(*still), Vector3(1, 2, 3)) << "an object without a body";
}

TEST(DrawnMotion, ABodyMovedByCodeIsNeverDrawnOnTheWayThere) {
  Climber c(1.0 / 144.0);
  c.t.step(10);
  c.body->transform().setPosition({0, 7, 0});
  EXPECT_EQ(c.drawn(*c.body), Vector3(0, 7, 0)) << "at once, before any step";
  // It climbs on from there: drawn between its steps again, never back towards the old place.
  for (int frame = 0; frame < 8; ++frame) {
    c.t.step();
    EXPECT_GE(c.drawn(*c.body).y, 7.0f) << "frame " << frame;
    EXPECT_LE(c.drawn(*c.body).y, c.body->transform().position().y) << "frame " << frame;
  }
  EXPECT_GT(c.drawn(*c.body).y, 7.0f) << "and it moves";
}

TEST(DrawnMotion, ADestroyedBodyLeavesNothingBehindForTheNextOne) {
  Climber first(1.0 / 60.0);
  first.t.step(5);
  Destroy(first.body);
  first.t.step(2);
  SceneObject* other = first.t->createObject("Other");
  other->transform().setPosition({0, -3, 0});
  first.t.step(3);
  EXPECT_EQ(first.drawn(*other), Vector3(0, -3, 0));
}

}  // namespace
