#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace platform {

InputState& InputState::of(Engine& engine) {
  if (auto* s = engine.system<InputState>()) return *s;
  return *engine.addSystem(std::make_unique<InputState>());
}

void InputState::mouseButton(int button, bool down) {
  if (valid(button)) queue_.push_back({down ? EventKind::MouseDown : EventKind::MouseUp, button, {}});
}
void InputState::mouseMove(Vector2 position) { queue_.push_back({EventKind::MouseMove, 0, position}); }
void InputState::touchDown(int id, Vector2 position) { queue_.push_back({EventKind::TouchDown, id, position}); }
void InputState::touchMove(int id, Vector2 position) { queue_.push_back({EventKind::TouchMove, id, position}); }
void InputState::touchUp(int id) { queue_.push_back({EventKind::TouchUp, id, {}}); }
void InputState::touchCancel(int id) { queue_.push_back({EventKind::TouchCancel, id, {}}); }
void InputState::backKey() { queue_.push_back({EventKind::Back, 0, {}}); }
void InputState::releaseAll() { queue_.push_back({EventKind::ReleaseAll, 0, {}}); }
void InputState::mouseWheel(Vector2 notches) { queue_.push_back({EventKind::Wheel, 0, notches}); }

void InputState::beginFrame(Engine&) {
  // Touches that lifted last frame are gone; the rest start the frame as stationary.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (int b = 0; b < kButtons; ++b) down_[b] = up_[b] = false;
  backPressed_ = false;
  scrollDelta_ = {0, 0};
  tapsHeld_.swap(tapsBegun_);
  tapsBegun_.clear();

  size_t consumed = 0;
  for (; consumed < queue_.size(); ++consumed) {
    const Event& e = queue_[consumed];
    const bool touchEvent = e.kind == EventKind::TouchDown || e.kind == EventKind::TouchMove ||
                            e.kind == EventKind::TouchUp || e.kind == EventKind::TouchCancel;
    auto touch = touchEvent ? std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.id; })
                            : touches_.end();
    bool lifting = e.kind == EventKind::TouchUp || e.kind == EventKind::TouchCancel;
    // A touch that already lifted or began this frame keeps that phase: later events of the
    // same finger wait for the next frame, so no phase is ever lost.
    if (touch != touches_.end() && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled))
      break;
    if (touch != touches_.end() && touch->phase == TouchPhase::Began && lifting) {
      if (e.kind == EventKind::TouchUp) tapsBegun_.push_back(e.id);
      break;
    }
    // A tap that began and lifted between two frames is held still for one frame first.
    if (touch != touches_.end() && e.kind == EventKind::TouchUp &&
        std::find(tapsHeld_.begin(), tapsHeld_.end(), e.id) != tapsHeld_.end())
      break;
    switch (e.kind) {
      case EventKind::MouseDown:
        if (!rawHeld_[e.id]) down_[e.id] = true;
        rawHeld_[e.id] = true;
        break;
      case EventKind::MouseUp:
        if (rawHeld_[e.id]) up_[e.id] = true;
        rawHeld_[e.id] = false;
        break;
      case EventKind::MouseMove: mousePosition_ = e.position; break;
      case EventKind::Back: backPressed_ = true; break;
      case EventKind::Wheel: scrollDelta_ += e.position; break;
      case EventKind::TouchDown:
        if (touch == touches_.end()) touches_.push_back({e.id, e.position, {0, 0}, TouchPhase::Began});
        break;
      case EventKind::TouchMove:
        if (touch != touches_.end() && touch->position != e.position) {
          touch->deltaPosition += e.position - touch->position;
          touch->position = e.position;
          if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
        }
        break;
      case EventKind::TouchUp:
        if (touch != touches_.end()) touch->phase = TouchPhase::Ended;
        break;
      case EventKind::TouchCancel:
        if (touch != touches_.end()) touch->phase = TouchPhase::Canceled;
        break;
      case EventKind::ReleaseAll:
        for (int b = 0; b < kButtons; ++b) {
          if (rawHeld_[b]) up_[b] = true;
          rawHeld_[b] = false;
        }
        for (Touch& t : touches_)
          if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
        break;
    }
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(consumed));
  // A press and release inside one frame still holds for this frame: the shortest tap counts.
  for (int b = 0; b < kButtons; ++b) held_[b] = rawHeld_[b] || down_[b];
}

namespace {
const InputState* current() {
  Engine* e = Engine::current();
  return e ? e->system<InputState>() : nullptr;
}
}  // namespace

bool Input::getMouseButton(int b) {
  auto* s = current();
  return s && s->mouseHeld(b);
}
bool Input::getMouseButtonDown(int b) {
  auto* s = current();
  return s && s->mouseDown(b);
}
bool Input::getMouseButtonUp(int b) {
  auto* s = current();
  return s && s->mouseUp(b);
}
Vector2 Input::mousePosition() {
  auto* s = current();
  return s ? s->mousePosition() : Vector2{0, 0};
}
int Input::touchCount() {
  auto* s = current();
  return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::getTouch(int index) {
  auto* s = current();
  if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
  return s->touches()[static_cast<size_t>(index)];
}
bool Input::backKeyPressed() {
  auto* s = current();
  return s && s->backPressed();
}
Vector2 Input::mouseScrollDelta() {
  auto* s = current();
  return s ? s->mouseScrollDelta() : Vector2{0, 0};
}

}  // namespace platform
