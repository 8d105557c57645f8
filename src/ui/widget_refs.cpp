/*
 * Resolves a reference or path at the moment of use and acts only if something is there, so no
 * pointer is kept between calls.
 */
#include "ui/widget_refs.h"

#include "platform/core/transform.h"
#include "platform/ui/ui_helpers.h"

namespace velmora {

void SetText(const platform::Ref<platform::Text>& label, std::string text) {
  if (platform::Text* t = label.get()) t->setText(std::move(text));
}

void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
  if (platform::SceneObject* o = object.get()) o->setActive(active);
}

// Reads the object's own flag, so it can be true under a hidden parent.
bool ActiveSelf(const platform::Ref<platform::SceneObject>& object) {
  platform::SceneObject* o = object.get();
  return o && o->activeSelf();
}

void SetInteractable(const platform::Ref<platform::Button>& button, bool interactable) {
  if (platform::Button* b = button.get()) b->setInteractable(interactable);
}

// A failed search gives nullptr, which ComponentAt passes on without asking for a component.
platform::SceneObject* ObjectAt(platform::SceneObject& from, std::string_view path) {
  platform::Transform* t = platform::FindByPath(from.transform(), path);
  return t ? t->gameObject() : nullptr;
}

}  // namespace velmora
