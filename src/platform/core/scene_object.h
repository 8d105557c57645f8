#pragma once
// A node of the scene: name, tag, active flag, a Transform and a list of components.
// Owned by the Engine; keep Ref<SceneObject> across frames, raw pointers only within one.

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class Engine;

// The component as a T, or nullptr. A final T can only be the component's own type, so one
// type comparison answers without dynamic_cast's walk of the class tree (lookups of canvas
// groups and colliders up the parents run every frame).
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
    return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

class SceneObject final : public Object {
 public:
  SceneObject(Engine& engine, std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag, and whether it and every parent are active (only then is it updated and drawn).
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  // Marks this object's tree for SceneVersion::marked() (for good: a stale mark only costs a
  // walk). Whether this object or one above it is marked.
  void markTree() { marksTree_ = true; }
  bool inMarkedTree() const;

  // Destroy() was called; the object still exists until the end of the frame.
  bool isDestroying() const { return destroying_; }
  // Keeps this object (moved to the root if needed) across scene loads.
  void dontDestroyOnLoad();
  bool survivesSceneLoad() const { return persistent_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = MakeComponent<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  Component* addComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    attach(std::move(component));
    return raw;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents(out);
    for (Transform* child : transform_.children())
      child->gameObject()->getComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }  // transient

 private:
  friend class Engine;
  friend class Transform;
  void attach(std::unique_ptr<Component> component);
  void onParentChanged(bool wasRoot);
  std::vector<Transform*>& engineRoots();
  void refreshActiveInHierarchy();

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool persistent_ = false;
  bool detached_ = false;  // out of the hierarchy, waiting for step 10
  bool marksTree_ = false;
  size_t engineIndex_ = 0;  // slot in Engine::objects_
};

// Defined here because it needs the complete SceneObject.
template <class T>
T* Component::getComponent() const {
  return owner_ ? owner_->getComponent<T>() : nullptr;
}

}  // namespace platform
