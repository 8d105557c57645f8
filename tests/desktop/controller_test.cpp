// A controller plugged in while the game runs (SDL's virtual joystick): its A button holds
// the primary button, B is the back key, its rumble is the vibration and the haptic tick,
// and unplugging it leaves nothing held.

#include <vector>

#include "desktop_fixture.h"
#include "platform/audio/audio_system.h"

namespace velmora::test {
namespace {

struct Rumbles {
  std::vector<std::pair<Uint16, Uint16>> calls;
};

int SDLCALL Rumble(void* userdata, Uint16 low, Uint16 high) {
  static_cast<Rumbles*>(userdata)->calls.emplace_back(low, high);
  return 0;
}

TEST(DesktopController, PluggedInWhileRunningPlaysAndRumbles) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  // An offscreen window never has the focus, and SDL keeps pad input from unfocused games.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  ASSERT_EQ(d.window->controllers().count(), 0u);
  EXPECT_FALSE(platform::Haptics::hapticTick()) << "nothing to tick with";

  Rumbles rumbles;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.nbuttons = 2;
  desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_B);
  desc.name = "test pad";
  desc.userdata = &rumbles;
  desc.Rumble = Rumble;
  int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
  d.step();
  ASSERT_EQ(d.window->controllers().count(), 1u);
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  d.step();
  EXPECT_TRUE(d.input().mouseDown(0));
  d.step();
  EXPECT_TRUE(d.input().mouseHeld(0));

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  d.step();
  EXPECT_TRUE(d.input().backPressed());

  EXPECT_TRUE(platform::Haptics::hapticTick());
  platform::Haptics::vibrate();
  ASSERT_EQ(rumbles.calls.size(), 2u);
  EXPECT_LT(rumbles.calls[0].second, rumbles.calls[1].second) << "the tick is lighter than the vibration";

  // Unplugged with A still down: the button lets go.
  SDL_JoystickDetachVirtual(device);
  d.step();
  EXPECT_EQ(d.window->controllers().count(), 0u);
  EXPECT_FALSE(d.input().mouseHeld(0));
  EXPECT_FALSE(platform::Haptics::hapticTick());
  SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

}  // namespace
}  // namespace velmora::test
