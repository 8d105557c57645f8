#pragma once
// The UI's part of the frame: screen size, layout, pointer events, selection, draw order.
//
//   UISystem& ui = UISystem::of(engine);        // created on first use
//   ui.setScreenSize({1080, 1920});
//   if (!ui.isPointerOverUI()) ... the game's own input ...
//   SceneObject* pressed = ui.currentSelectedGameObject();
//
// Its pass runs at step 1 of the frame (beginFrame), right after the input state: root
// canvases take the screen size, dirty layouts are rebuilt, the pointer is processed (press,
// drag, release, click), the mouse wheel scrolls the innermost scroll view under the mouse,
// then scroll views move. A drag or wheel that no scroll view takes moves a layer larger than
// the screen (Canvas::scrollsWhenLarger). So click handlers run before every Update of
// the frame, and Update can ask isPointerOverUI() about this frame's input. Handlers may
// destroy or deactivate any widget: the system keeps only references that read as absent then.
// At step 9 (render) layouts are brought up to date again and the draw list is rebuilt.
//
// The pointer is the first touch when there are touches, else mouse button 0 (screen pixels,
// origin bottom left). Hits go to the topmost raycast-target graphic of an active root canvas
// (see canvas.h for the order), skipping graphics below a CanvasGroup that does not block
// raycasts or outside a RectMask2D; the topmost hit stops the search even when it is on a
// button that is not interactable.

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/ui/focus_navigator.h"

namespace platform {

class Canvas;
class Engine;
class Graphic;
class LayoutController;
class ScrollRect;
class SceneObject;
class Selectable;

class UISystem final : public EngineSystem {
 public:
  static UISystem& of(Engine& engine);
  static UISystem* current();  // the running engine's, if it has one

  // --- screen --------------------------------------------------------------------------
  // Pixels of the screen as shown: the Screen service's width × height, unless a source is
  // set. Root canvases follow it at the start of every frame.
  Vector2 screenSize() const;
  // Tells the Screen service the size shown (Screen::setResolution) and applies it now.
  void setScreenSize(Vector2 pixels);
  // Where the size comes from instead (a host without the Screen service); empty: Screen.
  using ScreenSizeSource = std::function<Vector2()>;
  void setScreenSizeSource(ScreenSizeSource source) { screenSource_ = std::move(source); }
  // The player's interface scale: multiplies the scale of every root canvas (1 = as designed).
  // Values outside 0.5..2 are clamped; the canvases take it at once.
  float interfaceScale() const { return interfaceScale_; }
  void setInterfaceScale(float scale);

  // --- pointer and selection -----------------------------------------------------------
  // Movement in pixels after which a press becomes a drag. Default 10.
  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels; }
  // Whether the pointer (the first touch, else the mouse) is over a raycast target now.
  bool isPointerOverUI() const;
  bool isPointerOverUI(Vector2 screen) const;
  // Whether the press in progress began on a raycast target (stays true until it is released).
  bool pointerCapturedByUI() const { return pointer_.active && pointer_.onUI; }
  // Whether the press in progress is on a button (or another selectable) that can be pressed;
  // the game's hold-to-climb ignores such a press.
  bool pointerPressingSelectable() const;
  // The element pressed last (a selectable that was interactable), or nullptr: nothing is
  // selected before the first press, and a press on anything else clears it.
  SceneObject* currentSelectedGameObject() const;
  void setSelectedGameObject(SceneObject* object);

  // The topmost graphic hit at a screen point, or nullptr.
  Graphic* raycast(Vector2 screen) const;
  // The selectable a press at a screen point would reach (the topmost hit's), or nullptr.
  Selectable* selectableAt(Vector2 screen) const;

  // --- keyboard and controller focus (focus_navigator.h) -------------------------------
  FocusNavigator& focus() { return focus_; }
  const FocusNavigator& focus() const { return focus_; }
  // Every selectable that was enabled once (entries read as null once destroyed; transient).
  const std::vector<Ref<Selectable>>& selectables() const { return selectables_; }
  // The active root canvases, bottom to top, as the draw list was last built (transient).
  const std::vector<Canvas*>& layers() const { return drawnRoots_; }
  // Every graphic hit, topmost first. `out` is cleared first.
  void raycastAll(Vector2 screen, std::vector<Graphic*>& out) const;

  // --- layout and drawing --------------------------------------------------------------
  // Root canvases take the screen size; dirty layouts are rebuilt.
  void updateLayout();
  // Every graphic to draw, back to front (refreshed at the start of the frame and before
  // rendering). Transient: entries read as null once their graphic is destroyed.
  const std::vector<Ref<Graphic>>& drawList() const { return drawList_; }
  // Walks the canvases again only when something below one of them or the set of layers
  // changed.
  void rebuildDrawList();
  // How many times the list was walked anew (for tests and benchmarks).
  uint64_t drawListBuilds() const { return drawListBuilds_; }

  // --- registration (the widgets call these) -------------------------------------------
  void add(Canvas& canvas);
  void add(LayoutController& controller);
  void add(ScrollRect& scrollRect);
  void add(Selectable& selectable);

  void beginFrame(Engine& engine) override;
  void render(Engine& engine) override;

 private:
  struct Pointer {
    bool active = false;
    bool mouse = true;
    int fingerId = 0;
    bool onUI = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Vector2 pressPosition{0, 0};
    Vector2 position{0, 0};
    Ref<Selectable> press;
    Ref<ScrollRect> drag;
    Ref<Canvas> layer;  // a scrolling layer the press may drag, where no scroll view takes it
  };

  void processPointer(Engine& engine);
  void pointerDown(Vector2 position);
  void pointerMove(Vector2 position);
  void pointerUp(Vector2 position, bool canceled);
  void processWheel(Engine& engine);
  bool currentPointer(Vector2& position) const;
  bool hittable(const Graphic& graphic, Vector2 screen) const;
  void collectGraphics(SceneObject& object);
  // The root canvas of a hit when it scrolls and is larger than the screen; else nullptr.
  static Canvas* scrollingLayerOf(Graphic* hit);
  static constexpr float kWheelPixels = 60;  // a wheel notch moves a scrolling layer this far

  Engine* engine_ = nullptr;
  ScreenSizeSource screenSource_;
  float interfaceScale_ = 1;
  float dragThreshold_ = 10;
  Pointer pointer_;
  Ref<SceneObject> selected_;
  FocusNavigator focus_;

  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> rootScratch_;
  std::vector<Ref<LayoutController>> layouts_;
  std::vector<Ref<ScrollRect>> scrollRects_;
  std::vector<Ref<Selectable>> selectables_;
  std::vector<Ref<Graphic>> drawList_;
  std::vector<Canvas*> drawnRoots_;  // the layers and scene version the draw list was made from
  uint64_t drawnVersion_ = 0;
  uint64_t drawListBuilds_ = 0;
  mutable std::vector<Graphic*> hitScratch_;
};

}  // namespace platform
