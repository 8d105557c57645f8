#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_version.h"
#include "platform/input/input.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

namespace platform {

namespace {

template <class T>
T* enabledInParents(SceneObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (auto* hit = dynamic_cast<T*>(c.get()); hit && hit->enabled()) return hit;
  return nullptr;
}

template <class T>
void addOnce(std::vector<Ref<T>>& list, T& item) {
  for (const auto& r : list)
    if (r.get() == &item) return;
  list.emplace_back(&item);
}

template <class T>
void dropStale(std::vector<Ref<T>>& list) {
  std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

}  // namespace

UISystem& UISystem::of(Engine& engine) {
  if (auto* s = engine.system<UISystem>()) return *s;
  InputState::of(engine);  // systems run in the order added: input must be read first
  UISystem* s = engine.addSystem(std::make_unique<UISystem>());
  s->engine_ = &engine;
  return *s;
}

UISystem* UISystem::current() {
  Engine* e = Engine::current();
  return e ? e->system<UISystem>() : nullptr;
}

// --- screen -------------------------------------------------------------------------------

Vector2 UISystem::screenSize() const {
  if (screenSource_) {
    Vector2 v = screenSource_();
    if (v.x > 0 && v.y > 0) return v;
  }
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UISystem::setScreenSize(Vector2 pixels) {
  Screen::setResolution(static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y)));
  for (auto& c : canvases_)
    if (Canvas* canvas = c.get(); canvas && canvas->isActiveAndEnabled()) canvas->refresh();
}

// --- registration -------------------------------------------------------------------------

void UISystem::add(Canvas& canvas) {
  // Changes below a canvas count for the draw list (SceneVersion::marked()); the rest of the
  // scene (the corridor's blocks and pickups) does not.
  canvas.gameObject()->markTree();
  addOnce(canvases_, canvas);
}

void UISystem::setInterfaceScale(float scale) {
  if (!(scale > 0)) scale = 1;
  interfaceScale_ = std::clamp(scale, 0.5f, 2.0f);
  dropStale(canvases_);
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (Canvas* c = canvases_[i].get()) c->refresh();
}
void UISystem::add(LayoutController& controller) { addOnce(layouts_, controller); }
void UISystem::add(ScrollRect& scrollRect) { addOnce(scrollRects_, scrollRect); }
void UISystem::add(Selectable& selectable) { addOnce(selectables_, selectable); }

// --- layout and drawing -------------------------------------------------------------------

void UISystem::updateLayout() {
  dropStale(canvases_);
  dropStale(layouts_);
  for (size_t i = 0; i < canvases_.size(); ++i)
    if (Canvas* c = canvases_[i].get(); c && c->isActiveAndEnabled()) c->refresh();
  for (size_t i = 0; i < layouts_.size(); ++i) {
    LayoutController* c = layouts_[i].get();
    if (!c || !c->isActiveAndEnabled() || !LayoutRebuilder::needsLayout(*c)) continue;
    LayoutRebuilder::rebuildFor(*c);
  }
}

void UISystem::collectGraphics(SceneObject& object) {
  if (!object.activeInHierarchy() || object.isDestroying()) return;
  for (const auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) drawList_.emplace_back(g);
  for (Transform* child : object.transform().children()) collectGraphics(*child->gameObject());
}

void UISystem::rebuildDrawList() {
  rootScratch_.clear();
  for (auto& ref : canvases_)
    if (Canvas* c = ref.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) rootScratch_.push_back(c);
  // Insertion sort: stable like std::stable_sort, without its buffer (this runs every frame).
  for (size_t i = 1; i < rootScratch_.size(); ++i) {
    Canvas* c = rootScratch_[i];
    size_t j = i;
    for (; j > 0 && rootScratch_[j - 1]->sortingOrder() > c->sortingOrder(); --j) rootScratch_[j] = rootScratch_[j - 1];
    rootScratch_[j] = c;
  }
  // The walk sees only the shape of the trees below the canvases: while that and the layers
  // stand, it would find the same list.
  if (drawnVersion_ == SceneVersion::marked() && drawnRoots_ == rootScratch_) return;
  drawList_.clear();
  for (Canvas* c : rootScratch_) collectGraphics(*c->gameObject());
  ++drawListBuilds_;
  drawnVersion_ = SceneVersion::marked();
  drawnRoots_ = rootScratch_;
}

bool UISystem::hittable(const Graphic& g, Vector2 screen) const {
  if (!g.raycastTarget() || !g.isActiveAndEnabled() || g.gameObject()->isDestroying()) return false;
  if (!g.hitsRect(screen)) return false;
  const SceneObject& o = *g.gameObject();
  if (!CanvasGroup::blocksRaycastsAt(o)) return false;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
    auto* mask = t->gameObject()->getComponent<RectMask2D>();
    if (!mask || !mask->enabled()) continue;
    auto* rt = t->gameObject()->getComponent<RectTransform>();
    if (rt && !rt->containsWorldPoint(screen)) return false;
  }
  return true;
}

