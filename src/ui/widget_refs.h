#pragma once
// Writes and lookups through the interface's references. Every reference UIManager holds may
// read as absent; these skip a missing widget instead of each caller testing it.
//
//   SetText(scoreTextUI, "0.0");
//   SetActive(helpPanelNextButton, true);
//   platform::Text* label = ComponentAt<platform::Text>(popup, "Label");
//
// Paths are child names separated by '/' (platform::FindByPath); the layout builders name
// every object a lookup reaches.

#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace velmora {

void SetText(const platform::Ref<platform::Text>& label, std::string text);
void SetActive(const platform::Ref<platform::SceneObject>& object, bool active);
// The object's own active flag; false when it is absent.
bool ActiveSelf(const platform::Ref<platform::SceneObject>& object);
void SetInteractable(const platform::Ref<platform::Button>& button, bool interactable);

// The descendant of `from` at `path`, or nullptr (an empty path names `from`).
platform::SceneObject* ObjectAt(platform::SceneObject& from, std::string_view path);

template <class T>
T* ComponentAt(platform::SceneObject& from, std::string_view path) {
  platform::SceneObject* object = ObjectAt(from, path);
  return object ? object->getComponent<T>() : nullptr;
}

}  // namespace velmora
