// The window's interruptions pause a run the way a phone pauses an app in the background:
// focus loss, minimise, a controller unplugged, a machine that slept. One pause, one resume,
// every held input let go, no frames while paused; the menus are never paused but by a
// minimise.

#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "desktop_fixture.h"
#include "platform/services/auto_pause.h"
#include "virtual_pad.h"

namespace velmora::test {
namespace {

using platform::AutoPause;

// Sends a Desktop the interruptions a player meets and watches the pause from three sides: the
// application's flag, whether the window sleeps, and the callbacks this component records. Each
// test first arms AutoPause for a run or for the menus, which decides whether a focus loss, a lost
// pad or a long gap counts. A pause from focus loss ends when the focus returns, while one from a
// pad or a gap waits for a fresh press. Window and key events are checked straight after send();
// pad changes and gaps are followed by a step() first.
class PauseProbe final : public platform::Component {
 public:
  // Compared as a whole list, because a second pause or resume leaves isPaused() looking right.
  std::vector<std::string> events;
  void OnApplicationPause(bool p) override { events.push_back(p ? "pause" : "resume"); }
};

struct WindowPause : ::testing::Test {
  Desktop d;
  PauseProbe* probe = nullptr;
  void SetUp() override {
    ASSERT_TRUE(d.ok());
    probe = d.engine->createObject("probe")->addComponent<PauseProbe>();
    // Focus is process-wide, so it is set here and not inherited from an earlier test.
    platform::Application::notifyFocus(true);
    d.step();
  }
  void arm(bool inRun) {
    AutoPause::of(*d.engine).arm(inRun);
  }
  std::string title() const { return SDL_GetWindowTitle(d.window->sdlWindow()); }
  SDL_Event padRemoved(SDL_JoystickID id) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = id;
    return e;
  }
};

TEST_F(WindowPause, FocusLossInARunPausesReleasesTheKeyAndResumesWithTheFocus) {
  arm(true);
  d.send(Key(SDLK_SPACE, true));
  ASSERT_TRUE(d.input().actionHeld(platform::InputAction::Climb));
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  EXPECT_FALSE(d.input().actionHeld(platform::InputAction::Climb)) << "the held key is let go";
  EXPECT_TRUE(platform::Application::isPaused());
  EXPECT_TRUE(d.window->asleep()) << "no frames run until the focus is back";
  EXPECT_EQ(Mix_Paused(-1), Mix_Playing(-1)) << "silent while paused";
  // Minimised on top of it: still one pause.
  d.send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  d.send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_TRUE(platform::Application::isPaused()) << "restored, but still without the focus";
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_FALSE(platform::Application::isPaused());
  EXPECT_FALSE(d.window->asleep());
  EXPECT_EQ(probe->events, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WindowPause, TheMenusAreNotPausedByFocusPadsOrSleep) {
  arm(false);
  VirtualPad pad;
  ASSERT_GE(pad.device, 0) << SDL_GetError();
  // The window takes up the new pad during a step, so the count is read after it.
  d.step();
  ASSERT_EQ(d.window->controllers().count(), 1u);
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  pad.unplug();
  d.step();
  d.window->noticeFrameGap(*d.engine, 30.0);
  d.step();
  EXPECT_FALSE(platform::Application::isPaused());
  EXPECT_FALSE(d.window->asleep());
  // An empty list also rules out a short pause that had already ended by the time the flags were
  // read.
  EXPECT_TRUE(probe->events.empty());
  // A minimise is the phone's background, in the menus too.
  d.send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(probe->events, std::vector<std::string>{"pause"});
  d.send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_EQ(probe->events, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WindowPause, AnUnpluggedPadPausesTheRunUntilThePlayerPressesAgain) {
  arm(true);
  VirtualPad pad;
  ASSERT_GE(pad.device, 0) << SDL_GetError();
  d.step();
  SDL_Joystick* stick = SDL_JoystickFromInstanceID(pad.id);
  ASSERT_NE(stick, nullptr);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  d.step();
  d.send(Key(SDLK_UP, true));  // a second hand on the keyboard
  ASSERT_TRUE(d.input().actionHeld(platform::InputAction::Climb));
  pad.unplug();
  d.step();
  EXPECT_FALSE(d.input().actionHeld(platform::InputAction::Climb)) << "every hold goes with the pad";
  EXPECT_TRUE(platform::Application::isPaused());
  EXPECT_NE(title().find("paused"), std::string::npos) << title();
  // Focus coming and going is not the player pressing.
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_TRUE(platform::Application::isPaused());
  d.send(Key(SDLK_UP, false));  // the old key's release is no press
  EXPECT_TRUE(platform::Application::isPaused());
  d.send(Key(SDLK_SPACE, true));
  EXPECT_FALSE(platform::Application::isPaused());
  EXPECT_TRUE(d.input().actionHeld(platform::InputAction::Climb)) << "the press that resumes also flies";
  EXPECT_EQ(title(), "Velmora");
  EXPECT_EQ(probe->events, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WindowPause, ASuspendSizedGapPausesTheRunAndAnOrdinaryOneDoesNot) {
  arm(true);
  // Measured against the constant, so the case stays just below the limit if that changes. The gap
  // is handed in as a number and nothing really sleeps.
  d.window->noticeFrameGap(*d.engine, AutoPause::kSleepGapSeconds * 0.9);
  d.step();
  EXPECT_FALSE(platform::Application::isPaused()) << "a slow frame is no sleep";
  d.window->noticeFrameGap(*d.engine, 600.0);
  d.step();
  EXPECT_TRUE(platform::Application::isPaused());
  // A gap during the pause must not add a second one, which would also ask for a second resume.
  d.window->noticeFrameGap(*d.engine, 600.0);  // and again: one pause
  d.step();
  d.send(MouseButton(SDL_BUTTON_LEFT, true, 10, 10));
  EXPECT_FALSE(platform::Application::isPaused());
  EXPECT_EQ(probe->events, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(WindowPause, NoFrameBeginsWhilePaused) {
  using Clock = std::chrono::steady_clock;
  arm(true);
  d.send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(d.window->asleep());
  // The focus comes back from another thread, after a rest that lets the frame start waiting
  // (it proves nothing by itself: the order is what the flag below shows).
  std::atomic<bool> focusSent{false};
  std::atomic<Clock::rep> sentAt{0};
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    sentAt = Clock::now().time_since_epoch().count();
    focusSent = true;
    SDL_Event back = WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    SDL_PushEvent(&back);
  });
  const double frame = d.window->frameSeconds();
  const auto returned = Clock::now();
  EXPECT_TRUE(focusSent) << "the frame waited for the focus";
  later.join();
  // The frame is one ordinary frame counted from the moment the focus came back, however
  // long the pause or slow the machine: none of the paused time is in it.
  const double sinceFocus = std::chrono::duration<double>(returned - Clock::time_point(Clock::duration(sentAt.load()))).count();
  EXPECT_LE(frame, 1.0 / 60 + sinceFocus + 1e-6) << "the time paused is no frame time";
  EXPECT_FALSE(platform::Application::isPaused());
}

}  // namespace
}  // namespace velmora::test
