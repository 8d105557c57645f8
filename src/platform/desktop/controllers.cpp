#include "platform/desktop/controllers.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

namespace {
Uint16 strength(float s) { return static_cast<Uint16>(std::clamp(s, 0.0f, 1.0f) * 65535.0f); }
}  // namespace

Controllers::~Controllers() {
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
}

void Controllers::add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  for (SDL_GameController* c : open_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::warning(std::string("controller: cannot open: ") + SDL_GetError());
    return;
  }
  open_.push_back(c);
  const char* name = SDL_GameControllerName(c);
  Log::line(std::string("controller connected: ") + (name ? name : "unnamed"));
}

bool Controllers::remove(int32_t instanceId) {
  auto it = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* c) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instanceId;
  });
  if (it == open_.end()) return false;
  SDL_GameControllerClose(*it);
  open_.erase(it);
  Log::line("controller disconnected");
  return true;
}

bool Controllers::rumble(float low, float high, uint32_t milliseconds) {
  bool any = false;
  for (SDL_GameController* c : open_)
    if (SDL_GameControllerHasRumble(c) && SDL_GameControllerRumble(c, strength(low), strength(high), milliseconds) == 0)
      any = true;
  return any;
}

}  // namespace platform
