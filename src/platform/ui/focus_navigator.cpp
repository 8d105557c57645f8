#include "platform/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

constexpr int kRingSortingOrder = 5000;  // above every layer, the game service's screen too

// The scroll view whose content holds the object, if any.
ScrollRect* ScrollViewOf(const SceneObject& object) {
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    if (auto* scroll = t->gameObject()->getComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
      if (const RectTransform* content = scroll->content())
        for (const Transform* u = object.transform().parent(); u && u != &scroll->transform(); u = u->parent())
          if (u == &content->transform()) return scroll;
  return nullptr;
}

bool Below(const SceneObject& object, const SceneObject& ancestor) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t == &ancestor.transform()) return true;
  return false;
}

bool Pressed(const InputState& in, Key k) { return in.keyPressed(k); }

bool OnScreen(Vector2 p, Vector2 screen) { return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y; }

// The root layer of the object when it is larger than the screen and scrolls to show the rest.
Canvas* ScrollingLayerOf(const SceneObject& object) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (auto* canvas = t->gameObject()->getComponent<Canvas>()) {
      Canvas* root = canvas->rootCanvas();
      if (!root || !root->scrollsWhenLarger()) return nullptr;
      const Vector2 range = root->scrollRange();
      return range.x > 0 || range.y > 0 ? root : nullptr;
    }
  return nullptr;
}

// Whether scrolling the layer within its range brings p onto the window, and the layer takes
// input where it shows: at the window's point nearest to p, else at the window's centre, no
// layer above it is hit (no dialog's backdrop over it).
bool LayerInReach(const UISystem& ui, Canvas& layer, Vector2 p) {
  const Vector2 screen = ui.screenSize();
  const Vector2 half = layer.scrollRange() * 0.5f, offset = layer.scrollOffset();
  for (int axis = 0; axis < 2; ++axis) {
    const float least = p[axis] - half[axis] - offset[axis], most = p[axis] + half[axis] - offset[axis];
    if (most < 0 || least > screen[axis]) return false;
  }
  const Vector2 nearest = glm::clamp(p, Vector2{1, 1}, glm::max(screen - Vector2{1, 1}, Vector2{1, 1}));
  const auto& layers = ui.layers();  // drawn bottom to top
  const auto mine = std::find(layers.begin(), layers.end(), &layer);
  for (const Vector2 q : {nearest, screen * 0.5f}) {
    Graphic* hit = ui.raycast(q);
    Canvas* over = hit && hit->canvas() ? hit->canvas()->rootCanvas() : nullptr;
    if (!over || over == &layer || std::find(layers.begin(), layers.end(), over) < mine) return true;
  }
  return false;
}



}  // namespace

Selectable* FocusNavigator::focused() const { return focused_.get(); }

void FocusNavigator::focus(Selectable* s) {
  moveTo(s, shown_);
  chosen_ = true;
}

void FocusNavigator::remember(Selectable* s) {
  std::erase_if(left_, [s](const Ref<Selectable>& r) { return !r || r.get() == s; });
  if (left_.size() >= kRemembered) left_.erase(left_.begin());
  left_.emplace_back(s);
}

Selectable* FocusNavigator::recalled() {
  for (size_t i = left_.size(); i-- > 0;) {
    Selectable* s = left_[i].get();
    if (s && std::find(candidates_.begin(), candidates_.end(), s) != candidates_.end()) {
      left_.erase(left_.begin() + static_cast<std::ptrdiff_t>(i));
      return s;
    }
  }
  return nullptr;
}

bool FocusNavigator::firstFocusAround(UISystem& ui) const {
  for (const auto& ref : ui.selectables())
    if (const Selectable* s = ref.get();
        s && s->firstFocus() && s->navigable() && s->isActiveAndEnabled() && s->isInteractable())
      return true;
  return false;
}

