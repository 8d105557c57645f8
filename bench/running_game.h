#pragma once
// The real main scene below a fresh data directory, past the first-run menu, with a run going
// that never ends: the avatar is parked by the caller.

#include <filesystem>
#include <functional>

#include "platform/engine.h"

namespace velmora {
class PlayerController;
}

namespace velmora::bench {

struct RunningGame {
  std::filesystem::path dir;
  platform::Engine engine;

  // `beforeFirstFrame` runs once the scene is asked for (e.g. to size the screen); `park`
  // keeps the avatar out of harm's way; then `warmFrames` frames run.
  RunningGame(const char* name, const std::function<void(platform::Engine&)>& beforeFirstFrame,
              const std::function<void(PlayerController&)>& park, int warmFrames);
  ~RunningGame();
  RunningGame(const RunningGame&) = delete;
  RunningGame& operator=(const RunningGame&) = delete;
};

}  // namespace velmora::bench