Graphic* UISystem::raycast(Vector2 screen) const {
  for (size_t i = drawList_.size(); i-- > 0;)
    if (Graphic* g = drawList_[i].get(); g && hittable(*g, screen)) return g;
  return nullptr;
}

void UISystem::raycastAll(Vector2 screen, std::vector<Graphic*>& out) const {
  out.clear();
  for (size_t i = drawList_.size(); i-- > 0;)
    if (Graphic* g = drawList_[i].get(); g && hittable(*g, screen)) out.push_back(g);
}

// --- pointer and selection ----------------------------------------------------------------

bool UISystem::currentPointer(Vector2& position) const {
  const InputState* in = engine_ ? engine_->system<InputState>() : nullptr;
  if (!in) return false;
  if (!in->touches().empty()) position = in->touches().front().position;
  else position = in->mousePosition();
  return true;
}

bool UISystem::isPointerOverUI(Vector2 screen) const { return raycast(screen) != nullptr; }

Selectable* UISystem::selectableAt(Vector2 screen) const {
  Graphic* hit = raycast(screen);
  return hit ? enabledInParents<Selectable>(*hit->gameObject()) : nullptr;
}

bool UISystem::isPointerOverUI() const {
  Vector2 p;
  return currentPointer(p) && isPointerOverUI(p);
}

SceneObject* UISystem::currentSelectedGameObject() const { return selected_.get(); }

void UISystem::setSelectedGameObject(SceneObject* object) {
  SceneObject* old = selected_.get();
  if (old == object) return;
  selected_ = object;
  if (old)
    if (auto* s = old->getComponent<Selectable>()) s->refreshLook();
  if (object)
    if (auto* s = object->getComponent<Selectable>()) s->refreshLook();
}

void UISystem::pointerDown(Vector2 position) {
  pointer_.active = true;
  pointer_.pressPosition = pointer_.position = position;
  pointer_.dragging = false;
  pointer_.eligibleForClick = true;
  Graphic* hit = raycast(position);
  pointer_.onUI = hit != nullptr;
  Selectable* selectable = hit ? enabledInParents<Selectable>(*hit->gameObject()) : nullptr;
  ScrollRect* scroll = hit ? enabledInParents<ScrollRect>(*hit->gameObject()) : nullptr;
  pointer_.press = selectable;
  pointer_.drag = scroll;
  // A slider or a scroll bar drags its own handle.
  const bool plain = !selectable || dynamic_cast<Button*>(selectable);
  pointer_.layer = scroll || !plain ? nullptr : scrollingLayerOf(hit);
  bool live = selectable && selectable->isInteractable();
  setSelectedGameObject(live ? selectable->gameObject() : nullptr);
  if (live) {
    selectable->setPressed(true);
    selectable->pointerPressedAt(position);
  }
}

void UISystem::pointerMove(Vector2 position) {
  const Vector2 previous = pointer_.position;
  pointer_.position = position;
  Selectable* press = pointer_.press.get();
  ScrollRect* scroll = pointer_.drag.get();
  if (!pointer_.dragging && scroll && glm::length(position - pointer_.pressPosition) >= dragThreshold_) {
    pointer_.dragging = true;
    // From the press point, so the content stays under the finger.
    scroll->beginDrag(pointer_.pressPosition);
    if (press && press->gameObject() != scroll->gameObject()) {
      pointer_.eligibleForClick = false;
      press->setPressed(false);
    }
  }
  if (pointer_.dragging && scroll) scroll->drag(position);
  if (Canvas* layer = scroll ? nullptr : pointer_.layer.get()) {
    if (!pointer_.dragging && glm::length(position - pointer_.pressPosition) >= dragThreshold_) {
      pointer_.dragging = true;
      pointer_.eligibleForClick = false;
      if (press) press->setPressed(false);
      // From the press point, so the layer stays under the finger.
      layer->scrollBy(position - pointer_.pressPosition);
    } else if (pointer_.dragging) {
      layer->scrollBy(position - previous);
    }
  }
  if (press && !pointer_.dragging && press->isInteractable()) press->pointerHeldAt(position);
  if (press && pointer_.eligibleForClick) {
    Graphic* hit = raycast(position);
    bool over = hit && enabledInParents<Selectable>(*hit->gameObject()) == press;
    press->setPressed(over && press->isInteractable());
  }
}

