// Coroutine frames of routines, reused. Games start the same few routines over and over (a
// power-up timer, a colour fade), so ended frames wait on a free list per size class. The
// lists only grow to the most frames of a size alive at once.
#include <new>

#include "platform/core/routine.h"

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_PLAIN_ROUTINE_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_PLAIN_ROUTINE_FRAMES 1
#endif
#endif

namespace platform {

#ifdef VELMORA_PLAIN_ROUTINE_FRAMES
// Under the address sanitizer every frame is its own allocation, so a use after the end of a
// routine is still caught.
void* Routine::promise_type::operator new(std::size_t size) { return ::operator new(size); }
void Routine::promise_type::operator delete(void* frame, std::size_t) noexcept { ::operator delete(frame); }
#else
namespace {
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB; larger ones are plain allocations

struct FreeFrame {
  FreeFrame* next;
};
thread_local FreeFrame* t_free[kClasses] = {};

std::size_t sizeClass(std::size_t size) { return (size + kGrain - 1) / kGrain; }  // 1 for 1..64 bytes
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = sizeClass(size);
  if (c == 0 || c > kClasses) return ::operator new(size);
  if (FreeFrame* f = t_free[c - 1]) {
    t_free[c - 1] = f->next;
    return f;
  }
  return ::operator new(c * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = sizeClass(size);
  if (c == 0 || c > kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = t_free[c - 1];
  t_free[c - 1] = f;
}
#endif

}  // namespace platform
