// A controller plugged in while the game runs (SDL's virtual joystick): its A button holds
// the primary button, B is the back key, its rumble is the vibration and the haptic tick,
// and unplugging it leaves nothing held.

#include <vector>

#include "desktop_fixture.h"
#include "platform/audio/audio_system.h"
#include "virtual_pad.h"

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
  ASSERT_EQ(d.window->controllers().count(), 0u);
  EXPECT_FALSE(platform::Haptics::hapticTick()) << "nothing to tick with";

  Rumbles rumbles;
  VirtualPad pad(Rumble, &rumbles);
  ASSERT_GE(pad.device, 0) << SDL_GetError();
  const SDL_JoystickID id = pad.id;
  d.step();
  ASSERT_EQ(d.window->controllers().count(), 1u);
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
  ASSERT_NE(stick, nullptr);

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  d.step();
  EXPECT_TRUE(d.input().padPressed(platform::PadButton::A));
  d.step();
  EXPECT_TRUE(d.input().actionHeld(platform::InputAction::Climb));

  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  d.step();
  EXPECT_TRUE(d.input().backPressed());

  EXPECT_TRUE(platform::Haptics::hapticTick());
  platform::Haptics::vibrate();
  ASSERT_EQ(rumbles.calls.size(), 2u);
  EXPECT_LT(rumbles.calls[0].second, rumbles.calls[1].second) << "the tick is lighter than the vibration";

  // Unplugged with A still down: the button lets go.
  pad.unplug();
  d.step();
  EXPECT_EQ(d.window->controllers().count(), 0u);
  EXPECT_FALSE(d.input().actionHeld(platform::InputAction::Climb));
  EXPECT_FALSE(platform::Haptics::hapticTick());
}

}  // namespace
}  // namespace velmora::test
