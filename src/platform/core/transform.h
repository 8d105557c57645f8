#pragma once
// Position, rotation and scale of a SceneObject, and its place in the hierarchy.
// World values are derived from the parents' and cached until something above changes.

#include <algorithm>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace platform {

class SceneObject;

class Transform final : public Object {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject* gameObject() const { return &owner_; }

  // Local values (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void setLocalPosition(const Vector3& p);
  void setLocalRotation(const Quaternion& q);
  void setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(Euler(degrees)); }
  void setLocalScale(const Vector3& s);

  // World values.
  Vector3 position() const { return stale_ & kPosition ? refreshPosition() : worldPosition_; }
  Quaternion rotation() const {
    if (stale_ & kLinear) refreshLinear();
    return worldRotation_;
  }
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  // World scale, exact for unrotated chains.
  Vector3 lossyScale() const {
    if (stale_ & kLinear) refreshLinear();
    return worldScale_;
  }
  void setPosition(const Vector3& p);
  void setRotation(const Quaternion& q);
  void setEulerAngles(const Vector3& degrees) { setRotation(Euler(degrees)); }
  const Matrix4& localToWorldMatrix() const {
    if (stale_ & kMatrix) refreshMatrix();
    return world_;
  }

  Vector3 transformPoint(const Vector3& local) const;
  Vector3 inverseTransformPoint(const Vector3& world) const;
  Vector3 transformDirection(const Vector3& local) const;
  Vector3 forward() const { return transformDirection({0, 0, 1}); }
  Vector3 up() const { return transformDirection({0, 1, 0}); }
  Vector3 right() const { return transformDirection({1, 0, 0}); }
  void translate(const Vector3& delta) { setPosition(position() + delta); }  // world space
  void rotate(const Vector3& eulerDegrees);  // about the local axes

  // Hierarchy. Children are kept in sibling order.
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world position, rotation and scale across the move.
  void setParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* child(int index) const;  // nullptr when out of range
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsFirstSibling() { setSiblingIndex(0); }
  void setAsLastSibling();
  bool isChildOf(const Transform* other) const;  // true for itself too
  Transform* root();
  Transform* find(std::string_view childName) const;  // direct children only
  const std::vector<Transform*>& children() const { return children_; }  // transient

  // Change counters, cheap change detection. Every change takes a new number from one clock
  // shared by all transforms, so a number taken from latestVersion() is older than any
  // change made after it.
  //   version: every change of this transform or a parent;
  //   localVersion: changes of its own local values or of its parent (not of a parent's values);
  //   linearVersion: changes that may turn, scale or skew it in the world: its own rotation,
  //   scale or parent, or those of a parent. Position changes (own or a parent's) only move it.
  // A move numbers only the transform moved; those below read it through their parents, so
  // moving a block does not walk its parts. Turns and rescales, rarer, number each below.
  uint64_t version() const {
    uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
  }
  // Whether it or a parent changed after `since` (version() > since), looking no further up
  // than the first change found.
  bool changedAfter(uint64_t since) const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->version_ > since) return true;
    return false;
  }
  uint64_t localVersion() const { return localVersion_; }
  uint64_t linearVersion() const { return linearVersion_; }
  static uint64_t latestVersion();
  // Counts every change of any transform's parent: the shape of the whole hierarchy.
  static uint64_t hierarchyVersion();

 private:
  friend class SceneObject;
  friend class Engine;
  void changed(bool linear);
  void markDirty(bool linear);
  void markStale(uint8_t bits);
  void markLinear(uint64_t version);
  void refreshMatrix() const;
  Vector3 refreshPosition() const;
  void refreshLinear() const;
  void detachFromParent();

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  // World values, each brought up to date when asked for. A move leaves rotation and scale
  // valid, and the position of an object under a clean parent needs no matrix of its own.
  enum Stale : uint8_t { kMatrix = 1, kPosition = 2, kLinear = 4 };
  mutable Matrix4 world_{1.0f};
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
  // A stale value is stale below too (a child refreshes its parent first), so marking stops
  // where it finds the marks already made.
  mutable uint8_t stale_ = kMatrix | kPosition | kLinear;
  uint64_t version_ = 0;  // its own changes; version() adds its parents'
  uint64_t localVersion_ = 0;
  uint64_t linearVersion_ = 0;
};

}  // namespace platform
