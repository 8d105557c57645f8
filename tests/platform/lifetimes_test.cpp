// Routines whose body belongs to another component, and what ends them.
#include <gtest/gtest.h>

#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

struct Guard {
  bool* destroyed;
  ~Guard() { *destroyed = true; }
};

// Stands for the camera: the body of its turn is its own member.
struct Spinner : Component {
  int turns = 0;
  bool* localsGone = nullptr;
  Routine Spin() {
    Guard g{localsGone};
    for (;;) {
      ++turns;  // touches *this: must never run once the spinner is gone
      co_await NextFrame{};
    }
  }
};

// Stands for the hub that starts another component's routine.
struct Starter : Component {};

struct Scene {
  Ref<Starter> starter;
  Ref<Spinner> spinner;
  TestEngine t{[this](Engine& e) {
    starter = e.createObject("hub")->addComponent<Starter>();
    spinner = e.createObject("camera")->addComponent<Spinner>();
  }};
  Scene() { t.step(); }
};

TEST(RoutineBodies, EndWithTheComponentWhoseBodyTheyRun) {
  struct Case {
    const char* what;
    void (*end)(Spinner&);
  };
  const Case cases[] = {
      {"its object destroyed", [](Spinner& s) { Destroy(s.gameObject()); }},
      {"the component destroyed", [](Spinner& s) { Destroy(&s); }},
      {"its object deactivated", [](Spinner& s) { s.gameObject()->setActive(false); }},
      {"its object destroyed at once", [](Spinner& s) { s.engine().destroyImmediate(s.gameObject()); }},
  };
  for (const Case& c : cases) {
    Scene s;
    bool localsGone = false;
    s.spinner->localsGone = &localsGone;
    RoutineHandle h = s.starter->startRoutine(s.spinner->Spin());
    s.t.step(3);
    ASSERT_TRUE(s.t->routines().isRunning(h)) << c.what;
    int turns = s.spinner->turns;

    c.end(*s.spinner);
    EXPECT_TRUE(localsGone) << c.what << ": the frame and its locals go at once";
    EXPECT_FALSE(s.t->routines().isRunning(h)) << c.what;
    if (s.spinner) {
      EXPECT_EQ(s.spinner->turns, turns) << c.what;
    }
    s.t.step(3);  // under ASan a resumed body would be a use after free here
    EXPECT_TRUE(s.starter) << c.what << ": the starter is untouched";
    if (s.spinner) {
      EXPECT_EQ(s.spinner->turns, turns) << c.what;
    }
  }
}

TEST(RoutineBodies, StarterEndingStillEndsThem) {
  Scene s;
  bool localsGone = false;
  s.spinner->localsGone = &localsGone;
  RoutineHandle h = s.starter->startRoutine(s.spinner->Spin());
  Destroy(s.starter->gameObject());
  EXPECT_TRUE(localsGone);
  EXPECT_FALSE(s.t->routines().isRunning(h));
}

TEST(RoutineBodies, AreNotStartedOnAComponentThatIsGoingOrInactive) {
  Scene s;
  bool localsGone = false;
  s.spinner->localsGone = &localsGone;
  Destroy(s.spinner->gameObject());
  LogCapture log;
  RoutineHandle h = s.starter->startRoutine(s.spinner->Spin());
  EXPECT_FALSE(h);
  EXPECT_EQ(s.spinner->turns, 0) << "the body never ran";
  EXPECT_TRUE(log.contains("not started"));
}

}  // namespace
