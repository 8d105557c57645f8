#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_version.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::inMarkedTree() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (t->gameObject()->marksTree_) return true;
  return false;
}

void SceneVersion::bump(const SceneObject& changed) { bump(changed.inMarkedTree()); }

void SceneObject::attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  components_.push_back(std::move(component));
  SceneVersion::bump(*this);
  engine_.componentAttached(*components_.back());
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActiveInHierarchy();
}

void SceneObject::refreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  bool now = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  SceneVersion::bump(*this);
  // Index loops: a callback may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (now) engine_.activate(*components_[i]);
    else engine_.deactivate(*components_[i]);
  }
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->gameObject()->refreshActiveInHierarchy();
}

std::vector<Transform*>& SceneObject::engineRoots() { return engine_.roots_; }

void SceneObject::onParentChanged(bool wasRoot) {
  auto& roots = engine_.roots_;
  bool isRoot = transform_.parent() == nullptr;
  if (wasRoot && !isRoot) roots.erase(std::find(roots.begin(), roots.end(), &transform_));
  if (!wasRoot && isRoot) roots.push_back(&transform_);
  refreshActiveInHierarchy();
}

void SceneObject::dontDestroyOnLoad() {
  if (transform_.parent()) transform_.setParent(nullptr, true);
  persistent_ = true;
}

}  // namespace platform
