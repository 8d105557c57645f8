#pragma once
// The server's sense of time, passed in so tests can hold it still or move it by hand.

#include <atomic>
#include <cstdint>

namespace velmora::server {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since the UNIX epoch (UTC).
  virtual int64_t nowMs() = 0;
  int64_t nowSeconds() { return nowMs() / 1000; }
};

class SystemClock final : public Clock {
 public:
  int64_t nowMs() override;
};

// A clock that moves only when told to (thread-safe: the server reads it from its threads).
class ManualClock final : public Clock {
 public:
  explicit ManualClock(int64_t startMs) : ms_(startMs) {}
  int64_t nowMs() override { return ms_.load(); }
  void set(int64_t ms) { ms_.store(ms); }
  void advanceMs(int64_t ms) { ms_.fetch_add(ms); }

 private:
  std::atomic<int64_t> ms_;
};

}  // namespace velmora::server
