// The interruption pause: which causes pause, what ends each one, and that causes which meet
// make one pause and one resume for the game.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/services/auto_pause.h"
#include "platform/services/application.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

class PauseProbe final : public Component {
 public:
  std::string heard;
  void OnApplicationPause(bool p) override { heard += p ? "P" : "R"; }
};

TEST(AutoPause, CausesPauseAndEndAsThePlayerExpects) {
  using Step = std::function<void(AutoPause&)>;
  const auto lose = [](Interruption c) { return Step([c](AutoPause& p) { p.interrupt(c); }); };
  const auto end = [](Interruption c) { return Step([c](AutoPause& p) { p.clear(c); }); };
  const Step press = [](AutoPause& p) { p.press(); };
  struct Case {
    const char* name;
    bool armed;
    std::vector<Step> steps;
    std::string heard;  // P: pause, R: resume, as the game receives them
    bool pausedAfter;
  };
  const Case cases[] = {
      {"menus: focus, pad and sleep go by", false,
       {lose(Interruption::FocusLost), lose(Interruption::ControllerLost), lose(Interruption::Slept)}, "", false},
      {"menus: a minimise is the phone's background", false,
       {lose(Interruption::Minimised), end(Interruption::Minimised)}, "PR", false},
      {"run: focus lost and back", true, {lose(Interruption::FocusLost), end(Interruption::FocusLost)}, "PR", false},
      {"run: a press does not bring the focus back", true, {lose(Interruption::FocusLost), press}, "P", true},
      {"run: pad lost waits for a press", true,
       {lose(Interruption::ControllerLost), end(Interruption::FocusLost), press}, "PR", false},
      {"run: sleep waits for a press", true, {lose(Interruption::Slept), press}, "PR", false},
      {"run: focus lost, then minimised, restored, focus back", true,
       {lose(Interruption::FocusLost), lose(Interruption::Minimised), end(Interruption::Minimised),
        end(Interruption::FocusLost)},
       "PR", false},
      {"run: the same cause twice is one", true,
       {lose(Interruption::FocusLost), lose(Interruption::FocusLost), end(Interruption::FocusLost)}, "PR", false},
      {"run: an end without a pause is nothing", true, {end(Interruption::FocusLost), press}, "", false},
  };
  for (const Case& c : cases) {
    Application::reset();
    PauseProbe* probe = nullptr;
    TestEngine t([&](Engine& e) { probe = e.createObject("probe")->addComponent<PauseProbe>(); });
    t.step();
    AutoPause& pause = AutoPause::of(t.engine());
    pause.arm(c.armed);
    for (const Step& s : c.steps) {
      s(pause);
      t.step();
    }
    EXPECT_EQ(probe->heard, c.heard) << c.name;
    EXPECT_EQ(pause.paused(), c.pausedAfter) << c.name;
    EXPECT_EQ(Application::isPaused(), c.pausedAfter) << c.name;
  }
  Application::reset();
}

TEST(AutoPause, TheGameArmsItAndASceneUnloadDisarmsIt) {
  TestEngine t([](Engine&) {});
  t.step();
  AutoPause::setArmed(true);
  EXPECT_TRUE(AutoPause::of(t.engine()).armed());
  t->scenes().loadScene(0);
  t.step();
  EXPECT_FALSE(AutoPause::of(t.engine()).armed()) << "the next scene arms it when it means to";
  EXPECT_TRUE(AutoPause::isSleepGap(AutoPause::kSleepGapSeconds + 0.01));
  EXPECT_FALSE(AutoPause::isSleepGap(1.0 / 3)) << "the longest frame the engine counts";
}

}  // namespace
