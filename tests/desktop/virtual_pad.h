#pragma once
// A controller plugged in through SDL's virtual joystick for as long as the object lives (or
// until unplug()); its rumble, if given, goes to the callback.

#include <SDL2/SDL.h>

namespace velmora::test {

struct VirtualPad {
  int device = -1;
  SDL_JoystickID id = -1;
  explicit VirtualPad(int(SDLCALL* rumble)(void*, Uint16, Uint16) = nullptr, void* userdata = nullptr) {
    // An offscreen window never has the focus, and SDL keeps pad input from unfocused games.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = 2;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_B);
    desc.name = "test pad";
    desc.userdata = userdata;
    desc.Rumble = rumble;
    device = SDL_JoystickAttachVirtualEx(&desc);
    if (device >= 0) id = SDL_JoystickGetDeviceInstanceID(device);
  }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;
  void unplug() {
    if (device >= 0) SDL_JoystickDetachVirtual(device);
    device = -1;
  }
  ~VirtualPad() {
    unplug();
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
  }
};

}  // namespace velmora::test
