#pragma once
// Value widgets: the Slider (a value between min and max shown by a fill rectangle) and the
// Scrollbar (a 0..1 position and a handle size, linked to a scroll view).
//
// Both show their value by setting the anchors of a child rectangle along their direction:
// the slider's fill spans [0, normalizedValue], the scroll bar's handle spans
// [value × (1 - size), that + size]. A slider fill that is a Filled image gets the value as
// its fill amount instead and spans the whole slider. A press on the slider sets the value
// where the pointer is along the slider's own rectangle and the value follows the pointer
// until it is released; a press on the scroll bar brings the handle's centre to the pointer
// (the linked scroll view follows) and the handle follows the pointer until it is released.

#include <string>

#include "platform/core/handle.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Fields;
class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Selectable {
 public:
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void setMinValue(float v);
  void setMaxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool v);
  SliderDirection direction() const { return direction_; }
  void setDirection(SliderDirection d);

  // Clamped to [min, max] and rounded when wholeNumbers. Handlers run when it changes.
  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float normalizedValue() const;  // 0 when min == max
  void setNormalizedValue(float v);

  RectTransform* fillRect() const;
  void setFillRect(RectTransform* rect);
  RectTransform* handleRect() const;
  void setHandleRect(RectTransform* rect);

  UIEvent<float> onValueChanged;

  // Optional settings: those of Selectable, and minValue, maxValue, wholeNumbers, value,
  // direction ("LeftToRight" ...), fillRect and handleRect (paths of descendants, "Fill Area/Fill").
  void Configure(Fields& fields) override;
  void Awake() override;

 protected:
  void pointerPressedAt(Vector2 screen) override;
  void pointerHeldAt(Vector2 screen) override;

 private:
  void set(float v, bool notify);
  float clampValue(float v) const;
  void updateVisuals();

  float min_ = 0, max_ = 1, value_ = 0;
  bool wholeNumbers_ = false;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  Ref<RectTransform> fill_, handle_;
  std::string fillPath_, handlePath_;
};

class Scrollbar final : public Selectable {
 public:
  SliderDirection direction() const { return direction_; }
  void setDirection(SliderDirection d);
  // The position, 0..1. Along TopToBottom and RightToLeft 0 is the top / right end.
  // setValue tells the handlers (a linked scroll view moves) even when the value is unchanged.
  float value() const { return value_; }
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // The handle's share of the track, 0..1.
  float size() const { return size_; }
  void setSize(float s);
  // Values snap to this many steps when above 1.
  int numberOfSteps() const { return steps_; }
  void setNumberOfSteps(int steps);

  RectTransform* handleRect() const;
  void setHandleRect(RectTransform* rect);

  // The pointer along the scroll bar's own rectangle: the handle's centre goes there.
  void pointerPressedAt(Vector2 screen) override;
  void pointerHeldAt(Vector2 screen) override;

  UIEvent<float> onValueChanged;

  // Optional settings: those of Selectable, and direction, value, size, numberOfSteps,
  // handleRect (path of a descendant).
  void Configure(Fields& fields) override;
  void Awake() override;

 private:
  void set(float v, bool notify);
  void updateVisuals();

  SliderDirection direction_ = SliderDirection::BottomToTop;
  float value_ = 0, size_ = 0.2f;
  int steps_ = 0;
  Ref<RectTransform> handle_;
  std::string handlePath_;
};

}  // namespace platform
