#pragma once
// A file that many changes of one frame ask to write, written once at the end of that frame
// (step 10, after destroyed objects are removed and before the systems' endFrame, which so
// find it on disk; see engine.h) with whatever it holds by then. The quit's handlers count as
// a frame of their own: their writes are done once each when all have run. Asked outside a
// frame (tests between steps, start-up, teardown) or after that point of the frame, it writes
// at once, as nothing else could coalesce with it. A quit, a pause or a focus loss calls
// flush() to write what is pending without waiting for the frame's end.
//
//   PendingWrite save_{[this] { writeSaveFile(); }};
//   save_.request();   // any number of times in a frame
//   save_.flush();     // now, when one is pending
//
// The owner flushes before it goes (OnDestroy): the destructor only forgets the request. An
// engine that goes first writes what is still pending. Main thread only.

#include <functional>
#include <vector>

namespace platform {

class PendingWrites;

class PendingWrite {
 public:
  explicit PendingWrite(std::function<void()> write);
  ~PendingWrite();
  PendingWrite(const PendingWrite&) = delete;
  PendingWrite& operator=(const PendingWrite&) = delete;

  void request();
  void flush();
  bool pending() const { return queue_ != nullptr; }

 private:
  friend class PendingWrites;
  std::function<void()> write_;
  PendingWrites* queue_ = nullptr;  // the running engine's queue while a write is pending
};

// The engine's queue of pending writes, in the order they were first asked for.
class PendingWrites {
 public:
  PendingWrites() = default;
  ~PendingWrites();  // writes what is still pending
  PendingWrites(const PendingWrites&) = delete;
  PendingWrites& operator=(const PendingWrites&) = delete;

  // Writes everything pending now (the engine's end of frame); requests write at once from
  // then until beginFrame.
  void writeAll();
  void beginFrame() { closed_ = false; }

 private:
  friend class PendingWrite;
  void add(PendingWrite& w);
  void remove(PendingWrite& w);
  std::vector<PendingWrite*> queue_;
  bool closed_ = false;
};

}  // namespace platform
