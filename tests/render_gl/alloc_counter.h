#pragma once
// Counts every operator new in the picture test program, so a test can show that a frame
// allocates nothing. Not under AddressSanitizer, whose own operator new must pair with the
// delete of libraries built outside this program.
#include <cstddef>

namespace velmora::test {
size_t Allocations();
bool AllocationsCounted();
}
