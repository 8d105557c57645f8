#pragma once
// Keyboard and controller focus: which selectable the keys act on, how they move it, and the
// ring that shows it.
//
// The focus goes only to selectables that take input now, as a press would find them: active,
// interactable, navigable, and the topmost hit at their centre, so neither under another
// element nor below a layer whose backdrop covers the screen (a dialog's), nor outside a mask
// or off the screen. A layer above that covers nothing (a strip of counters) leaves the one
// below in reach. Inside a scroll view an element below the fold counts, and the view scrolls
// to show it when it takes the focus; so does one beyond the window on a layer larger than the
// window (Canvas::scrollsWhenLarger), which scrolls to show it, ring and all, while the keys
// move the focus. A screen's first focus is its first-focus element that takes input, else
// its fallback (a close), else the first in reading order. Each frame, after the pointer:
//   - arrows and the d-pad move it to the nearest such element in that direction (a slider
//     takes left / right as a step of its value instead), again every 0.1 s after 0.4 s held;
//     Tab and Shift+Tab step through them in reading order, round the ends, held the same way;
//   - Return, Keypad Enter, Space and the pad's A press it (a button clicks);
//   - a key the focus acted on is taken from the flight (InputState::consume): the menus'
//     keys never climb. Where nothing takes the focus (a run in flight) keys are left alone.
// A screen that opens (the layer or the focused element stops taking input) starts at its
// first focus; when it closes, the focus goes back to
// the element it covered (the menu button that opened it). A first key or button that finds no
// focus only lands it there, without moving; Return, Space and A press it at once.
//
// The ring (the UI system draws it above every layer) shows once a key or pad button acts and
// hides at the next mouse button, touch or wheel; it glides to a new element.
//
//   FocusNavigator& focus = UISystem::of(engine).focus();
//   focus.setRingLook({"Sprites/UI/RoundedFrame", accent});

#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas;
class Engine;
class Image;
class SceneObject;
class Selectable;
class UISystem;

class FocusNavigator {
 public:
  struct RingLook {
    std::string sprite;               // a sliced frame; empty: a plain rectangle
    Color color{1, 1, 1, 1};
    float padding = 10;               // pixels around the element
    float glideSeconds = 0.12f;       // unscaled time from one element to the next
  };
  void setRingLook(RingLook look) { look_ = std::move(look); }
  const RingLook& ringLook() const { return look_; }

  // The element with the focus, or nullptr (nothing on screen takes it).
  Selectable* focused() const;
  // Whether the ring is up: the keys or a controller were used last.
  bool ringShown() const { return shown_; }
  // Where the ring is drawn now (screen pixels, origin bottom left); empty when hidden.
  Rect ringRect() const { return shown_ && focused() ? ring_ : Rect{}; }
  // Puts the focus on an element (a screen that knows better than its first focus).
  void focus(Selectable* selectable);

  // The frame's keys (UISystem calls it after the pointer) and the ring's place (before drawing).
  void frame(Engine& engine, UISystem& ui);
  void place(Engine& engine, UISystem& ui);

 private:
  bool live(UISystem& ui, Selectable& s) const;
  bool firstFocusAround(UISystem& ui) const;
  void remember(Selectable* s);
  Selectable* recalled();
  void collect(UISystem& ui);
  Selectable* firstOf() const;
  Selectable* nearest(Vector2 direction) const;
  Selectable* stepped(int by) const;
  void moveTo(Selectable* s, bool glide);
  Rect frameOf(Selectable& s) const;
  void reveal(UISystem& ui, Selectable& s) const;
  Image* ring(Engine& engine);

  RingLook look_;
  UISystem* ui_ = nullptr;  // the system of the last frame
  Ref<Selectable> focused_;
  bool shown_ = false;
  bool chosen_ = false;  // the player (or the game) put the focus where it is
  std::vector<Selectable*> candidates_;  // transient: this frame's, in reading order
  std::vector<Canvas*> roots_;           // the layers the focus was last chosen among
  static constexpr size_t kRemembered = 8;
  std::vector<Ref<Selectable>> left_;    // focus covered by screens opened over it, latest last
  Ref<SceneObject> ringObject_;
  Ref<Image> ringImage_;
  Rect ring_, ringFrom_;
  float glide_ = 1;  // 0..1 along the glide
  static constexpr double kRepeatDelay = 0.4, kRepeatEvery = 0.1;  // unscaled seconds
  int repeatWay_ = -1;  // the direction held, if any
  double repeatAt_ = 0;
};

}  // namespace platform
