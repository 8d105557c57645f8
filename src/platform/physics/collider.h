#pragma once
// Collision volumes of the PhysicsWorld, and what a contact tells the components.
//
// A collider belongs to the nearest enabled Rigidbody on its object or above it; without one it
// is a volume of a block: the colliders under the highest object holding one (enabled or not)
// make one body that their transforms move each fixed step (blocks, and the pickups they carry). It follows
// its object's world position, turn about z and world scale every fixed step. Only the x-y
// extent counts: a box is its x-y rectangle, a sphere its circle in the x-y plane.
//
// Template settings: "isTrigger", "center" and, for boxes, "size"; for spheres, "radius".

#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;
class b2Fixture;

namespace platform {

class PhysicsWorld;
class Rigidbody;
class SceneObject;
class Transform;

// What OnCollisionEnter is told about the other side. Transient: the pointers are valid during
// the callback only; keep a Ref to anything needed later.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the Rigidbody the other collider belongs to, or nullptr
  Vector3 point{0, 0, 0};          // world point of first touch (z of this side's object)
  Vector3 normal{0, 0, 0};         // unit, from the other collider towards this one
  // This side's velocity minus the other's at the point, just before they touched (units/s).
  Vector3 relativeVelocity{0, 0, 0};

  SceneObject* gameObject() const;  // the other collider's object
  Transform* transform() const;
};

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere };

  ~Collider() override;

  Shape shape() const { return shape_; }

  // A trigger never pushes; it reports OnTriggerEnter instead of OnCollisionEnter.
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger) {
    trigger_ = trigger;
    changed_ = true;
  }

  // Centre of the volume in the object's local space.
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& center) {
    center_ = center;
    changed_ = true;
  }

  // The Rigidbody this collider is a shape of, or nullptr.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void Configure(Fields& fields) override;

 protected:
  explicit Collider(Shape shape) : shape_(shape) {}
  // A setting of the volume changed: the world looks at it again in the next step.
  void settingsChanged() { changed_ = true; }

 private:
  friend class PhysicsWorld;

  Shape shape_;
  bool trigger_ = false;
  Vector3 center_{0, 0, 0};

  // Kept by the PhysicsWorld while registered.
  PhysicsWorld* world_ = nullptr;
  size_t slot_ = 0;
  Rigidbody* attached_ = nullptr;  // cleared by the world before that Rigidbody goes
  b2Body* ownBody_ = nullptr;      // its block's body, while it is a fixture there (no Rigidbody)
  b2Fixture* fixture_ = nullptr;
  float shapeKey_[5] = {0, 0, 0, 0, 0};  // centre x, y, angle, half extents (body frame)
  Vector2 motion_{0, 0};                 // own body: velocity estimated from the transform's moves
  bool changed_ = true;                  // a setting changed since the world last looked
};

// Local-space box of `size` around the centre. Default size (1, 1, 1).
class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  const Vector3& size() const { return size_; }
  void setSize(const Vector3& size) {
    size_ = size;
    settingsChanged();
  }
  void Configure(Fields& fields) override;

 private:
  Vector3 size_{1, 1, 1};
};

// Sphere of `radius` around the centre; the largest world scale axis scales it. Default 0.5.
class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius() const { return radius_; }
  void setRadius(float radius) {
    radius_ = radius;
    settingsChanged();
  }
  void Configure(Fields& fields) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace platform
