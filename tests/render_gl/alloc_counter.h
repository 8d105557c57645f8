#pragma once
// Counts every operator new in the picture test program, so a test can show that a frame
// allocates nothing.
#include <cstddef>

namespace velmora::test {
size_t Allocations();
}
