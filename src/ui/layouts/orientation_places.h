#pragma once
// Where a layer's elements stand in each orientation. The builders lay a screen out for
// portrait, then name the landscape place (and text size) of each element that moves; the
// layer keeps both and UIManager applies the one of the orientation in force.
//
//   kit.button(panel, "Yes", Bottom(72, {300, 130}, -180), "Yes", "QuitGame", Look::Plain);
//   InLandscape(yes, Bottom(72, {400, 140}, -260), {52, 44});

#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/layouts/layout_kit.h"

namespace velmora::layout {

// A text's size in layout units and, for a label that shrinks to fit, the least it may shrink
// to (0: the size itself).
struct Face {
  int size = 0;
  int least = 0;
};

// An element's place and text size as they stand, and a text size put back.
Place PlaceOf(SceneObject& object);
Face FaceOf(SceneObject& object);
void SetFace(SceneObject& object, Face face);

class OrientationPlaces : public platform::Component {
 public:
  // Takes the element's place and text size now as its portrait ones.
  void add(SceneObject& object, std::optional<Place> landscape, Face landscapeFace, float landscapeScale = 1);
  // The units the layer keeps on screen in landscape (its portrait ones are those set now).
  void keepInLandscape(Vector2 units);
  void apply(bool landscape);
  // On the layer's component; nothing on a layer without one.
  static void ApplyTo(SceneObject* layer, bool landscape);

 private:
  struct Spot {
    platform::Ref<SceneObject> object;
    Place portrait, landscape;
    bool moves = false;
    Face portraitFace, landscapeFace;
    platform::Vector3 portraitScale, landscapeScale;
  };
  std::vector<Spot> spots_;
  std::optional<Vector2> portraitKeep_, landscapeKeep_;
};

// Registers the landscape place (and text size, where given) of an element with its layer.
void InLandscape(SceneObject* object, const Place& place, Face face = {});
void InLandscape(platform::Component* part, const Place& place, Face face = {});
// A drawing that keeps its own proportions: placed, and drawn `scale` times its size.
void InLandscapeScaled(SceneObject* object, const Place& place, float scale);
// Only the text size changes.
void TextInLandscape(SceneObject* object, Face face);
void TextInLandscape(platform::Component* part, Face face);
// The units the object's layer keeps on screen in landscape.
void KeepInLandscape(SceneObject* layer, Vector2 units);
// A button's label (its child 0, shrinking to fit) shrinks no further than `least` units.
void LeastLabel(platform::Button& button, int least);
// The label of a button: its landscape size, shrinking no further than `least`.
void LabelInLandscape(platform::Button* button, Face face);

}  // namespace velmora::layout
