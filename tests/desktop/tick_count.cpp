#include "tick_count.h"

#include <SDL2/SDL_timer.h>
#include <dlfcn.h>

#include <atomic>

namespace velmora::test {
namespace {
std::atomic<int> zeroReadsLeft{0};
std::atomic<int> zeroReadsGiven{0};
}  // namespace

TicksReadZero::TicksReadZero(int reads) : start_(zeroReadsGiven.load()) { zeroReadsLeft = reads; }
TicksReadZero::~TicksReadZero() { zeroReadsLeft = 0; }
int TicksReadZero::given() const { return zeroReadsGiven.load() - start_; }

}  // namespace velmora::test

// The program's own definition comes before libSDL2's for every library that calls it
// (SDL_mixer among them); SDL's internal reads go to its own implementation.
extern "C" Uint32 SDL_GetTicks(void) {
  using namespace velmora::test;
  static const auto real = reinterpret_cast<Uint32 (*)()>(dlsym(RTLD_NEXT, "SDL_GetTicks"));
  for (int left = zeroReadsLeft.load(); left > 0;)
    if (zeroReadsLeft.compare_exchange_weak(left, left - 1)) {
      ++zeroReadsGiven;
      return 0;
    }
  return real();
}
