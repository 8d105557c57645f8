// The menu's pictograms, each built from the interface's own shapes (discs, rings, rounded
// bars) as children of one square node, so they scale and fade with the button they sit on.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/ui.h"
#include "ui/layouts/layout_kit.h"

namespace velmora::layout {

namespace {

// The rounded sprite's corner radius at corner factor 1 (sprite_pictures.cpp).
constexpr float kRoundedRadius = 40;
// Between a face and the darker parts behind it (ribbons, rings).
constexpr float kShade = 0.72f;

// One part of a pictogram, in fractions of its square: centre (x, y up), size, corner radius.
struct Part {
  const char* sprite;  // "" for a rectangle
  float x, y, w, h;
  float radius = 0;  // rounded rectangles only
  float angle = 0;   // degrees, anticlockwise
  bool shaded = false;
};

constexpr const char* kDisc = "Sprites/UI/Disc";
constexpr const char* kRing = "Sprites/UI/Ring";
constexpr const char* kBar = "Sprites/UI/RoundedButton";

std::vector<Part> PartsOf(Pictogram pictogram) {
  switch (pictogram) {
    case Pictogram::Profile:  // head and shoulders
      return {{kDisc, 0, 0.22f, 0.42f, 0.42f}, {kBar, 0, -0.28f, 0.78f, 0.36f, 0.17f}};
    case Pictogram::Shop:  // a bag with its handle
      return {{kRing, 0, 0.14f, 0.5f, 0.5f}, {kBar, 0, -0.16f, 0.8f, 0.6f, 0.09f}};
    case Pictogram::Challenges:  // a target
      return {{kRing, 0, 0, 0.98f, 0.98f}, {kRing, 0, 0, 0.6f, 0.6f}, {kDisc, 0, 0, 0.24f, 0.24f}};
    case Pictogram::Settings: {  // a cog: eight teeth round a thick ring
      std::vector<Part> parts;
      for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 45.0f;
        const float r = 0.38f, rad = a * 3.14159265f / 180.0f;
        parts.push_back({kBar, -std::sin(rad) * r, std::cos(rad) * r, 0.2f, 0.22f, 0.04f, a});
      }
      for (float d : {0.7f, 0.6f, 0.5f}) parts.push_back({kRing, 0, 0, d, d});
      return parts;
    }
    case Pictogram::Leaderboards:  // a podium, the winner's step in the middle
      return {{kBar, -0.32f, -0.17f, 0.28f, 0.52f, 0.05f},
              {kBar, 0, -0.02f, 0.28f, 0.82f, 0.05f},
              {kBar, 0.32f, -0.25f, 0.28f, 0.36f, 0.05f}};
    case Pictogram::Achievements:  // a medal on its ribbon
      return {{kBar, -0.15f, 0.24f, 0.22f, 0.52f, 0.03f, 24, true},
              {kBar, 0.15f, 0.24f, 0.22f, 0.52f, 0.03f, -24, true},
              {kDisc, 0, -0.18f, 0.6f, 0.6f},
              {kRing, 0, -0.18f, 0.4f, 0.4f, 0, 0, true}};
  }
  return {};
}

}  // namespace

SceneObject* Kit::icon(SceneObject* parent, std::string name, const Place& place, Pictogram pictogram, Color color) {
  SceneObject* root = node(parent, std::move(name), place);
  const float side = std::min(place.size.x, place.size.y);
  const Color shade{color.r * kShade, color.g * kShade, color.b * kShade, color.a};
  int index = 0;
  for (const Part& part : PartsOf(pictogram)) {
    const Vector2 size{part.w * side, part.h * side};
    platform::Image* img = image(root, "Part" + std::to_string(index++), Centre({part.x * side, part.y * side}, size),
                                 part.shaded ? shade : color, part.sprite);
    img->setRaycastTarget(false);
    if (std::string_view(part.sprite) == kBar)
      img->setCornerFactor(kRoundedRadius / std::max(0.5f, part.radius * side));
    if (part.angle != 0) img->gameObject()->transform().setLocalEulerAngles({0, 0, part.angle});
  }
  return root;
}

}  // namespace velmora::layout
