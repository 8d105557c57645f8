#pragma once
// Counts every operator new in the program that links alloc_counter.cpp (the benchmarks, the
// picture tests), so a frame can be shown to allocate nothing. Not under AddressSanitizer,
// whose own operator new must pair with the delete of libraries built outside the program.
#include <cstddef>

namespace velmora::bench {
size_t allocations();
bool allocationsCounted();
}  // namespace velmora::bench
