// Volumes moved by their transforms far from every body, in trees moved by their roots as the
// corridor moves its blocks: they must touch in the step they overlap, once, and no earlier.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "physics_scene.h"

using namespace platform;
using velmora::test::ContactLog;
using velmora::test::ContactRecord;
using velmora::test::PhysicsScene;

namespace {

constexpr float kSpeed = 0.25f;  // units per frame, leftwards
constexpr float kSkin = 0.05f;   // overlaps and gaps smaller than this are left untested

// The world x-extent of a box volume, from its transform alone.
struct Extent {
  float left, right;
};
Extent extentOf(const SceneObject* o) {
  const auto* box = o->getComponent<BoxCollider>();
  const Transform& t = o->transform();
  Vector3 c = t.transformPoint(box->center());
  // Every tree below turns only by quarter turns about z.
  Vector3 x = t.transformDirection({1, 0, 0}) * (box->size().x * std::abs(t.lossyScale().x) * 0.5f);
  Vector3 y = t.transformDirection({0, 1, 0}) * (box->size().y * std::abs(t.lossyScale().y) * 0.5f);
  float half = std::abs(x.x) + std::abs(y.x);
  return {c.x - half, c.x + half};
}

// A tree of objects moved by its root, with the box volume somewhere in it.
struct Tree {
  SceneObject* root;
  SceneObject* volume;
};

enum class Layout { OnRoot, OnChild, OnGrandchild, UnderScaledRoot, UnderTurnedRoot };

// The volume's left edge starts at x = 20.125: far beyond any body's reach.
Tree buildTree(PhysicsScene& s, Layout layout, bool trigger) {
  SceneObject* holder = s.object("Holder", {0, 0, 0});
  SceneObject* root = s.object("Root", {0, 0, 0}, &holder->transform());
  SceneObject* volume = root;
  switch (layout) {
    case Layout::OnRoot:
      break;
    case Layout::OnChild:
      volume = s.object("Part", {2, 0, 0}, &root->transform());
      break;
    case Layout::OnGrandchild: {
      // The root carries a volume of its own high above, as a block's colour trigger does.
      auto* high = root->addComponent<BoxCollider>();
      high->setCenter({0, 10, 0});
      high->setTrigger(true);
      SceneObject* anchor = s.object("Anchor", {1, 0, 0}, &root->transform());
      volume = s.object("Part", {2, 0, 0}, &anchor->transform());
      break;
    }
    case Layout::UnderScaledRoot:
      root->transform().setLocalScale({2, 1, 1});
      volume = s.object("Part", {1, 0, 0}, &root->transform());
      volume->transform().setLocalScale({0.5f, 1, 1});
      break;
    case Layout::UnderTurnedRoot:
      root->transform().setLocalEulerAngles({0, 0, 90});
      volume = s.object("Part", {0, 0, 0}, &root->transform());
      volume->transform().setLocalPosition({0, -2, 0});  // (2, 0) in the world
      break;
  }
  auto* box = volume->addComponent<BoxCollider>();
  box->setTrigger(trigger);
  Extent e = extentOf(volume);
  root->transform().translate({20.125f - e.left, 0, 0});
  return {root, volume};
}

enum class Target { SimulatedBall, KinematicTrigger };

// At the origin, never falling: right edge at x = 0.5.
SceneObject* buildTarget(PhysicsScene& s, Target target) {
  if (target == Target::SimulatedBall) {
    SceneObject* ball = s.ball("Target", {0, 0, 0});
    s.body(ball).setUseGravity(false);
    return ball;
  }
  return s.crate("Target", {0, 0, 0}, {1, 1, 1}, true, true);
}

// Moves the tree leftwards a frame at a time; returns the frame of the first contact the
// target heard of and the first frame in which the volume overlapped it.
struct Pass {
  std::optional<int> contact, overlap;
  int reports = 0;
};
Pass slidePast(PhysicsScene& s, const Tree& tree, SceneObject* target,
               const std::function<void(int frame)>& duringFrame = {}) {
  Pass pass;
  for (int frame = 1; frame <= 200; ++frame) {
    tree.root->transform().translate({-kSpeed, 0, 0});
    if (duringFrame) duringFrame(frame);
    Extent e = extentOf(tree.volume);
    float right = target->transform().position().x + 0.5f;
    if (!pass.overlap && e.left < right - kSkin && e.right > -right + kSkin) pass.overlap = frame;
    if (!pass.overlap) {
      EXPECT_GT(e.left, right + kSkin) << "frame " << frame << ": the case needs a clear gap";
    }
    s.step();
    if (!pass.contact && s.log(target).with(tree.volume->name()) > 0) pass.contact = frame;
  }
  pass.reports = s.log(target).with(tree.volume->name());
  return pass;
}

TEST(PhysicsReach, AMovingTreeTouchesInTheStepItsVolumeOverlaps) {
  struct Case {
    const char* name;
    Layout layout;
  };
  const Case layouts[] = {{"volume on the moved root", Layout::OnRoot},
                          {"volume on a child", Layout::OnChild},
                          {"volume on a grandchild", Layout::OnGrandchild},
                          {"volume under a scaled root", Layout::UnderScaledRoot},
                          {"volume under a turned root", Layout::UnderTurnedRoot}};
  struct Side {
    const char* name;
    Target target;
    bool volumeIsTrigger;
  };
  const Side sides[] = {{"solid volume against a simulated ball", Target::SimulatedBall, false},
                        {"trigger volume against a simulated ball", Target::SimulatedBall, true},
                        {"solid volume against a kinematic trigger", Target::KinematicTrigger, false}};
  for (const Case& c : layouts) {
    for (const Side& side : sides) {
      SCOPED_TRACE(testing::Message() << c.name << ", " << side.name);
      PhysicsScene s;
      Tree tree = buildTree(s, c.layout, side.volumeIsTrigger);
      SceneObject* target = buildTarget(s, side.target);
      Pass pass = slidePast(s, tree, target);
      ASSERT_TRUE(pass.overlap && pass.contact);
      EXPECT_EQ(*pass.contact, *pass.overlap) << "the contact comes in the step of the overlap";
      EXPECT_EQ(pass.reports, 1) << "once for the whole pass";
      EXPECT_EQ(s.log(tree.volume).with("Target"), 1);
    }
  }
}

// Changes inside a moving tree (a part moved within it, the root rescaled or turned, the part
// moved under another root) must not leave the volume where the tree alone would carry it.
TEST(PhysicsReach, ChangesInsideAMovingTreeAreFollowed) {
  struct Case {
    const char* name;
    Layout layout;
    std::function<void(const Tree& tree, SceneObject* other)> change;
  };
  const Case cases[] = {
      {"a part jumps towards the target within its tree", Layout::OnGrandchild,
       [](const Tree& t, SceneObject*) { t.volume->transform().setLocalPosition({-4, 0, 0}); }},
      {"a part's parent jumps towards the target", Layout::OnGrandchild,
       [](const Tree& t, SceneObject*) { t.volume->transform().parent()->setLocalPosition({-5, 0, 0}); }},
      {"the root is rescaled", Layout::OnChild,
       [](const Tree& t, SceneObject*) { t.root->transform().setLocalScale({0.5f, 1, 1}); }},
      {"the root is turned", Layout::OnChild,
       [](const Tree& t, SceneObject*) { t.root->transform().setLocalEulerAngles({0, 0, 180}); }},
      {"the part moves under a still root, onto the target", Layout::OnChild,
       [](const Tree& t, SceneObject* other) { t.volume->transform().setParent(&other->transform(), false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    Tree tree = buildTree(s, c.layout, false);
    SceneObject* other = s.object("Other", {-2, 0, 0});
    SceneObject* target = buildTarget(s, Target::SimulatedBall);
    Pass pass = slidePast(s, tree, target, [&](int frame) {
      if (frame == 30) c.change(tree, other);
    });
    ASSERT_TRUE(pass.overlap && pass.contact);
    EXPECT_LT(*pass.overlap, 79) << "the change brought it nearer";
    EXPECT_EQ(*pass.contact, *pass.overlap);
    EXPECT_EQ(pass.reports, 1);
  }
}

// A tree far from every body is left alone while nothing but its root moves it (the root
// holding a volume, as a block's root holds its colour trigger); whatever
// happens to it out there, it arrives as it is: touching in the step of the overlap, at the
// speed it comes in with, as solid or trigger as it became.
TEST(PhysicsReach, ATreeLeftAloneFarAwayArrivesAsItIs) {
  struct Case {
    const char* name;
    Layout layout;
    std::function<bool(int frame)> moves;  // whether the root moves in this frame
    std::function<void(const Tree&, int frame)> farAway;  // done in each frame, before the step
    bool arrivesAsTrigger;
    float speed = kSpeed;  // units per frame
  };
  const auto always = [](int) { return true; };
  const Case cases[] = {
      {"moving all along", Layout::OnGrandchild, always, {}, false},
      {"standing still for a while far away", Layout::OnGrandchild, [](int f) { return f < 20 || f > 45; }, {}, false},
      {"moving every other frame", Layout::OnRoot, [](int f) { return f % 2 == 0; }, {}, false},
      {"coming in fast after standing far away", Layout::OnRoot, [](int f) { return f > 3; }, {}, false, 2.5f},
      {"its volume grown far away", Layout::OnRoot, always,
       [](const Tree& t, int f) {
         if (f == 25) t.volume->getComponent<BoxCollider>()->setSize({12, 1, 1});
       },
       false},
      {"its volume made a trigger far away", Layout::OnGrandchild, always,
       [](const Tree& t, int f) {
         if (f == 25) t.volume->getComponent<BoxCollider>()->setTrigger(true);
       },
       true},
      {"a part above it moved far away, the root standing", Layout::OnGrandchild, [](int f) { return f != 30; },
       [](const Tree& t, int f) {
         if (f == 30) t.volume->transform().parent()->setLocalPosition({1, 0.5f, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    Tree tree = buildTree(s, c.layout, false);
    SceneObject* target = buildTarget(s, Target::SimulatedBall);
    std::optional<int> overlap, contact;
    for (int frame = 1; frame <= 400 && !contact; ++frame) {
      if (c.moves(frame)) tree.root->transform().translate({-c.speed, 0, 0});
      if (c.farAway) c.farAway(tree, frame);
      Extent e = extentOf(tree.volume);
      if (!overlap && e.left < 0.5f - kSkin && e.right > -0.5f + kSkin) overlap = frame;
      s.step();
      if (s.log(target).with(tree.volume->name()) > 0) contact = frame;
    }
    ASSERT_TRUE(overlap && contact);
    EXPECT_EQ(*contact, *overlap) << "the contact comes in the step of the overlap";
    const ContactRecord& record = s.log(target).contacts.back();
    EXPECT_EQ(record.trigger, c.arrivesAsTrigger);
    if (!c.arrivesAsTrigger) {
      EXPECT_NEAR(record.relativeVelocity.x, c.speed / PhysicsScene::kStep, 0.05f * c.speed / PhysicsScene::kStep)
          << "the speed it came in with, not its moves while out of reach";
    }
  }
}

// Out of every body's reach a volume still counts as a body, and comes back in at once.
TEST(PhysicsReach, FarVolumesCountAsBodiesAndArriveInOneStep) {
  struct Case {
    const char* name;
    bool teleport;  // onto the ball in one move, or pushed there at speed
    float speed;    // units per second
  };
  for (const Case& c : {Case{"teleported onto the ball", true, 0}, Case{"coming at 10 units/s", false, 10},
                        Case{"coming at 60 units/s", false, 60}}) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    SceneObject* ball = s.ball("Ball", {0, 0, 0});
    s.body(ball).setUseGravity(false);
    std::vector<SceneObject*> far;
    for (int i = 0; i < 5; ++i) far.push_back(s.block("Far" + std::to_string(i), {100.0f + 10 * i, 0, 0}, {1, 1, 1}));
    SceneObject* wall = s.block("Wall", {-40, 0, 0}, {1, 1, 1});
    s.step();
    EXPECT_EQ(s.world().bodyCount(), 7);
    s.block("Late", {-300, 0, 0}, {1, 1, 1});
    s.step();
    EXPECT_EQ(s.world().bodyCount(), 8) << "a volume enabled far away counts from the next step";

    if (c.teleport) {
      wall->transform().setPosition({-0.8f, 0, 0});
      s.step();
      EXPECT_EQ(s.log(ball).with("Wall"), 1) << "touched in the step it arrived";
    } else {
      const float perFrame = c.speed * PhysicsScene::kStep;
      for (int frame = 0; frame < 400 && s.log(ball).with("Wall") == 0; ++frame) {
        wall->transform().translate({perFrame, 0, 0});
        s.step();
      }
      ASSERT_EQ(s.log(ball).with("Wall"), 1);
      EXPECT_NEAR(s.log(ball).contacts.back().relativeVelocity.x, -c.speed, 0.05f * c.speed)
          << "the wall's velocity, not its jump out of the distance";
    }
    EXPECT_EQ(s.log(wall).with("Ball"), 1);

    far[0]->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(s.world().bodyCount(), 7) << "a disabled volume is not counted, at once";
  }
}

// A body fast enough to cross a thin wall within one step must still find it there: the wall
// is in reach of where the body gets to during the step, not only of where it starts.
TEST(PhysicsReach, AFastBodyMeetsAWallItReachesWithinTheStep) {
  for (float start : {-0.7f, -0.5f, -0.3f, -0.1f, 0.1f, 0.3f, 0.5f, 0.7f}) {
    for (float speed : {40.0f, 80.0f}) {
      SCOPED_TRACE(testing::Message() << "start " << start << ", " << speed << " units/s");
      PhysicsScene s;
      s.block("Wall", {12, 0, 0}, {0.2f, 4, 1});
      SceneObject* ball = s.ball("Ball", {start, 0, 0});
      Rigidbody& body = s.body(ball);
      body.setUseGravity(false);
      body.setFreezeRotation(true);
      body.setVelocity({speed, 0, 0});
      s.step(30);
      EXPECT_LT(ball->transform().position().x, 11.5f) << "stopped by the wall, not through it";
      EXPECT_EQ(s.log(ball).with("Wall"), 1);
    }
  }
}

// A fast body meets a thick wall in the step it gets there, however much of that step's move
// still lay ahead of it when the step began.
TEST(PhysicsReach, AFastBodyMeetsAWallInTheStepItGetsThere) {
  constexpr float kSpeed = 90.0f;  // 1.8 units per step
  const float perStep = kSpeed * PhysicsScene::kStep;
  for (float start : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f}) {
    SCOPED_TRACE(testing::Message() << "start " << start);
    PhysicsScene s;
    s.block("Wall", {12, 0, 0}, {1, 4, 1});
    SceneObject* ball = s.ball("Ball", {start, 0, 0});
    Rigidbody& body = s.body(ball);
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    body.setVelocity({kSpeed, 0, 0});
    for (int frame = 1; frame <= 10 && s.log(ball).contacts.empty(); ++frame) {
      float gap = 11.5f - (ball->transform().position().x + 0.5f);
      if (std::abs(gap - perStep) < 0.1f) break;  // too close to call
      s.step();
      EXPECT_EQ(s.log(ball).with("Wall"), gap < perStep ? 1 : 0) << "frame " << frame << ", gap " << gap;
    }
  }
}

// Leaving every body's reach and coming back is parting and meeting again.
TEST(PhysicsReach, APairThatPartsFarAwayBeginsAgain) {
  PhysicsScene s;
  SceneObject* avatar = s.crate("Avatar", {0, 0, 0}, {1, 1, 1}, true, true);
  SceneObject* pickup = s.block("Pickup", {0.5f, 0, 0}, {1, 1, 1}, true);
  s.step(3);
  ASSERT_EQ(s.log(avatar).with("Pickup"), 1);
  pickup->transform().setPosition({500, 0, 0});
  s.step(3);
  pickup->transform().setPosition({0.25f, 0, 0});
  s.step(3);
  EXPECT_EQ(s.log(avatar).with("Pickup"), 2);
  EXPECT_EQ(s.log(pickup).with("Avatar"), 2);

  // Moving the avatar away is the same as moving the pickup away.
  avatar->transform().setPosition({-500, 0, 0});
  s.step(3);
  avatar->transform().setPosition({0, 0, 0});
  s.step(3);
  EXPECT_EQ(s.log(avatar).with("Pickup"), 3);
}

// A free volume moved under a Rigidbody's object becomes one of its shapes, and a free body
// again when moved out.
TEST(PhysicsReach, AVolumeMovedUnderABodyBecomesItsShape) {
  PhysicsScene s;
  SceneObject* crate = s.crate("Crate", {0, 5, 0}, {1, 1, 1});
  s.body(crate).setUseGravity(false);
  SceneObject* part = s.block("Part", {30, 0, 0}, {1, 1, 1});
  s.step();
  ASSERT_EQ(s.world().bodyCount(), 2);
  EXPECT_EQ(part->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);

  part->transform().setParent(&crate->transform(), false);
  part->transform().setLocalPosition({0, -1, 0});
  s.step();
  EXPECT_EQ(s.world().bodyCount(), 1);
  EXPECT_EQ(part->getComponent<BoxCollider>()->attachedRigidbody(), &s.body(crate));

  // Its volume now lands with the crate: dropped onto a floor, the part touches first.
  s.block("Floor", {0, 0, 0}, {10, 1, 1});
  s.body(crate).setUseGravity(true);
  ASSERT_TRUE(s.stepUntil([&] { return !s.log(part).contacts.empty(); }, 200));
  EXPECT_EQ(s.log(part).contacts[0].other, "Floor");
  EXPECT_NEAR(crate->transform().position().y, 2.0f, 0.05f) << "resting on its lower shape";

  part->transform().setParent(nullptr, true);
  s.step();
  EXPECT_EQ(s.world().bodyCount(), 3);
  EXPECT_EQ(part->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

// The same scene and moves give the same result to the bit, with volumes coming into and
// going out of reach all along.
TEST(PhysicsReach, ARunIsRepeatable) {
  struct Outcome {
    std::vector<float> values;
    std::vector<std::string> contacts;
    bool operator==(const Outcome&) const = default;
  };
  auto run = [] {
    PhysicsScene s;
    SceneObject* holder = s.object("Holder", {0, 0, 0});
    std::vector<SceneObject*> blocks;
    for (int i = 0; i < 12; ++i) {
      SceneObject* b = s.block("Block" + std::to_string(i), {4.0f + 3 * i, -2.0f + 0.25f * (i % 3), 0}, {1, 1, 1},
                               false, &holder->transform());
      s.block("Gate" + std::to_string(i), {4.0f + 3 * i, 2, 0}, {0.5f, 2, 1}, true, &b->transform());
      blocks.push_back(b);
    }
    SceneObject* ball = s.ball("Ball", {0, 1, 0});
    s.body(ball).setDrag(0.5f);
    Outcome out;
    for (int frame = 0; frame < 240; ++frame) {
      for (SceneObject* b : blocks) b->transform().translate({-0.1f, 0, 0});
      if (frame % 20 == 0) s.body(ball).setVelocity({0, 4, 0});
      s.step();
      Vector3 p = ball->transform().position();
      out.values.insert(out.values.end(), {p.x, p.y, s.body(ball).velocity().x, s.body(ball).velocity().y});
    }
    for (const auto& c : s.log(ball).contacts) out.contacts.push_back(c.other);
    return out;
  };
  Outcome first = run();
  EXPECT_FALSE(first.contacts.empty()) << "the case needs contacts";
  EXPECT_TRUE(first == run());
}

}  // namespace
