#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/scene_version.h"

namespace platform {

namespace {
uint64_t g_transformVersion = 0;
uint64_t g_hierarchyVersion = 0;

Matrix4 composeTRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  Matrix4 m = glm::mat4_cast(r);
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(t, 1.0f);
  return m;
}
Vector3 safeDivide(const Vector3& a, const Vector3& b) {
  auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::markDirty(bool linear) {
  version_ = ++g_transformVersion;
  if (linear) markLinear(version_);
  else markStale(static_cast<uint8_t>(kMatrix | kPosition));
}

void Transform::markLinear(uint64_t version) {
  stale_ = static_cast<uint8_t>(kMatrix | kPosition | kLinear);
  linearVersion_ = version;
  for (Transform* c : children_) c->markLinear(version);
}

void Transform::markStale(uint8_t bits) {
  stale_ |= bits;
  for (Transform* c : children_)
    if ((c->stale_ & bits) != bits) c->markStale(bits);
}

void Transform::changed(bool linear) {
  markDirty(linear);
  localVersion_ = version_;
}

uint64_t Transform::latestVersion() { return g_transformVersion; }
uint64_t Transform::hierarchyVersion() { return g_hierarchyVersion; }

void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  changed(false);
}
void Transform::setLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  changed(true);
}
void Transform::setLocalScale(const Vector3& s) {
  localScale_ = s;
  changed(true);
}

void Transform::refreshMatrix() const {
  Matrix4 local = composeTRS(localPosition_, localRotation_, localScale_);
  world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
  worldPosition_ = Vector3(world_[3]);
  stale_ &= ~(kMatrix | kPosition);
}

Vector3 Transform::refreshPosition() const {
  if (!(stale_ & kMatrix)) {
    worldPosition_ = Vector3(world_[3]);
  } else if (!parent_) {
    worldPosition_ = localPosition_;
  } else {
    // The translation column of parent x local, summed in the same order as the matrix
    // product, so both ways give the same bits.
    // Only x, y and z: each is summed alone, so the fourth row changes none of their bits.
    const Matrix4& m = parent_->localToWorldMatrix();
    const Vector3& p = localPosition_;
    worldPosition_ = Vector3(m[0]) * p.x + Vector3(m[1]) * p.y + Vector3(m[2]) * p.z + Vector3(m[3]);
  }
  stale_ &= ~kPosition;
  return worldPosition_;
}

void Transform::refreshLinear() const {
  if (parent_) {
    worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    worldScale_ = parent_->lossyScale() * localScale_;
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ &= ~kLinear;
}

void Transform::setPosition(const Vector3& p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quaternion& q) {
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::transformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
  // Undo translation, rotation and scale separately so a zero scale axis gives 0, not NaN.
  Vector3 rel = world - position();
  const Quaternion q = rotation();
  const Vector3 s = lossyScale();
  if (q == Quaternion(1, 0, 0, 0) && s == Vector3(1, 1, 1)) return rel;  // a plain holder: nothing to undo
  Vector3 unrotated = glm::inverse(q) * rel;
  return safeDivide(unrotated, s);
}

Vector3 Transform::transformDirection(const Vector3& local) const { return rotation() * local; }

void Transform::rotate(const Vector3& eulerDegrees) { setLocalRotation(localRotation_ * Euler(eulerDegrees)); }

void Transform::detachFromParent() {
  if (!parent_) return;
  const bool marked = owner_.inMarkedTree();  // where it was
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  SceneVersion::bump(marked);
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->isChildOf(this)) return;  // would make a cycle
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  bool wasRoot = parent_ == nullptr;
  detachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    if (newParent) {
      localPosition_ = newParent->inverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
      localScale_ = safeDivide(worldScale, newParent->lossyScale());
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  changed(true);
  ++g_hierarchyVersion;
  SceneVersion::bump(owner_);  // where it is now; detachFromParent counted where it was
  owner_.onParentChanged(wasRoot);
}

Transform* Transform::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_.engineRoots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void Transform::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : owner_.engineRoots();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
  SceneVersion::bump(owner_);
}

void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject()->name() == childName) return c;
  return nullptr;
}

}  // namespace platform
