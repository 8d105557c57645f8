#include "platform/automation/session_recording.h"

#include <charconv>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/services/crash_report.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// Where the pointer is this frame: the first live touch, else the mouse.
bool pointer(const InputState& input, Vector2& at) {
  for (const Touch& t : input.touches())
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
      at = t.position;
      return true;
    }
  at = input.mousePosition();
  // The player's own press: a short tap's added hold comes back by itself when the tap replays.
  return input.mouseHeldByPlayer(0);
}

}  // namespace

SessionRecorder& SessionRecorder::install(Engine& engine, size_t capacity) {
  InputState::of(engine);  // the input's frame view must be made before this reads it
  SessionRecorder* recorder = engine.system<SessionRecorder>();
  if (!recorder) recorder = engine.addSystem(std::make_unique<SessionRecorder>(capacity));
  return *recorder;
}

SessionRecorder::SessionRecorder(size_t capacity) : buffer_(new char[capacity]), capacity_(capacity) {
  CrashReport::attachRecorder(this);
}

SessionRecorder::~SessionRecorder() { CrashReport::detachRecorder(this); }

void SessionRecorder::line(uint64_t frame, std::string_view action, const Vector2* point, std::string_view name) {
  if (full_) return;
  char text[96];
  char* end = text + sizeof text;
  char* p = std::to_chars(text, end, frame).ptr;
  *p++ = ' ';
  std::memcpy(p, action.data(), action.size());
  p += action.size();
  if (point) {
    *p++ = ' ';
    p = std::to_chars(p, end, point->x).ptr;
    *p++ = ' ';
    p = std::to_chars(p, end, point->y).ptr;
  }
  if (!name.empty()) {  // key and button names are short (at most 12 characters)
    *p++ = ' ';
    std::memcpy(p, name.data(), name.size());
    p += name.size();
  }
  *p++ = '\n';
  const size_t n = static_cast<size_t>(p - text);
  const size_t size = size_.load(std::memory_order_relaxed);
  if (size + n > capacity_) {
    full_ = true;
    Log::warning("input recording full at frame " + std::to_string(frame) + "; later input is not kept");
    return;
  }
  std::memcpy(buffer_.get() + size, text, n);
  size_.store(size + n, std::memory_order_release);
}

void SessionRecorder::beginFrame(Engine& engine) {
  const InputState& input = InputState::of(engine);
  const uint64_t frame = engine.time().frameCount;
  // Script points have their origin at the top left; the input's is at the bottom left.
  const float height = UISystem::of(engine).screenSize().y;
  Vector2 at;
  const bool held = pointer(input, at);
  const Vector2 point{at.x, height - at.y};
  if (!held_ && !held && input.mouseDown(0) && input.mouseUp(0)) {  // pressed and released between two frames
    line(frame, "down", &point);
    line(frame, "up", nullptr);
  } else if (held && !held_) {
    line(frame, "down", &point);
  } else if (held && (at.x != last_.x || at.y != last_.y)) {
    line(frame, "move", &point);
  } else if (!held && held_) {
    line(frame, "up", nullptr);
  }
  held_ = held;
  last_ = at;
  if (input.deviceBackPressed()) line(frame, "back", nullptr);
  // A press and release between two frames is one "key" line; a hold, its two edges.
  auto edges = [&](bool& was, bool heldNow, bool pressed, std::string_view name, const char* tap, const char* down,
                   const char* up) {
    if (!was && !heldNow && pressed) line(frame, tap, nullptr, name);
    else if (heldNow && !was) line(frame, down, nullptr, name);
    else if (!heldNow && was) line(frame, up, nullptr, name);
    was = heldNow;
  };
  for (int i = 0; i < kKeyCount; ++i) {
    const auto k = static_cast<Key>(i);
    edges(keysHeld_[i], input.keyHeldByPlayer(k), input.keyPressed(k), KeyName(k), "key", "keydown", "keyup");
  }
  for (int i = 0; i < kPadButtonCount; ++i) {
    const auto b = static_cast<PadButton>(i);
    edges(padsHeld_[i], input.padHeldByPlayer(b), input.padPressed(b), PadButtonName(b), "pad", "paddown", "padup");
  }
  frames_.store(frame, std::memory_order_release);
}

}  // namespace platform
