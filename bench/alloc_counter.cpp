#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> g_allocations{0};
}

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VELMORA_COUNT_ALLOCATIONS
#define VELMORA_COUNT_ALLOCATIONS 1
#endif

namespace velmora::bench {
size_t allocations() { return g_allocations.load(std::memory_order_relaxed); }
bool allocationsCounted() { return VELMORA_COUNT_ALLOCATIONS; }
}  // namespace velmora::bench

#if VELMORA_COUNT_ALLOCATIONS
void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#endif
