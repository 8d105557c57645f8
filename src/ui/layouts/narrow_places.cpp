/*
 * Switches a layer's registered elements between their usual and narrow places. The InNarrow and
 * NarrowFrom helpers fill one NarrowPlaces component per layer, created on first use. Update then
 * measures the layer's width in layout units and picks a mode, and apply moves the elements,
 * remembering where they stood so that leaving the mode puts them back.
 */
#include "ui/layouts/narrow_places.h"

#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace velmora::layout {

namespace {

NarrowPlaces* PlacesOf(SceneObject* object) {
  SceneObject* layer = LayerOf(object);
  if (!layer) return nullptr;
  if (auto* places = layer->getComponent<NarrowPlaces>()) return places;
  return layer->addComponent<NarrowPlaces>();
}

}  // namespace

void NarrowPlaces::add(SceneObject& object, const Place& place, Face face, float scale, bool wide) {
  spots_.push_back({platform::Ref<SceneObject>(&object), place, place, face, {}, scale, {1, 1, 1}, wide});
}

void NarrowPlaces::setNeed(float across, Vector2 keep, bool wide) { (wide ? wide_ : upright_) = {across, keep}; }

void NarrowPlaces::apply(Mode mode) {
  if (mode == mode_) return;
  // The old mode is undone first. Going straight from Upright to Wide would otherwise record the
  // upright places as the ones to return to, and overwrite keepBefore_, which both modes share.
  if (mode_ != Mode::None) set(mode_, false);
  mode_ = mode;
  if (mode != Mode::None) set(mode, true);
}

void NarrowPlaces::set(Mode mode, bool on) {
  const bool wide = mode == Mode::Wide;
  // What stood before is taken as the layer narrows, so a turn or a wide layout made since is
  // what comes back.
  for (Spot& spot : spots_) {
    SceneObject* object = spot.object.get();
    if (!object || spot.wide != wide) continue;
    if (on) {
      spot.before = PlaceOf(*object);
      spot.beforeFace = FaceOf(*object);
      spot.beforeScale = object->transform().localScale();
    }
    // The factor multiplies the scale found on entry, x and y only, so an element already at 0.5
    // with a factor of 0.8 is drawn at 0.4.
    if (spot.scale != 1)
      object->transform().setLocalScale(on ? spot.beforeScale * platform::Vector3{spot.scale, spot.scale, 1}
                                           : spot.beforeScale);
    Kit::relocate(object, on ? spot.narrow : spot.before);
    if (spot.narrowFace.size > 0) SetFace(*object, on ? spot.narrowFace : spot.beforeFace);
  }
  const Need& need = wide ? wide_ : upright_;
  // A keep of zero width leaves the canvas's minimum layout size alone, both entering and leaving.
  if (auto* canvas = gameObject()->getComponent<platform::Canvas>(); canvas && need.keep.x > 0) {
    if (on) keepBefore_ = canvas->minimumLayoutSize();
    canvas->setMinimumLayoutSize(on ? need.keep : keepBefore_);
  }
}

void NarrowPlaces::Update(SceneObject* layer, bool landscape) {
  auto* places = layer ? layer->getComponent<NarrowPlaces>() : nullptr;
  if (!places) return;
  const Need& need = landscape ? places->wide_ : places->upright_;
  bool narrow = false;
  if (auto* canvas = layer->getComponent<platform::Canvas>(); canvas && need.across > 0) {
    const platform::UISystem& ui = platform::UISystem::of(layer->engine());
    const float s = platform::Canvas::scaleFor(ui.screenSize(), canvas->referenceResolution(), canvas->screenMatchMode(),
                                               canvas->matchWidthOrHeight()) *
                    ui.interfaceScale();
    // Pixels across divided by pixels per unit: 1080 pixels at s = 1.5 hold 720 units, narrow for
    // a need of 1000. The half unit absorbs rounding, so 999.6 units still count as 1000. A need
    // of 0 never gets here and stays in Mode::None.
    narrow = s > 0 && ui.screenSize().x / s + 0.5f < need.across;
  }
  places->apply(!narrow ? Mode::None : landscape ? Mode::Wide : Mode::Upright);
}

void InNarrow(SceneObject* object, const Place& place, Face face) {
  if (NarrowPlaces* places = object ? PlacesOf(object) : nullptr) places->add(*object, place, face);
}
void InNarrow(platform::Component* part, const Place& place, Face face) {
  if (part) InNarrow(part->gameObject(), place, face);
}
void InNarrowScaled(SceneObject* object, const Place& place, float scale) {
  if (NarrowPlaces* places = object ? PlacesOf(object) : nullptr) places->add(*object, place, {}, scale);
}
void NarrowFrom(SceneObject* layer, float across, Vector2 keep) {
  if (NarrowPlaces* places = layer ? PlacesOf(layer) : nullptr) places->setNeed(across, keep);
}
void InNarrowWide(SceneObject* object, const Place& place, Face face) {
  if (NarrowPlaces* places = object ? PlacesOf(object) : nullptr) places->add(*object, place, face, 1, true);
}
void InNarrowWide(platform::Component* part, const Place& place, Face face) {
  if (part) InNarrowWide(part->gameObject(), place, face);
}
void NarrowWideFrom(SceneObject* layer, float across, Vector2 keep) {
  if (NarrowPlaces* places = layer ? PlacesOf(layer) : nullptr) places->setNeed(across, keep, true);
}

}  // namespace velmora::layout
