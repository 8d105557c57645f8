#include "platform/physics/collider.h"

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"

namespace platform {

SceneObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }

Collider::~Collider() {
  if (world_) world_->remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::of(engine()).add(*this); }

void Collider::OnDisable() {
  if (world_) world_->remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject() ? PhysicsWorld::ownerOf(*this) : nullptr; }

void Collider::Configure(Fields& fields) {
  fields.read("isTrigger", trigger_);
  fields.read("center", center_);
  changed_ = true;
}

void BoxCollider::Configure(Fields& fields) {
  Collider::Configure(fields);
  fields.read("size", size_);
  if (size_.x < 0 || size_.y < 0 || size_.z < 0) fields.fail("size", "must not be negative");
}

void SphereCollider::Configure(Fields& fields) {
  Collider::Configure(fields);
  fields.read("radius", radius_);
  if (radius_ < 0) fields.fail("radius", "must not be negative");
}

}  // namespace platform