Rect FocusNavigator::frameOf(Selectable& s) const {
  const RectTransform* frame = s.focusFrame();
  if (!frame || !frame->gameObject()->activeInHierarchy()) frame = &RectTransform::of(*s.gameObject());
  return frame->worldRect();
}

bool FocusNavigator::live(UISystem& ui, Selectable& s) const {
  SceneObject& o = *s.gameObject();
  if (!s.isActiveAndEnabled() || !s.navigable() || !s.isInteractable() || o.isDestroying()) return false;
  if (!CanvasGroup::blocksRaycastsAt(o)) return false;
  const Rect r = RectTransform::of(o).worldRect();
  if (r.width <= 0 || r.height <= 0) return false;
  const Vector2 c = r.center();
  const Vector2 screen = ui.screenSize();
  // Beyond the window on a layer larger than it: the layer scrolls to it.
  Canvas* layer = ScrollingLayerOf(o);
  if (ui.selectableAt(c) == &s) return OnScreen(c, screen) || (layer && LayerInReach(ui, *layer, c));
  // Below the fold of a scroll view that shows: the view scrolls to it.
  ScrollRect* scroll = ScrollViewOf(o);
  if (!scroll) return false;
  const Vector2 view = scroll->viewRect().worldRect().center();
  Graphic* hit = ui.raycast(view);
  if (!hit || !Below(*hit->gameObject(), *scroll->gameObject())) return false;
  return OnScreen(view, screen) || (layer && LayerInReach(ui, *layer, view));
}

void FocusNavigator::reveal(UISystem& ui, Selectable& s) const {
  Canvas* layer = ScrollingLayerOf(*s.gameObject());
  if (!layer) return;
  const float margin = look_.padding + 4;
  const Rect r = frameOf(s);
  const Vector2 screen = ui.screenSize();
  const float lo[2] = {r.x - margin, r.y - margin}, hi[2] = {r.x + r.width + margin, r.y + r.height + margin};
  Vector2 shift{0, 0};  // pixels the element must move by
  for (int axis = 0; axis < 2; ++axis) {
    if (hi[axis] - lo[axis] > screen[axis]) shift[axis] = axis == 0 ? -lo[axis] : screen[axis] - hi[axis];  // its left / top
    else if (lo[axis] < 0) shift[axis] = -lo[axis];
    else if (hi[axis] > screen[axis]) shift[axis] = screen[axis] - hi[axis];
  }
  if (shift != Vector2(0, 0)) layer->scrollBy(shift);
}

void FocusNavigator::collect(UISystem& ui) {
  candidates_.clear();
  for (const auto& ref : ui.selectables())
    if (Selectable* s = ref.get(); s && live(ui, *s)) candidates_.push_back(s);
  // Reading order: rows from the top (elements whose centres lie within half the first one's
  // height of it share a row), left to right in a row.
  std::vector<std::pair<Vector2, Selectable*>> placed;
  placed.reserve(candidates_.size());
  for (Selectable* s : candidates_) placed.emplace_back(RectTransform::of(*s->gameObject()).worldRect().center(), s);
  std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first.y > b.first.y; });
  for (size_t start = 0; start < placed.size();) {
    const float rowY = placed[start].first.y;
    const float half = RectTransform::of(*placed[start].second->gameObject()).worldRect().height * 0.5f;
    size_t end = start + 1;
    while (end < placed.size() && rowY - placed[end].first.y < half) ++end;
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start), placed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
    start = end;
  }
  for (size_t i = 0; i < placed.size(); ++i) candidates_[i] = placed[i].second;
}

Selectable* FocusNavigator::firstOf() const {
  for (Selectable* s : candidates_)
    if (s->firstFocus()) return s;
  for (Selectable* s : candidates_)
    if (s->fallbackFocus()) return s;
  return candidates_.empty() ? nullptr : candidates_.front();
}

