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
void InputState::keyDown(Key k) {
  if (static_cast<int>(k) < kKeyCount) queue_.push_back({EventKind::KeyDown, static_cast<int>(k), {}});
}
void InputState::keyUp(Key k) {
  if (static_cast<int>(k) < kKeyCount) queue_.push_back({EventKind::KeyUp, static_cast<int>(k), {}});
}
void InputState::padButton(PadButton b, bool down) {
  if (static_cast<int>(b) < kPadButtonCount)
    queue_.push_back({down ? EventKind::PadDown : EventKind::PadUp, static_cast<int>(b), {}});
}

const InputState::Switch InputState::kNoSwitch{};

// A key or button event; false when it must wait for the next frame (it would hide an edge).
bool InputState::switchEvent(Switch& s, bool down, bool isKey, int code) {
  if (down) {
    if (s.up) return false;  // released this frame already: the new press is the next frame's
    if (s.raw) return true;
    if (capturing_) {
      capturing_ = false;
      if (isKey) capturedKey_ = static_cast<Key>(code);
      else capturedPad_ = static_cast<PadButton>(code);
      s.raw = true;
      s.consumed = true;
      return true;
    }
    s.down = true;
    s.raw = true;
    lastDevice_ = isKey ? InputDevice::Keyboard : InputDevice::Pad;
    return true;
  }
  if (s.raw) s.up = true;
  s.raw = false;
  return true;
}

void InputState::settle(Switch& s, double now, double stepWait) {
  const auto stage = static_cast<TapStage>(s.stage);
  TapStage next = stage;
  if (s.raw) next = TapStage::None;
  else if (s.down) next = TapStage::Shown;
  else if (stage == TapStage::Shown) next = TapStage::WaitingForStep, s.mark = steps_, s.since = now;
  else if (stage == TapStage::WaitingForStep && (steps_ != s.mark || now - s.since > stepWait)) next = TapStage::None;
  s.stage = static_cast<uint8_t>(next);
  s.held = s.raw || next != TapStage::None;
}

bool InputState::actionHeld(InputAction action) const {
  const ActionBinding& b = bindings_.of(action);
  for (Key k : b.keys)
    if (k != Key::Count && key(k).held && !key(k).consumed) return true;
  return b.pad != PadButton::Count && pad(b.pad).held && !pad(b.pad).consumed;
}

void InputState::beginFrame(Engine& engine) {
  // Without physics steps (a stopped clock) a tap still ends, a little later than a step would.
  const double now = engine.time().unscaledTime;
  const double stepWait = 2.0 * engine.time().fixedDeltaTime;
  auto seen = [&](uint32_t mark, double since) { return steps_ != mark || now - since > stepWait; };
  // Touches that lifted last frame are gone; the rest start the frame as stationary.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0, 0};
  }
  for (int b = 0; b < kButtons; ++b) down_[b] = up_[b] = false;
  backPressed_ = deviceBack_ = false;
  scrollDelta_ = {0, 0};
  capturedKey_ = Key::Count;
  capturedPad_ = PadButton::Count;
  for (Switch* group : {keys_, pads_})
    for (int i = 0, n = group == keys_ ? kKeyCount : kPadButtonCount; i < n; ++i) {
      Switch& sw = group[i];
      sw.down = sw.up = false;
      if (!sw.held) sw.consumed = false;
    }
  // A tap's lift waits until a physics step has run after the frame that first showed it
  // still; a finger that is gone (cancelled) has nothing left to wait for.
  std::erase_if(taps_, [&](TouchTap& tap) {
    if (std::none_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == tap.fingerId; }))
      return true;
    if (tap.stage == TapStage::Queued) tap.stage = TapStage::Shown;
    else if (tap.stage == TapStage::Shown) tap.stage = TapStage::WaitingForStep, tap.stepMark = steps_, tap.since = now;
    else if (seen(tap.stepMark, tap.since)) return true;
    return false;
  });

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
      if (e.kind == EventKind::TouchUp && !tapping(e.id)) taps_.push_back({e.id, TapStage::Queued, 0, 0.0});
      break;
    }
    // A tap that began and lifted between two frames is held still first.
    if (touch != touches_.end() && e.kind == EventKind::TouchUp && tapping(e.id)) break;
    bool stop = false;
    switch (e.kind) {
      case EventKind::KeyDown:
      case EventKind::KeyUp:
      case EventKind::PadDown:
      case EventKind::PadUp: {
        const bool isKey = e.kind == EventKind::KeyDown || e.kind == EventKind::KeyUp;
        Switch& sw = isKey ? keys_[e.id] : pads_[e.id];
        if (!switchEvent(sw, e.kind == EventKind::KeyDown || e.kind == EventKind::PadDown, isKey, e.id)) stop = true;
        break;
      }
      case EventKind::MouseDown:
        lastDevice_ = InputDevice::Pointer;
        if (!rawHeld_[e.id]) down_[e.id] = true;
        rawHeld_[e.id] = true;
        break;
      case EventKind::MouseUp:
        if (rawHeld_[e.id]) up_[e.id] = true;
        rawHeld_[e.id] = false;
        break;
      case EventKind::MouseMove: mousePosition_ = e.position; break;
      case EventKind::Back: backPressed_ = deviceBack_ = true; break;
      case EventKind::Wheel:
        scrollDelta_ += e.position;
        lastDevice_ = InputDevice::Pointer;
        break;
      case EventKind::TouchDown:
        lastDevice_ = InputDevice::Pointer;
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
        for (TapStage& stage : buttonTaps_) stage = TapStage::None;
        for (Switch* group : {keys_, pads_})
          for (int i = 0, n = group == keys_ ? kKeyCount : kPadButtonCount; i < n; ++i) {
            Switch& sw = group[i];
            if (sw.raw) sw.up = true;
            sw.raw = false;
            sw.stage = static_cast<uint8_t>(TapStage::None);
          }
        capturing_ = false;
        break;
    }
    if (stop) break;
  }
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(consumed));
  // A press and release inside one frame still holds: for this frame and the next, and then
  // until a physics step has run after it, since the flight reads a frame's input on the
  // following steps and a frame may have none. The edges stay on the first frame.
  for (int b = 0; b < kButtons; ++b) {
    TapStage& stage = buttonTaps_[b];
    if (rawHeld_[b]) stage = TapStage::None;
    else if (down_[b]) stage = TapStage::Shown;
    else if (stage == TapStage::Shown) stage = TapStage::WaitingForStep, buttonTapMark_[b] = steps_, buttonTapSince_[b] = now;
    else if (stage == TapStage::WaitingForStep && seen(buttonTapMark_[b], buttonTapSince_[b])) stage = TapStage::None;
    held_[b] = rawHeld_[b] || stage != TapStage::None;
  }
  for (Switch& sw : keys_) settle(sw, now, stepWait);
  for (Switch& sw : pads_) settle(sw, now, stepWait);
  // The back action: the device back key, or a bound key or button that went down.
  const ActionBinding& back = bindings_.back;
  for (Key k : back.keys)
    if (k != Key::Count && key(k).down) backPressed_ = true;
  if (back.pad != PadButton::Count && pad(back.pad).down) backPressed_ = true;
}

bool InputState::tapping(int fingerId) const {
  return std::any_of(taps_.begin(), taps_.end(), [&](const TouchTap& t) { return t.fingerId == fingerId; });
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
bool Input::actionHeld(InputAction action) {
  auto* s = current();
  return s && s->actionHeld(action);
}
Vector2 Input::mouseScrollDelta() {
  auto* s = current();
  return s ? s->mouseScrollDelta() : Vector2{0, 0};
}

}  // namespace platform
