#pragma once
// A scroll view: a content rectangle moved inside a viewport by dragging.
//
// A press on the view (or on anything inside it, buttons included) that moves further than the
// drag threshold becomes a drag: the content follows the pointer on the enabled axes and the
// press no longer clicks. Released, the content keeps its velocity (inertia) and slows by
// decelerationRate per second; outside its bounds it springs back (Elastic, over about
// `elasticity` seconds), stops at the edge (Clamped) or stays (Unrestricted). Movement runs
// in unscaled time, in the UI system's pass at the start of each frame.
//
// The mouse wheel moves the content of the view under the pointer by scrollSensitivity layout
// units a notch, stopping at the ends whatever the movement type (a wheel has no release to
// spring back from). A view that scrolls on one axis only takes the larger wheel axis: a
// vertical wheel turned down scrolls a horizontal list to the right.
//
// Normalized positions: 0 is the left / bottom end of the content, 1 the right / top end (a
// vertical list shows its first row at 1). A linked scroll bar follows the position and moves
// the content when set; its value is the vertical position for BottomToTop bars and
// 1 - position for TopToBottom bars, so that 0 is the start of the list on a top-down bar.
//
// A bar shows only while its axis has something to scroll (AutoHide, the default): its object
// is deactivated while the content fits the view and activated again once it does not. A
// Permanent bar is never switched.

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Fields;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };
enum class ScrollbarVisibility { Permanent, AutoHide };

class ScrollRect final : public Component {
 public:
  RectTransform* content() const { return content_.get(); }
  void setContent(RectTransform* rect);
  // The visible window; the view's own rectangle when none is set.
  RectTransform* viewport() const { return viewport_.get(); }
  void setViewport(RectTransform* rect);
  RectTransform& viewRect();

  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool v) { horizontal_ = v; }
  bool vertical() const { return vertical_; }
  void setVertical(bool v) { vertical_ = v; }
  MovementType movementType() const { return movement_; }
  void setMovementType(MovementType m) { movement_ = m; }
  float elasticity() const { return elasticity_; }
  void setElasticity(float seconds) { elasticity_ = seconds; }
  bool inertia() const { return inertia_; }
  void setInertia(bool v) { inertia_ = v; }
  float decelerationRate() const { return deceleration_; }
  void setDecelerationRate(float rate) { deceleration_ = rate; }
  float scrollSensitivity() const { return sensitivity_; }
  void setScrollSensitivity(float unitsPerNotch) { sensitivity_ = unitsPerNotch; }

  ScrollbarVisibility horizontalScrollbarVisibility() const { return hVisibility_; }
  void setHorizontalScrollbarVisibility(ScrollbarVisibility v);
  ScrollbarVisibility verticalScrollbarVisibility() const { return vVisibility_; }
  void setVerticalScrollbarVisibility(ScrollbarVisibility v);
  // Whether the content is larger than the view along an axis (0: x, 1: y).
  bool scrolls(int axis);

  Scrollbar* horizontalScrollbar() const;
  void setHorizontalScrollbar(Scrollbar* bar);
  Scrollbar* verticalScrollbar() const;
  void setVerticalScrollbar(Scrollbar* bar);

  // Layout units per second of the content.
  Vector2 velocity() const { return velocity_; }
  void setVelocity(Vector2 v) { velocity_ = v; }
  void stopMovement() { velocity_ = {0, 0}; }
  bool isDragging() const { return dragging_; }

  Vector2 normalizedPosition();
  void setNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition();
  void setHorizontalNormalizedPosition(float p);
  float verticalNormalizedPosition();
  void setVerticalNormalizedPosition(float p);

  // Bounds of the viewport and of the content, in the viewport's local space.
  Rect viewBounds();
  Rect contentBounds();

  UIEvent<Vector2> onValueChanged;  // the normalized position, when it moved

  // Pointer input (the UI system calls these; screen pixels).
  void beginDrag(Vector2 screen);
  void drag(Vector2 screen);
  void endDrag();
  // Wheel notches, as InputState::mouseScrollDelta reports them. Ignored during a drag.
  void scroll(Vector2 notches);
  // Moves the content the least that brings a world (screen) rectangle inside the view on the
  // enabled axes, within the content's bounds (keyboard focus keeps its element in sight).
  void reveal(const Rect& world);
  // One frame of inertia, spring-back and scroll-bar update (the UI system calls it).
  void tick(float unscaledDeltaTime);

  // Optional settings: horizontal, vertical, movementType ("Unrestricted", "Elastic",
  // "Clamped"), elasticity, inertia, decelerationRate, scrollSensitivity,
  // horizontalScrollbarVisibility and verticalScrollbarVisibility ("Permanent", "AutoHide"), and
  // content, viewport, horizontalScrollbar, verticalScrollbar as paths of descendants
  // ("Viewport/Content").
  void Configure(Fields& fields) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector2 calculateOffset(Vector2 delta);
  void setContentPosition(Vector2 p);
  void setNormalized(int axis, float value);
  float normalized(int axis);
  void updateScrollbars(Vector2 offset);
  void linkBar(Scrollbar* bar, int axis);
  void unlinkBars();
  Vector2 localPointer(Vector2 screen);

  Ref<RectTransform> content_, viewport_;
  Ref<Scrollbar> hBar_, vBar_;
  int hBarListener_ = 0, vBarListener_ = 0;
  bool horizontal_ = false, vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  ScrollbarVisibility hVisibility_ = ScrollbarVisibility::AutoHide, vVisibility_ = ScrollbarVisibility::AutoHide;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  float sensitivity_ = 120;

  Vector2 velocity_{0, 0};
  bool dragging_ = false;
  Vector2 pointerStart_{0, 0}, contentStart_{0, 0};
  Vector2 prevPosition_{0, 0};
  Rect prevContent_, prevView_;
  bool updatingBars_ = false;

  std::string contentPath_, viewportPath_, hBarPath_, vBarPath_;
};

}  // namespace platform