// The element ahead in the direction whose gap along it, plus twice its offset across it, is
// least: the next one in a row or a column before a diagonal neighbour.
Selectable* FocusNavigator::nearest(Vector2 d) const {
  Selectable* from = focused_.get();
  if (!from) return nullptr;
  const Rect a = RectTransform::of(*from->gameObject()).worldRect();
  const Vector2 ac = a.center();
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : candidates_) {
    if (s == from) continue;
    const Rect b = RectTransform::of(*s->gameObject()).worldRect();
    const Vector2 bc = b.center();
    const float ahead = glm::dot(bc - ac, d);
    if (ahead <= 0.5f) continue;
    const Vector2 across{-d.y, d.x};
    // Gap between the facing edges, and offset across (0 while the two overlap across).
    const float halfAlongA = std::abs(d.x) * a.width * 0.5f + std::abs(d.y) * a.height * 0.5f;
    const float halfAlongB = std::abs(d.x) * b.width * 0.5f + std::abs(d.y) * b.height * 0.5f;
    // Ahead means both its edges along the way lie further on than ours: a wide bar above a
    // row of tiles is not to the right of the first tile because its centre is.
    const float nearA = glm::dot(ac, d) - halfAlongA, farA = glm::dot(ac, d) + halfAlongA;
    const float nearB = glm::dot(bc, d) - halfAlongB, farB = glm::dot(bc, d) + halfAlongB;
    if (!(nearA < nearB || farA <= nearB) || !(farA < farB)) continue;
    const float gap = std::max(0.0f, ahead - halfAlongA - halfAlongB);
    const float halfAcrossA = std::abs(across.x) * a.width * 0.5f + std::abs(across.y) * a.height * 0.5f;
    const float halfAcrossB = std::abs(across.x) * b.width * 0.5f + std::abs(across.y) * b.height * 0.5f;
    const float offset = std::max(0.0f, std::abs(glm::dot(bc - ac, across)) - halfAcrossA - halfAcrossB);
    // The centres' distance breaks ties between elements that overlap across.
    const float score = gap + 2 * offset + 0.01f * std::abs(glm::dot(bc - ac, across));
    if (!best || score < bestScore) best = s, bestScore = score;
  }
  return best;
}

Selectable* FocusNavigator::stepped(int by) const {
  if (candidates_.empty()) return nullptr;
  const auto at = std::find(candidates_.begin(), candidates_.end(), focused_.get());
  if (at == candidates_.end()) return firstOf();
  const auto n = static_cast<std::ptrdiff_t>(candidates_.size());
  const std::ptrdiff_t i = ((at - candidates_.begin()) + by + n) % n;
  return candidates_[static_cast<size_t>(i)];
}

void FocusNavigator::moveTo(Selectable* s, bool glide) {
  if (s == focused_.get()) return;
  focused_ = s;
  if (!s) return;
  if (ScrollRect* scroll = ScrollViewOf(*s->gameObject())) scroll->reveal(RectTransform::of(*s->gameObject()).worldRect());
  // A layer larger than the window scrolls to it only for the keys: a pointer's player keeps
  // the layer where they left it.
  if (shown_ && ui_) reveal(*ui_, *s);
  ringFrom_ = ring_;
  glide_ = glide && ring_.width > 0 ? 0.0f : 1.0f;
}

