#pragma once
// The rigid-body simulation behind Rigidbody, BoxCollider and SphereCollider: Box2D in the
// x-y plane. The corridor is planar; z is depth for the picture only, kept but never simulated.
//
// Each fixed step (after FixedUpdate):
//   1. bodies and colliders catch up with their transforms: a Rigidbody whose transform was
//      moved by code is teleported there (its velocity kept); a collider follows its object's
//      world position, turn about z and world scale, and its shape is rebuilt when they change;
//      colliders with no Rigidbody above them are the volumes of blocks: those under the
//      highest object holding one are fixtures of one kinematic body that follows that
//      object, moved by their transforms (a volume is in Box2D only while it is within a
//      step's reach of some Rigidbody's volumes, so a corridor of blocks far from the avatar
//      costs Box2D nothing, and a block near it is one island);
//   2. Box2D steps;
//   3. simulated bodies write their position (z kept) and, unless frozen, their turn back to
//      their transforms;
//   4. collider pairs that started touching are queued.
// Then the queue is delivered (OnCollisionEnter / OnTriggerEnter) outside Box2D, so a callback
// may destroy objects, disable colliders or switch bodies to kinematic.
//
// Contact rules:
//   - two solid colliders collide (and report OnCollisionEnter) when at least one of them
//     belongs to a simulated (non-kinematic) Rigidbody;
//   - a trigger (isTrigger) never pushes; it reports OnTriggerEnter when it overlaps another
//     collider and at least one of the two belongs to a Rigidbody, kinematic or not;
//   - a pair reports once when it starts touching; it reports again only after it has been
//     apart (or one side was disabled) for at least one step.

#include <memory>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"

namespace platform {

class Engine;
class Rigidbody;
class Collider;

class PhysicsWorld final : public EngineSystem {
 public:
  // The world of this engine, created on first use.
  static PhysicsWorld& of(Engine& engine);

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // World units per second squared; z is ignored. Default (0, -9.81, 0).
  Vector3 gravity() const;
  void setGravity(const Vector3& gravity);

  // Bodies in the world: one per Rigidbody, one per block of colliders without a Rigidbody
  // above them (counted from the step after its first volume is enabled; Box2D holds such a
  // body only while one of its volumes is within reach of a Rigidbody).
  int bodyCount() const;

  void physicsStep(Engine& engine, float dt) override;
  void deliverContacts(Engine& engine) override;

 private:
  friend class Rigidbody;
  friend class Collider;
  struct Impl;

  void add(Rigidbody& body);
  void remove(Rigidbody& body);
  void add(Collider& collider);
  void remove(Collider& collider);
  // The nearest registered Rigidbody on the collider's object or above it.
  static Rigidbody* ownerOf(const Collider& collider);

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