void UISystem::pointerUp(Vector2 position, bool canceled) {
  Ref<Selectable> press = pointer_.press;
  if (pointer_.dragging)
    if (ScrollRect* scroll = pointer_.drag.get()) scroll->endDrag();
  bool click = !canceled && pointer_.eligibleForClick;
  pointer_ = Pointer{};
  Selectable* s = press.get();
  if (!s) return;
  s->setPressed(false);
  if (!click) return;
  Graphic* hit = raycast(position);
  if (!hit || enabledInParents<Selectable>(*hit->gameObject()) != s) return;
  if (auto* button = dynamic_cast<Button*>(s)) button->press();
}

void UISystem::processPointer(Engine& engine) {
  InputState* in = engine.system<InputState>();
  if (!in) return;
  const auto& touches = in->touches();
  if (pointer_.active && !pointer_.mouse) {
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == pointer_.fingerId; });
    if (it == touches.end()) {
      pointerUp(pointer_.position, true);
      return;
    }
    Touch touch = *it;
    pointerMove(touch.position);
    if (touch.phase == TouchPhase::Ended) pointerUp(touch.position, false);
    else if (touch.phase == TouchPhase::Canceled) pointerUp(touch.position, true);
    return;
  }
  if (pointer_.active) {
    Vector2 p = in->mousePosition();
    pointerMove(p);
    if (in->mouseUp(0) || !in->mouseHeld(0)) pointerUp(p, false);
    return;
  }
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began) {
      Touch touch = t;
      pointerDown(touch.position);
      pointer_.mouse = false;
      pointer_.fingerId = touch.fingerId;
      return;
    }
  if (in->mouseDown(0)) {
    Vector2 p = in->mousePosition();
    pointerDown(p);
    pointer_.mouse = true;
    // Pressed and released inside one frame: a whole click.
    if (in->mouseUp(0) && !in->mouseHeld(0)) pointerUp(p, false);
  }
}

void UISystem::processWheel(Engine& engine) {
  InputState* in = engine.system<InputState>();
  if (!in || in->mouseScrollDelta() == Vector2(0, 0)) return;
  Graphic* hit = raycast(in->mousePosition());
  if (ScrollRect* scroll = hit ? enabledInParents<ScrollRect>(*hit->gameObject()) : nullptr)
    scroll->scroll(in->mouseScrollDelta());
  else if (Canvas* layer = scrollingLayerOf(hit))
    // Turning the wheel away (up) shows what is above: the layer moves down.
    layer->scrollBy(-in->mouseScrollDelta() * kWheelPixels);
}

Canvas* UISystem::scrollingLayerOf(Graphic* hit) {
  Canvas* canvas = hit && hit->canvas() ? hit->canvas()->rootCanvas() : nullptr;
  if (!canvas || !canvas->scrollsWhenLarger()) return nullptr;
  const Vector2 range = canvas->scrollRange();
  return range.x > 0 || range.y > 0 ? canvas : nullptr;
}

// --- frame hooks --------------------------------------------------------------------------

void UISystem::beginFrame(Engine& engine) {
  engine_ = &engine;
  updateLayout();
  rebuildDrawList();
  processPointer(engine);
  processWheel(engine);
  dropStale(selectables_);
  focus_.frame(engine, *this);
  dropStale(scrollRects_);
  float dt = engine.time().unscaledDeltaTime;
  for (size_t i = 0; i < scrollRects_.size(); ++i)
    if (ScrollRect* s = scrollRects_[i].get(); s && s->isActiveAndEnabled()) s->tick(dt);
}

void UISystem::render(Engine& engine) {
  updateLayout();
  dropStale(selectables_);
  for (size_t i = 0; i < selectables_.size(); ++i)
    if (Selectable* s = selectables_[i].get(); s && s->isActiveAndEnabled()) s->refreshLook();
  focus_.place(engine, *this);
  rebuildDrawList();
}

}  // namespace platform

namespace platform {

bool UISystem::pointerPressingSelectable() const {
  const Selectable* press = pointer_.press.get();
  return pointer_.active && press && press->isInteractable();
}

}  // namespace platform
