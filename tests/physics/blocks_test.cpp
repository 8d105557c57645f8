// Volumes without a Rigidbody under one object holding a volume make one body: a block.
#include <gtest/gtest.h>

#include "physics_scene.h"

using namespace platform;
using velmora::test::PhysicsScene;

namespace {

// A corridor block as the templates build it: a trigger on the root, a solid wall part above
// and below the gap, and a pickup carried in the gap.
struct Block {
  SceneObject* root;
  SceneObject* top;
  SceneObject* bottom;
  SceneObject* pickup;
};

Block makeBlock(PhysicsScene& s, Vector3 at, Transform* stack = nullptr) {
  Block b;
  b.root = s.block("Gate", at, {1, 3.4f, 1}, true, stack);
  b.top = s.block("Top", at + Vector3(0, 5.7f, 0), {1, 8, 1}, false, &b.root->transform());
  b.bottom = s.block("Bottom", at + Vector3(0, -5.7f, 0), {1, 8, 1}, false, &b.root->transform());
  b.pickup = s.object("Pickup", at, &b.root->transform());
  b.pickup->addComponent<SphereCollider>()->setTrigger(true);
  return b;
}

TEST(PhysicsBlock, ItsVolumesAreOneBodyAndEachStillReportsItself) {
  PhysicsScene s;
  SceneObject* stack = s.object("Stack", {0, 0, 0});  // holds no volume: not part of a block
  Block near = makeBlock(s, {3, 0, 0}, &stack->transform());
  makeBlock(s, {60, 0, 0}, &stack->transform());
  SceneObject* avatar = s.ball("Avatar", {0, 0, 0}, 0.5f);
  s.body(avatar).setUseGravity(false);
  s.step();
  EXPECT_EQ(s.world().bodyCount(), 3) << "the avatar and one body per block";

  // Through the gap: the gate's trigger and the pickup's, each by its own object.
  s.body(avatar).setVelocity({10, 0, 0});
  ASSERT_TRUE(s.stepUntil([&] { return avatar->transform().position().x > 4.5f; }, 100));
  EXPECT_EQ(s.log(avatar).with("Gate"), 1);
  EXPECT_EQ(s.log(avatar).with("Pickup"), 1);
  EXPECT_EQ(s.log(near.root).with("Avatar"), 1);
  EXPECT_EQ(s.log(near.pickup).with("Avatar"), 1);
  EXPECT_EQ(s.log(avatar).collisions(), 0);

  // Up into the top part: a collision with it, not with the block's root.
  s.body(avatar).setVelocity({0, 10, 0});
  avatar->transform().setPosition({3, 0, 0});
  ASSERT_TRUE(s.stepUntil([&] { return s.log(avatar).collisions() > 0; }, 100));
  EXPECT_EQ(s.log(avatar).contacts.back().other, "Top");
  EXPECT_FALSE(s.log(avatar).contacts.back().otherHasRigidbody);
  EXPECT_EQ(s.log(near.top).collisions(), 1);
  EXPECT_EQ(s.log(near.root).collisions(), 0) << "the root's object hears only of its own volume";
}

// Moved by its root, the block carries every volume; a part moved, rescaled or taken out of
// it on its own follows its own transform.
TEST(PhysicsBlock, PartsFollowTheirOwnTransformsInsideTheBlock) {
  PhysicsScene s;
  Block b = makeBlock(s, {0, 0, 0});
  SceneObject* ball = s.ball("Ball", {0, 12, 0});
  s.step();
  ASSERT_TRUE(s.stepUntil([&] { return s.log(ball).collisions() > 0; }, 200));
  EXPECT_EQ(s.log(ball).contacts.back().other, "Top");
  s.step(60);
  EXPECT_NEAR(ball->transform().position().y, 10.2f, 0.03f) << "resting on the top part";

  // The block slides under the resting ball and the ball rides along: the same contact.
  for (int i = 0; i < 10; ++i) {
    b.root->transform().translate({0, 0.05f, 0});
    s.step();
  }
  s.step(30);
  EXPECT_NEAR(ball->transform().position().y, 10.7f, 0.03f);
  EXPECT_EQ(s.log(ball).collisions(), 1) << "carried by its block, the part kept touching";

  // The top part alone grows: rebuilt in place, it lifts the ball without a new contact.
  b.top->transform().setLocalScale({1, 1.25f, 1});
  s.step(60);
  EXPECT_NEAR(ball->transform().position().y, 11.7f, 0.03f);
  EXPECT_EQ(s.log(ball).collisions(), 1);

  // Taken out of the block, the top part is a block of its own; the rest stays one.
  b.top->transform().setParent(nullptr, true);
  s.step();
  EXPECT_EQ(s.world().bodyCount(), 3);
  b.root->transform().translate({0, -20, 0});
  s.step(30);
  EXPECT_NEAR(ball->transform().position().y, 11.7f, 0.03f) << "the part left behind still holds the ball";

  // With its gate switched off the block is still one body; without any volume it is gone.
  b.root->getComponent<BoxCollider>()->setEnabled(false);
  s.step();
  EXPECT_EQ(s.world().bodyCount(), 3);
  b.bottom->getComponent<BoxCollider>()->setEnabled(false);
  b.pickup->getComponent<SphereCollider>()->setEnabled(false);
  EXPECT_EQ(s.world().bodyCount(), 2) << "a block without volumes is gone at once";
}

}  // namespace
