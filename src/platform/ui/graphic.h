#pragma once
// Things drawn on a canvas: the Graphic base (colour, raycast target) and the Image.
// Everything is data; the renderer reads it (drawColor(), the fill, the corner factor).

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas;
class Fields;

class Graphic : public Component {
 public:
  const Color& color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }

  // Whether the pointer hits this graphic (and so stops at it). Default true.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool v) { raycastTarget_ = v; }

  // The multiplier a Selectable's colour tint puts on its target graphic (white: none).
  const Color& tint() const { return tint_; }
  void setTint(const Color& c) { tint_ = c; }

  // A soft halo of this colour around the letters or the picture (alpha 0, the default: none),
  // so that a label drawn straight over the world reads on any block or sky colour.
  const Color& outline() const { return outline_; }
  void setOutline(const Color& c) { outline_ = c; }

  RectTransform& rectTransform();          // added when missing
  Canvas* canvas() const;                  // nearest canvas on the object or above it
  // What the renderer draws: colour × tint, alpha also × the canvas groups above.
  Color drawColor() const;
  // Whether a screen point lies on this graphic's rectangle (masks and groups not checked).
  bool hitsRect(Vector2 screen) const;

  // Optional settings: color ("#RRGGBBAA" or [r, g, b, a]), raycastTarget, outline (a colour).
  void Configure(Fields& fields) override;
  void Awake() override;

 private:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  Color outline_ = Color::clear();
  bool raycastTarget_ = true;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins by method, as ints (fillOrigin):
//   Horizontal: 0 left, 1 right            Vertical: 0 bottom, 1 top
//   Radial90:   0 bottom left, 1 top left, 2 top right, 3 bottom right
//   Radial180:  0 bottom, 1 left, 2 top, 3 right
//   Radial360:  0 bottom, 1 right, 2 top, 3 left
class Image final : public Graphic {
 public:
  // Resource path of the picture (its look: sprite_looks.h); empty: a plain colour.
  const std::string& sprite() const { return sprite_; }
  void setSprite(std::string resourcePath) { sprite_ = std::move(resourcePath); }

  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool v) { fillClockwise_ = v; }
  // 0 .. 1, clamped.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  // Divides the drawn size of the nine-slice corners: at 2 the rounded corners are half their
  // authored size, lower values give larger corners. At least 0.01. Default 1.
  float cornerFactor() const { return cornerFactor_; }
  void setCornerFactor(float factor);

  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool v) { preserveAspect_ = v; }

  // For Filled images with a horizontal or vertical fill: the visible part of rect(), in
  // local space. The whole rectangle for other types, nothing at fill 0.
  Rect filledRect();

  // Optional settings: those of Graphic, and sprite, imageType ("Simple", "Sliced", "Tiled",
  // "Filled"), fillMethod ("Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"),
  // fillOrigin, fillClockwise, fillAmount, cornerFactor, preserveAspect.
  void Configure(Fields& fields) override;

 private:
  std::string sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  float cornerFactor_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace platform