void FocusNavigator::frame(Engine& engine, UISystem& ui) {
  InputState* in = engine.system<InputState>();
  if (!in) return;
  ui_ = &ui;
  // The pointer's turn: the ring goes until the keys come back.
  bool pointer = in->mouseDown(0) || in->mouseDown(1) || in->mouseScrollDelta() != Vector2(0, 0);
  for (const Touch& t : in->touches()) pointer = pointer || t.phase == TouchPhase::Began;
  if (pointer) shown_ = false;

  const bool shift = in->keyHeld(Key::LeftShift) || in->keyHeld(Key::RightShift);
  struct Way {
    Key key;
    PadButton pad;
    Vector2 direction;
  };
  static constexpr Way kWays[] = {{Key::Up, PadButton::DPadUp, {0, 1}},
                                  {Key::Down, PadButton::DPadDown, {0, -1}},
                                  {Key::Left, PadButton::DPadLeft, {-1, 0}},
                                  {Key::Right, PadButton::DPadRight, {1, 0}}};
  const Way* way = nullptr;
  for (const Way& w : kWays)
    if (Pressed(*in, w.key) || in->padPressed(w.pad)) way = &w;
  bool tab = Pressed(*in, Key::Tab);
  // A direction or Tab held down repeats, after a pause, as a key held in a text field does
  // (the pad's d-pad and stick too, which have no repeat of their own).
  constexpr int kTabWay = static_cast<int>(std::size(kWays));
  const double clock = engine.time().unscaledTime;
  if (way || tab) {
    repeatWay_ = way ? static_cast<int>(way - kWays) : kTabWay;
    repeatAt_ = clock + kRepeatDelay;
  } else if (repeatWay_ == kTabWay) {
    if (!in->keyHeldByPlayer(Key::Tab)) repeatWay_ = -1;
    else if (clock >= repeatAt_ && focused_) tab = true, repeatAt_ += kRepeatEvery;
  } else if (repeatWay_ >= 0) {
    const Way& w = kWays[repeatWay_];
    if (!in->keyHeldByPlayer(w.key) && !in->padHeldByPlayer(w.pad)) repeatWay_ = -1;
    else if (clock >= repeatAt_ && focused_) way = &w, repeatAt_ += kRepeatEvery;
  }
  const Key pressKeys[] = {Key::Return, Key::KeypadEnter, Key::Space};
  bool press = in->padPressed(PadButton::A);
  for (Key k : pressKeys) press = press || Pressed(*in, k);
  const bool acting = way || tab || press;

  // The focus stays while its element takes input and the layers stand; otherwise the screen
  // changed and it starts again.
  Selectable* now = focused_.get();
  const bool layersStand = ui.layers() == roots_;
  // A screen whose first focus could not take input when it opened ("Loading...") gets it
  // once it can, unless the player has moved the focus since.
  const bool firstMayCome = !chosen_ && now && !now->firstFocus() && firstFocusAround(ui);
  if (!acting && now && layersStand && !firstMayCome && live(ui, *now)) return;
  collect(ui);
  roots_ = ui.layers();
  const bool stays = now && std::find(candidates_.begin(), candidates_.end(), now) != candidates_.end();
  Selectable* first = firstOf();
  if (!stays) {
    // Covered by a screen that opened over it, it is where the focus comes back to when that
    // screen closes; a screen that closed returns the focus to the one below as it was left.
    if (now && now->gameObject()->activeInHierarchy()) remember(now);
    if (Selectable* back = recalled()) {
      moveTo(back, shown_);
      chosen_ = true;
    } else {
      moveTo(first, shown_);
      chosen_ = false;
    }
    now = focused_.get();
  } else if (!chosen_ && first && first->firstFocus() && first != now) {
    moveTo(first, shown_);
    now = first;
  }
  if (!acting) return;
  if (!now) {
    shown_ = false;
    return;  // nothing takes the focus: the keys are the flight's
  }
  // Every key the focus acts on is the interface's.
  auto take = [&] {
    for (const Way& w : kWays) {
      if (Pressed(*in, w.key)) in->consume(w.key);
      if (in->padPressed(w.pad)) in->consume(w.pad);
    }
    if (Pressed(*in, Key::Tab)) in->consume(Key::Tab);
    for (Key k : pressKeys)
      if (Pressed(*in, k)) in->consume(k);
    if (in->padPressed(PadButton::A)) in->consume(PadButton::A);
  };
  take();
  if (!shown_) {
    // The first key finds the focus where the screen starts it.
    shown_ = true;
    reveal(ui, *now);
    ring_ = frameOf(*now);
    glide_ = 1;
    if (!press) return;
  }
  if (way) {
    auto* slider = dynamic_cast<Slider*>(now);
    const bool sideways = way->direction.y == 0;
    if (slider && sideways) {
      const bool reversed = slider->direction() == SliderDirection::RightToLeft;
      const float step = slider->wholeNumbers() ? 1.0f : (slider->maxValue() - slider->minValue()) / 10.0f;
      slider->setValue(slider->value() + ((way->direction.x > 0) != reversed ? step : -step));
    } else if (Selectable* next = nearest(way->direction)) {
      moveTo(next, true);
      chosen_ = true;
    }
  } else if (tab) {
    moveTo(stepped(shift ? -1 : 1), true);
    chosen_ = true;
  } else if (press) {
    ui.setSelectedGameObject(now->gameObject());
    if (auto* button = dynamic_cast<Button*>(now)) button->press();
  }
}

