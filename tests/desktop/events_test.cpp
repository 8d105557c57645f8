// Window events as the game sees them: focus, pause and quit; keys and pad buttons by name,
// climbing and going back through their bindings, the mouse as the primary button; fingers as
// touches with the phone's phases.

#include <string>
#include <tuple>
#include <vector>

#include "desktop_fixture.h"

namespace velmora::test {
namespace {

using platform::TouchPhase;

// Writes down the application events it receives.
class AppProbe final : public platform::Component {
 public:
  std::vector<std::string> events;
  void OnApplicationFocus(bool f) override { events.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { events.push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { events.push_back("quit"); }
};

TEST(DesktopEvents, WindowStateBecomesFocusPauseAndQuit) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  auto* probe = d.engine->createObject("probe")->addComponent<AppProbe>();
  platform::Application::notifyFocus(true);  // the launch focus, as the game's start-up sends it
  d.step();
  ASSERT_EQ(probe->events, std::vector<std::string>{"focus"});

  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(platform::Application::isFocused());
  d.send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_TRUE(platform::Application::isPaused());
  d.send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_FALSE(platform::Application::isPaused());
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // A restore of a window that was never minimised (un-maximise) is no resume.
  d.send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_EQ(probe->events, (std::vector<std::string>{"focus", "blur", "pause", "resume", "focus"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(d.engine->run(100), 0);
  EXPECT_TRUE(d.engine->quitRequested());
  EXPECT_EQ(probe->events.back(), "quit");
}

TEST(DesktopEvents, EachClimbSourceHoldsTheClimbAndOnlyTheMousePresses) {
  struct Case {
    const char* name;
    SDL_Event press, release;
    bool mouse;
  };
  const Case cases[] = {
      {"space", Key(SDLK_SPACE, true), Key(SDLK_SPACE, false), false},
      {"up arrow", Key(SDLK_UP, true), Key(SDLK_UP, false), false},
      {"left mouse", MouseButton(SDL_BUTTON_LEFT, true, 10, 10), MouseButton(SDL_BUTTON_LEFT, false, 10, 10), true},
      {"pad A", PadButton(SDL_CONTROLLER_BUTTON_A, true), PadButton(SDL_CONTROLLER_BUTTON_A, false), false},
  };
  Desktop d;
  ASSERT_TRUE(d.ok());
  const auto climb = platform::InputAction::Climb;
  for (const Case& c : cases) {
    d.send(c.press);
    EXPECT_EQ(d.input().mouseDown(0), c.mouse) << c.name;
    EXPECT_EQ(d.input().actionHeld(climb), !c.mouse) << c.name;
    d.step();
    EXPECT_EQ(d.input().mouseHeld(0) || d.input().actionHeld(climb), true) << c.name;
    d.send(c.release);
    EXPECT_FALSE(d.input().mouseHeld(0)) << c.name;
    EXPECT_FALSE(d.input().actionHeld(climb)) << c.name;
  }
}

TEST(DesktopEvents, KeysAndPadButtonsArriveBySdlsNames) {
  struct Case {
    const char* name;
    SDL_Event press, release;
    platform::Key key;
    platform::PadButton pad;
  };
  using K = platform::Key;
  using P = platform::PadButton;
  const Case cases[] = {
      {"return", Key(SDLK_RETURN, true), Key(SDLK_RETURN, false), K::Return, P::Count},
      {"tab", Key(SDLK_TAB, true), Key(SDLK_TAB, false), K::Tab, P::Count},
      {"left shift", Key(SDLK_LSHIFT, true), Key(SDLK_LSHIFT, false), K::LeftShift, P::Count},
      {"w", Key(SDLK_w, true), Key(SDLK_w, false), K::W, P::Count},
      {"7", Key(SDLK_7, true), Key(SDLK_7, false), K::Digit7, P::Count},
      {"keypad enter", Key(SDLK_KP_ENTER, true), Key(SDLK_KP_ENTER, false), K::KeypadEnter, P::Count},
      {"pad d-pad left", PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), PadButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false),
       K::Count, P::DPadLeft},
      {"pad start", PadButton(SDL_CONTROLLER_BUTTON_START, true), PadButton(SDL_CONTROLLER_BUTTON_START, false), K::Count,
       P::Start},
  };
  Desktop d;
  ASSERT_TRUE(d.ok());
  for (const Case& c : cases) {
    d.send(c.press);
    if (c.key != K::Count) {
      EXPECT_TRUE(d.input().keyPressed(c.key)) << c.name;
      EXPECT_EQ(d.input().lastDevice(), platform::InputDevice::Keyboard) << c.name;
    } else {
      EXPECT_TRUE(d.input().padPressed(c.pad)) << c.name;
      EXPECT_EQ(d.input().lastDevice(), platform::InputDevice::Pad) << c.name;
    }
    d.send(c.release);
    EXPECT_TRUE(c.key != K::Count ? d.input().keyReleased(c.key) : d.input().padReleased(c.pad)) << c.name;
  }
}

TEST(DesktopEvents, TheClimbStaysHeldWhileAnySourceHoldsIt) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  const auto climb = platform::InputAction::Climb;
  d.send(Key(SDLK_SPACE, true));
  d.send(PadButton(SDL_CONTROLLER_BUTTON_A, true, 3));
  d.send(Key(SDLK_SPACE, true, /*repeat=*/true));
  d.send(Key(SDLK_SPACE, false));
  EXPECT_TRUE(d.input().actionHeld(climb)) << "the pad still holds it";
  // The pad goes away while its button is down: nothing stays pressed.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;
  d.send(removed);
  d.step();
  EXPECT_FALSE(d.input().actionHeld(climb));
}

TEST(DesktopEvents, TheLeftStickLeansAsTheDPad) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  auto axis = [](SDL_GameControllerAxis a, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = value;
    return e;
  };
  d.send(axis(SDL_CONTROLLER_AXIS_LEFTX, 30000));
  EXPECT_TRUE(d.input().padPressed(platform::PadButton::DPadRight));
  d.send(axis(SDL_CONTROLLER_AXIS_LEFTX, 14000));  // easing back, not yet near the middle
  EXPECT_TRUE(d.input().padHeld(platform::PadButton::DPadRight));
  d.send(axis(SDL_CONTROLLER_AXIS_LEFTX, 2000));
  EXPECT_TRUE(d.input().padReleased(platform::PadButton::DPadRight));
  d.send(axis(SDL_CONTROLLER_AXIS_LEFTY, -30000));  // SDL's y points down: pushed away is up
  EXPECT_TRUE(d.input().padPressed(platform::PadButton::DPadUp));
  d.send(axis(SDL_CONTROLLER_AXIS_LEFTY, 30000));  // straight over to down
  EXPECT_TRUE(d.input().padPressed(platform::PadButton::DPadDown));
  EXPECT_FALSE(d.input().padHeld(platform::PadButton::DPadUp));
}

TEST(DesktopEvents, KeysAndPadsNeverPressTheCursor) {
  Desktop d;  // 540 x 960
  ASSERT_TRUE(d.ok());
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 60;
  d.send(move);
  for (const auto& [name, press, release] :
       {std::tuple{"space", Key(SDLK_SPACE, true), Key(SDLK_SPACE, false)},
        std::tuple{"pad A", PadButton(SDL_CONTROLLER_BUTTON_A, true), PadButton(SDL_CONTROLLER_BUTTON_A, false)}}) {
    d.send(press);
    EXPECT_FALSE(d.input().mouseHeld(0)) << name;
    move.motion.x = 200;
    d.send(move);
    EXPECT_EQ(d.input().mousePosition(), platform::Vector2(200, 900)) << name << ": the cursor moves as ever";
    d.send(release);
    EXPECT_FALSE(d.input().mouseUp(0)) << name;
    move.motion.x = 100;
    d.send(move);
  }
  // The mouse's own press is where the cursor is.
  d.send(MouseButton(SDL_BUTTON_LEFT, true, 30, 40));
  EXPECT_EQ(d.input().mousePosition(), platform::Vector2(30, 920));
}

TEST(DesktopEvents, LosingFocusReleasesEverythingHeld) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  d.send(Key(SDLK_UP, true));
  d.send(MouseButton(SDL_BUTTON_LEFT, true, 10, 10));
  d.send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(d.input().mouseHeld(0));
  EXPECT_FALSE(d.input().keyHeld(platform::Key::Up));
  EXPECT_FALSE(d.input().actionHeld(platform::InputAction::Climb));
  ASSERT_EQ(d.input().touches().size(), 1u);
  EXPECT_EQ(d.input().touches()[0].phase, TouchPhase::Canceled);
  // The key's release after focus came back changes nothing; a later press works again.
  d.send(Key(SDLK_UP, false));
  EXPECT_FALSE(d.input().keyReleased(platform::Key::Up));
  d.send(Key(SDLK_UP, true));
  EXPECT_TRUE(d.input().keyPressed(platform::Key::Up));
  EXPECT_TRUE(d.input().actionHeld(platform::InputAction::Climb));
}

TEST(DesktopEvents, BackKeys) {
  const std::pair<const char*, SDL_Event> backs[] = {
      {"escape", Key(SDLK_ESCAPE, true)},
      {"backspace", Key(SDLK_BACKSPACE, true)},
      {"pad B", PadButton(SDL_CONTROLLER_BUTTON_B, true)},
  };
  const std::pair<const char*, SDL_Event> others[] = {
      {"escape released", Key(SDLK_ESCAPE, false)},
      {"escape repeat", Key(SDLK_ESCAPE, true, true)},
      {"pad B released", PadButton(SDL_CONTROLLER_BUTTON_B, false)},
      {"enter", Key(SDLK_RETURN, true)},
  };
  Desktop d;
  ASSERT_TRUE(d.ok());
  for (const auto& [name, event] : backs) {
    d.send(event);
    EXPECT_TRUE(d.input().backPressed()) << name;
    d.step();
    EXPECT_FALSE(d.input().backPressed()) << name << ": one frame only";
  }
  for (const auto& [name, event] : others) {
    d.send(event);
    EXPECT_FALSE(d.input().backPressed()) << name;
  }
}

TEST(DesktopEvents, MousePositionsArePixelsFromTheBottomLeft) {
  Desktop d;  // 540 x 960
  ASSERT_TRUE(d.ok());
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 100;
  move.motion.y = 60;
  d.send(move);
  EXPECT_EQ(d.input().mousePosition(), platform::Vector2(100, 900));
  d.send(MouseButton(SDL_BUTTON_RIGHT, true, 20, 0));
  EXPECT_TRUE(d.input().mouseDown(1));
  EXPECT_FALSE(d.input().mouseHeld(0));
  EXPECT_EQ(d.input().mousePosition(), platform::Vector2(20, 960));
  // SDL's mouse copy of a touch is not a second press.
  d.send(MouseButton(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID));
  EXPECT_FALSE(d.input().mouseDown(0));
}

TEST(DesktopEvents, TheWheelAndTouchpadScrollInNotches) {
  Desktop d;
  ASSERT_TRUE(d.ok());
  auto wheel = [](float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.x = static_cast<Sint32>(x);
    e.wheel.y = static_cast<Sint32>(y);
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    return e;
  };
  SDL_Event notch = wheel(0, -1), swipe = wheel(0.5f, 0.25f);
  SDL_PushEvent(&notch);
  SDL_PushEvent(&swipe);
  d.step();
  EXPECT_EQ(d.input().mouseScrollDelta(), platform::Vector2(0.5f, -0.75f)) << "a frame's wheel events add up";
  d.send(wheel(0, 3, SDL_TOUCH_MOUSEID));
  EXPECT_EQ(d.input().mouseScrollDelta(), platform::Vector2(0, 0)) << "nothing from SDL's mouse copy of a touch";
}

TEST(DesktopEvents, FingersFollowThePhonesTouchPhases) {
  Desktop d;  // 540 x 960
  ASSERT_TRUE(d.ok());
  auto touch = [&](size_t i) { return d.input().touches().at(i); };

  d.send(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
  ASSERT_EQ(d.input().touches().size(), 1u);
  EXPECT_EQ(touch(0).fingerId, 0);
  EXPECT_EQ(touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(touch(0).position, platform::Vector2(135, 720));
  d.step();
  EXPECT_EQ(touch(0).phase, TouchPhase::Stationary);

  d.send(Finger(SDL_FINGERDOWN, 2002, 0.5f, 0.5f));
  ASSERT_EQ(d.input().touches().size(), 2u);
  EXPECT_EQ(touch(1).fingerId, 1);

  d.send(Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.25f));
  EXPECT_EQ(touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(touch(0).deltaPosition, platform::Vector2(135, 0));
  EXPECT_EQ(touch(1).phase, TouchPhase::Stationary);

  d.send(Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
  EXPECT_EQ(touch(0).phase, TouchPhase::Ended);
  d.step();
  ASSERT_EQ(d.input().touches().size(), 1u);
  EXPECT_EQ(touch(0).fingerId, 1);

  // The freed number is the next finger's; motion of an unknown finger is ignored.
  d.send(Finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f));
  d.send(Finger(SDL_FINGERDOWN, 3003, 0.1f, 0.1f));
  ASSERT_EQ(d.input().touches().size(), 2u);
  EXPECT_EQ(touch(1).fingerId, 0);
  EXPECT_EQ(touch(1).phase, TouchPhase::Began);
}

}  // namespace
}  // namespace velmora::test
