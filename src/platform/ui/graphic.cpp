#include "platform/ui/graphic.h"

#include <algorithm>

#include "platform/core/fields.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace platform {

// --- Graphic ------------------------------------------------------------------------------

void Graphic::Configure(Fields& f) {
  f.read("color", color_);
  f.read("raycastTarget", raycastTarget_);
  f.read("outline", outline_);
}

void Graphic::Awake() { RectTransform::of(*gameObject()); }

RectTransform& Graphic::rectTransform() { return RectTransform::of(*gameObject()); }

Canvas* Graphic::canvas() const { return gameObject()->getComponentInParent<Canvas>(); }

Color Graphic::drawColor() const {
  Color c{color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
  c.a *= CanvasGroup::alphaAt(*gameObject());
  return c;
}

bool Graphic::hitsRect(Vector2 screen) const {
  auto* rt = getComponent<RectTransform>();
  return rt && rt->containsWorldPoint(screen);
}

// --- Image --------------------------------------------------------------------------------

void Image::setCornerFactor(float factor) { cornerFactor_ = std::max(0.01f, factor); }

void Image::Configure(Fields& f) {
  Graphic::Configure(f);
  f.read("sprite", sprite_);
  f.readEnum("imageType", type_,
             {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled},
              {"Filled", ImageType::Filled}});
  f.readEnum("fillMethod", fillMethod_,
             {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
              {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
              {"Radial360", FillMethod::Radial360}});
  f.read("fillOrigin", fillOrigin_);
  f.read("fillClockwise", fillClockwise_);
  f.read("fillAmount", fillAmount_);
  fillAmount_ = Clamp01(fillAmount_);
  f.read("cornerFactor", cornerFactor_);
  cornerFactor_ = std::max(0.01f, cornerFactor_);
  f.read("preserveAspect", preserveAspect_);
}

Rect Image::filledRect() {
  Rect r = rectTransform().rect();
  if (type_ != ImageType::Filled) return r;
  if (fillMethod_ == FillMethod::Horizontal) {
    float w = r.width * fillAmount_;
    return {fillOrigin_ == 1 ? r.x + r.width - w : r.x, r.y, w, r.height};
  }
  if (fillMethod_ == FillMethod::Vertical) {
    float h = r.height * fillAmount_;
    return {r.x, fillOrigin_ == 1 ? r.y + r.height - h : r.y, r.width, h};
  }
  return fillAmount_ > 0 ? r : Rect{r.x, r.y, 0, 0};
}

}  // namespace platform
