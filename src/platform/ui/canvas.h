#pragma once
// Screen layers and the components that act on a whole branch of one.
//
// Canvas: a screen layer. A root canvas (no Canvas above it) covers the screen: its
// rectangle is the screen size divided by the scale, its object sits at the screen centre with
// that scale, so the world space of everything below it is screen pixels. The scale comes
// from the reference (design) resolution:
//   ScaleWithScreenSize + MatchWidthOrHeight: 2^lerp(log2(sw / rw), log2(sh / rh), match)
//     (match 0: fit the width, 1: fit the height, between: a blend in log space);
//   ScaleWithScreenSize + Expand / Shrink: the smaller / larger of the two ratios;
//   ConstantPixelSize: scaleFactor.
// Either way times the UI system's interface scale (the player's setting). Above 1 that
// factor stops where the layer would have fewer layout units than its minimum layout size in
// either direction (the content it must keep on screen), never below the designed scale —
// unless the layer scrolls: then it takes the whole factor, is laid out at least as large as
// its minimum layout size, and the part that does not fit the screen is reached by dragging
// the layer or turning the wheel over it (it opens at its top, centred across).
// Below 1 it stops at the layer's least scale (where its smallest text and target reach the
// sizes still readable), never above the designed scale.
// Root canvases draw and take input in sortingOrder (higher on top; equal orders in the order
// they were first enabled, which for a scene built top-down is the scene's order); inside a
// canvas, later siblings are on top of earlier ones. A canvas below another one is part of its
// parent's layer.
//
// CanvasGroup: alpha, interactable and raycast blocking for a whole branch.
// RectMask2D: clips the drawing and the pointer hits of its descendants to its rectangle.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace platform {

class Fields;
class SceneObject;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Component {
 public:
  // Pixels per layout unit for a screen and a reference resolution (sizes in pixels / units).
  static float scaleFor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match);

  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  CanvasScaleMode scaleMode() const { return scaleMode_; }
  void setScaleMode(CanvasScaleMode mode);
  ScreenMatchMode screenMatchMode() const { return matchMode_; }
  void setScreenMatchMode(ScreenMatchMode mode);
  Vector2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vector2 resolution);  // width × height in layout units
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float match);  // clamped to [0, 1]
  float scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(float factor);  // ConstantPixelSize only
  // Layout units the layer keeps on screen when the interface scale is above 1; 0 × 0 (the
  // default): no limit.
  Vector2 minimumLayoutSize() const { return minimumSize_; }
  void setMinimumLayoutSize(Vector2 units);
  // Pixels per layout unit an interface scale under 1 takes the layer down to at the least (the
  // designed scale where that is smaller); 0 (the default): no limit.
  float leastScale() const { return leastScale_; }
  void setLeastScale(float pixelsPerUnit);
  // Whether a larger interface scrolls the layer instead of stopping at its minimum layout size
  // (root canvases; default false).
  bool scrollsWhenLarger() const { return scrolls_; }
  void setScrollsWhenLarger(bool scrolls);
  // Pixels of the layer beyond the screen on each axis (0 × 0: it fits), and where it stands
  // within them: (0, 0) centred, ±range / 2 at an edge (+y: scrolled down to its bottom).
  Vector2 scrollRange() const { return range_; }
  Vector2 scrollOffset() const { return offset_; }
  // Moves the layer by screen pixels (a drag's movement; +y moves it up), kept within its range.
  void scrollBy(Vector2 pixels);

  // The scale in use (root canvases; 1 for nested ones until they become roots).
  float scale() const { return scale_; }
  // The size of the layer in layout units (screen / scale for a root canvas).
  Vector2 size() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Applies the current screen size now (the UI system also does it each frame).
  void refresh();

  // Optional settings: sortingOrder, scaleMode ("ConstantPixelSize", "ScaleWithScreenSize"),
  // screenMatchMode ("MatchWidthOrHeight", "Expand", "Shrink"), referenceResolution,
  // matchWidthOrHeight, scaleFactor.
  void Configure(Fields& fields) override;
  void Awake() override;
  void OnEnable() override;

 private:
  void changed();
  void place(Vector2 screen);

  int sortingOrder_ = 0;
  CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  Vector2 reference_{1080, 1920};
  float match_ = 0;
  float scaleFactor_ = 1;
  Vector2 minimumSize_{0, 0};
  float leastScale_ = 0;
  bool scrolls_ = false;
  Vector2 range_{0, 0};
  Vector2 offset_{0, 0};
  float scale_ = 1;
  Vector2 appliedScreen_{-1, -1};
  float appliedUserScale_ = 1;
  bool dirty_ = true;
};

class CanvasGroup final : public Component {
 public:
  float alpha() const { return alpha_; }
  void setAlpha(float a) { alpha_ = Clamp01(a); }
  bool interactable() const { return interactable_; }
  void setInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void setBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void setIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  // The combined effect of the enabled groups on an object and above it (stopping at a
  // group that ignores its parents).
  static float alphaAt(const SceneObject& object);
  static bool interactableAt(const SceneObject& object);
  static bool blocksRaycastsAt(const SceneObject& object);

  // Optional settings: alpha, interactable, blocksRaycasts, ignoreParentGroups.
  void Configure(Fields& fields) override;

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

class RectMask2D final : public Component {};

}  // namespace platform
