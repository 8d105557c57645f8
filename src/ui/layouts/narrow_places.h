#pragma once
// Where a layer's elements stand when an upright window holds fewer layout units across than
// its panel is made for (a large interface): rows that stack, buttons in a column, a narrower
// panel that scrolls up and down only. The builders name the narrow place of each element that
// moves; the layer keeps them and switches while the window or the interface scale changes.
//
//   NarrowFrom(layer, 1004.695f, {700, 1980});
//   InNarrow(menu, Centre({0, 0}, {620, 1900}));

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/orientation_places.h"

namespace velmora::layout {

// The width of a narrow panel and what its layer keeps across: the units an upright 9:16
// window holds at the largest interface scale are 720.
inline constexpr float kNarrowPanel = 620;
inline constexpr float kNarrowLayer = 700;

class NarrowPlaces : public platform::Component {
 public:
  // `wide`: a place for a wide window narrower than the layer's wide layout is made for.
  void add(SceneObject& object, const Place& place, Face face = {}, float scale = 1, bool wide = false);
  // Narrow below `across` units across; `keep`: the units the layer keeps on screen then.
  void setNeed(float across, Vector2 keep, bool wide = false);
  // The places in force on the layer now (what they were before, once back): none narrow,
  // the upright ones or the wide ones.
  enum class Mode { None, Upright, Wide };
  void apply(Mode mode);
  bool narrow() const { return mode_ != Mode::None; }
  // Narrow where the layer holds fewer units across than its need in the orientation.
  static void Update(SceneObject* layer, bool landscape);

 private:
  struct Spot {
    platform::Ref<SceneObject> object;
    Place narrow, before;
    Face narrowFace, beforeFace;
    float scale = 1;
    platform::Vector3 beforeScale{1, 1, 1};
    bool wide = false;
  };
  struct Need {
    float across = 0;
    Vector2 keep{0, 0};
  };
  void set(Mode mode, bool on);
  std::vector<Spot> spots_;
  Need upright_, wide_;
  Vector2 keepBefore_{0, 0};
  Mode mode_ = Mode::None;
};

// Registers the narrow place (and text size, where given) of an element with its layer.
void InNarrow(SceneObject* object, const Place& place, Face face = {});
void InNarrow(platform::Component* part, const Place& place, Face face = {});
// A drawing that keeps its own proportions: placed, and drawn `scale` times its size.
void InNarrowScaled(SceneObject* object, const Place& place, float scale);
void NarrowFrom(SceneObject* layer, float across, Vector2 keep);
// The same for a wide window (the places given with InNarrowWide).
void InNarrowWide(SceneObject* object, const Place& place, Face face = {});
void InNarrowWide(platform::Component* part, const Place& place, Face face = {});
void NarrowWideFrom(SceneObject* layer, float across, Vector2 keep);

}  // namespace velmora::layout
