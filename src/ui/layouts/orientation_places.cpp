/*
 * Registering an element appends its portrait and landscape values to an OrientationPlaces
 * component on its layer, which is created the first time it is needed. Later, apply goes through
 * that list and writes back one set or the other. Portrait values are read from the element at
 * registration, so it must already have its portrait place, text size and scale by then.
 */
#include "ui/layouts/orientation_places.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace velmora::layout {

Place PlaceOf(SceneObject& object) {
  const auto& rect = platform::RectTransform::of(object);
  return {rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.anchoredPosition(), rect.sizeDelta()};
}

// For text that shrinks to fit, the size is the upper bound and least the lower one; for fixed
// text least is 0. An object without text gives size 0, which SetFace ignores.
Face FaceOf(SceneObject& object) {
  const auto* text = object.getComponent<platform::Text>();
  if (!text) return {};
  return {text->bestFit() ? text->bestFitMaxSize() : text->fontSize(), text->bestFit() ? text->bestFitMinSize() : 0};
}

void SetFace(SceneObject& object, Face face) {
  auto* text = object.getComponent<platform::Text>();
  if (!text || face.size <= 0) return;
  text->setFontSize(face.size);
  // {52, 44} lets the text shrink from 52 to 44, while {52, 0} sets both bounds to 52.
  if (text->bestFit()) text->setBestFitSizes(face.least > 0 ? face.least : face.size, face.size);
}

namespace {

OrientationPlaces* PlacesOf(SceneObject* object) {
  SceneObject* layer = LayerOf(object);
  if (!layer) return nullptr;
  if (auto* places = layer->getComponent<OrientationPlaces>()) return places;
  return layer->addComponent<OrientationPlaces>();
}

}  // namespace

void OrientationPlaces::add(SceneObject& object, std::optional<Place> landscape, Face landscapeFace,
                            float landscapeScale) {
  const platform::Vector3 scale = object.transform().localScale();
  // Without a landscape place the portrait one fills the field and `moves` stays false, so apply
  // leaves the position alone.
  Spot spot{platform::Ref<SceneObject>(&object), PlaceOf(object), landscape.value_or(PlaceOf(object)),
            landscape.has_value(), FaceOf(object), landscapeFace, scale, scale * landscapeScale};
  spots_.push_back(spot);
}

// Call this while the canvas still has its portrait minimum, because that value is what returns in
// portrait.
void OrientationPlaces::keepInLandscape(Vector2 units) {
  if (auto* canvas = gameObject()->getComponent<platform::Canvas>()) portraitKeep_ = canvas->minimumLayoutSize();
  landscapeKeep_ = units;
}

void OrientationPlaces::apply(bool landscape) {
  for (const Spot& spot : spots_) {
    SceneObject* object = spot.object.get();
    if (!object) continue;
    if (spot.moves) Kit::relocate(object, landscape ? spot.landscape : spot.portrait);
    // A landscape size of 0 means the text was not registered, so it is left alone in both
    // orientations.
    if (spot.landscapeFace.size > 0) SetFace(*object, landscape ? spot.landscapeFace : spot.portraitFace);
    const platform::Vector3& scale = landscape ? spot.landscapeScale : spot.portraitScale;
    if (object->transform().localScale() != scale) object->transform().setLocalScale(scale);
  }
  // Both values are needed, so a layer that never set its landscape units keeps its canvas
  // minimum.
  if (portraitKeep_ && landscapeKeep_)
    if (auto* canvas = gameObject()->getComponent<platform::Canvas>())
      canvas->setMinimumLayoutSize(landscape ? *landscapeKeep_ : *portraitKeep_);
}

void OrientationPlaces::ApplyTo(SceneObject* layer, bool landscape) {
  if (auto* places = layer ? layer->getComponent<OrientationPlaces>() : nullptr) places->apply(landscape);
}

void InLandscape(SceneObject* object, const Place& place, Face face) {
  if (OrientationPlaces* places = PlacesOf(object)) places->add(*object, place, face);
}
void InLandscape(platform::Component* part, const Place& place, Face face) {
  if (part) InLandscape(part->gameObject(), place, face);
}
void InLandscapeScaled(SceneObject* object, const Place& place, float scale) {
  if (OrientationPlaces* places = PlacesOf(object)) places->add(*object, place, {}, scale);
}
void TextInLandscape(SceneObject* object, Face face) {
  if (OrientationPlaces* places = PlacesOf(object)) places->add(*object, std::nullopt, face);
}
void TextInLandscape(platform::Component* part, Face face) {
  if (part) TextInLandscape(part->gameObject(), face);
}
void KeepInLandscape(SceneObject* layer, Vector2 units) {
  if (auto* places = layer ? PlacesOf(layer) : nullptr) places->keepInLandscape(units);
}

void LeastLabel(platform::Button& button, int least) {
  if (button.transform().childCount() == 0) return;
  // The cap keeps the bounds in order: least 60 on a label with maximum 52 gives 52 to 52.
  if (auto* label = button.transform().child(0)->gameObject()->getComponent<platform::Text>())
    if (label->bestFit()) label->setBestFitSizes(std::min(least, label->bestFitMaxSize()), label->bestFitMaxSize());
}

void LabelInLandscape(platform::Button* button, Face face) {
  if (button && button->transform().childCount() > 0) TextInLandscape(button->transform().child(0)->gameObject(), face);
}

}  // namespace velmora::layout
