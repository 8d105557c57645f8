#pragma once
// The running session's input, kept in memory as it happens so that a crash can be replayed.
//
// Each frame's primary pointer (mouse button 0 or the first touch), the device back key, keys
// and controller buttons become lines of the scripted-input format (input_script.h):
//   "12 down 540 960", "14 move 560 900", "20 up", "45 back", "50 keydown Space",
//   "61 keyup Space", "70 key Return" (pressed and released between two frames), "80 pad a",
//   "90 paddown a", "99 padup a"
// so the text after a recording's header replays with --replay. Wheel turns and the other
// mouse buttons are left out: the script format has no words for them.
//
// The text lives in one buffer allocated at install and never moved; appending never
// allocates. Its length is published after the bytes are in place, so a fatal-signal handler
// can write out whole lines at any moment without a lock (crash_report.h). A session that
// fills the buffer stops recording (the lines kept still replay from the start).
//
//   SessionRecorder::install(engine);     // before the first frame

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/engine_system.h"
#include "platform/core/math.h"
#include "platform/input/keys.h"
#include "platform/services/crash_report.h"

namespace platform {

class SessionRecorder final : public EngineSystem, public CrashRecording {
 public:
  // 8 MiB: hours of play (a held drag writes about 1 KiB a second). Untouched pages of the
  // buffer cost no memory.
  static constexpr size_t kDefaultCapacity = 8u << 20;

  static SessionRecorder& install(Engine& engine, size_t capacity = kDefaultCapacity);
  explicit SessionRecorder(size_t capacity);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // The lines so far (transient: valid until the next frame).
  std::string_view events() const { return {buffer_.get(), size_.load(std::memory_order_acquire)}; }
  // The last frame whose input is recorded.
  uint64_t frames() const override { return frames_.load(std::memory_order_acquire); }
  bool full() const { return full_; }

  // For the fatal-signal handler: the raw buffer and its published length.
  const char* data() const override { return buffer_.get(); }
  size_t publishedSize() const override { return size_.load(std::memory_order_acquire); }

  void beginFrame(Engine& engine) override;  // runs after the input's own frame view is made

 private:
  void line(uint64_t frame, std::string_view action, const Vector2* point, std::string_view name = {});

  std::unique_ptr<char[]> buffer_;
  size_t capacity_;
  std::atomic<size_t> size_{0};
  std::atomic<uint64_t> frames_{0};
  bool full_ = false;
  bool held_ = false;
  Vector2 last_{0, 0};
  bool keysHeld_[kKeyCount] = {};
  bool padsHeld_[kPadButtonCount] = {};
};

}  // namespace platform
