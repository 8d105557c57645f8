#pragma once
// Game controllers plugged in (at launch or while running), and their rumble, which stands in
// for the phone's vibration and haptic tick. Needs SDL's game-controller subsystem.

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _SDL_GameController SDL_GameController;

namespace platform {

class Controllers {
 public:
  Controllers() = default;
  ~Controllers();
  Controllers(const Controllers&) = delete;
  Controllers& operator=(const Controllers&) = delete;

  // A device was added (SDL's device index); opening one already open does nothing.
  void add(int deviceIndex);
  // A controller went away (SDL's instance id). False when it was not one of ours.
  bool remove(int32_t instanceId);
  size_t count() const { return open_.size(); }

  // Rumbles every controller that can; strengths 0..1. Returns whether any did.
  bool rumble(float low, float high, uint32_t milliseconds);

 private:
  std::vector<SDL_GameController*> open_;
};

}  // namespace platform
