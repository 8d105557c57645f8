#pragma once
// SDL's millisecond count as SDL_mixer (and any library outside SDL) reads it in these tests:
// the real one, or 0 for a number of reads, as in the first millisecond after SDL starts.

namespace velmora::test {

// The next `reads` reads of SDL_GetTicks() outside SDL itself give 0; the rest of the scope
// reads the real count again.
class TicksReadZero {
 public:
  explicit TicksReadZero(int reads);
  ~TicksReadZero();
  TicksReadZero(const TicksReadZero&) = delete;
  TicksReadZero& operator=(const TicksReadZero&) = delete;
  // Zero reads given so far in this scope.
  int given() const;

 private:
  int start_;
};

}  // namespace velmora::test