Image* FocusNavigator::ring(Engine& engine) {
  if (Image* image = ringImage_.get()) return image;
  SceneObject* root = engine.createObject("FocusRing");
  auto* canvas = root->addComponent<Canvas>();
  canvas->setScaleMode(CanvasScaleMode::ConstantPixelSize);
  canvas->setSortingOrder(kRingSortingOrder);
  SceneObject* frame = engine.createObject("Ring", &root->transform());
  RectTransform& rt = RectTransform::of(*frame);
  rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.setPivot({0.5f, 0.5f});
  auto* image = frame->addComponent<Image>();
  image->setRaycastTarget(false);
  ringObject_ = root;
  ringImage_ = image;
  return image;
}

void FocusNavigator::place(Engine& engine, UISystem& ui) {
  Selectable* s = focused_.get();
  // A handler or an Update of this frame closed or disabled it: the next frame finds the new
  // screen's focus; until then the ring shows nowhere.
  if (s && (!s->gameObject()->activeInHierarchy() || !s->isInteractable())) {
    focused_ = nullptr;
    s = nullptr;
  }
  const bool show = shown_ && s && s->isActiveAndEnabled();
  SceneObject* root = ringObject_.get();
  if (!show) {
    if (root && root->activeSelf()) root->setActive(false);
    return;
  }
  // While the keys lead, a scrolling layer follows its focused element (a panel growing in
  // moves it after the focus landed); the pointer's wheel or drag hides the ring first.
  reveal(ui, *s);
  Image* image = ring(engine);
  root = ringObject_.get();
  if (!root->activeSelf()) root->setActive(true);
  if (image->sprite() != look_.sprite) {
    image->setSprite(look_.sprite);
    image->setType(look_.sprite.empty() ? ImageType::Simple : ImageType::Sliced);
  }
  if (image->color() != look_.color) image->setColor(look_.color);
  const Rect target = frameOf(*s);
  glide_ = look_.glideSeconds > 0 ? std::min(1.0f, glide_ + engine.time().unscaledDeltaTime / look_.glideSeconds) : 1.0f;
  const float t = 1 - (1 - glide_) * (1 - glide_);  // out-quadratic
  auto mix = [t](float a, float b) { return a + (b - a) * t; };
  ring_ = glide_ >= 1 ? target
                      : Rect{mix(ringFrom_.x, target.x), mix(ringFrom_.y, target.y), mix(ringFrom_.width, target.width),
                             mix(ringFrom_.height, target.height)};
  auto* canvas = root->getComponent<Canvas>();
  const float scale = canvas && canvas->scale() > 0 ? canvas->scale() : 1.0f;
  RectTransform& rt = RectTransform::of(*image->gameObject());
  const Vector2 local = RectTransform::of(*root).worldToLocal(ring_.center());
  const Vector2 size = (ring_.size() + Vector2(2 * look_.padding, 2 * look_.padding)) / scale;
  if (rt.anchoredPosition() != local) rt.setAnchoredPosition(local);
  if (rt.sizeDelta() != size) rt.setSizeDelta(size);
}

}  // namespace platform
