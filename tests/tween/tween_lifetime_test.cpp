// Value animations never outlive who made them: no callback after the maker is gone, and
// animations that belong to nothing end with the scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/tween/shortcuts.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

// Makes animations from its own code, the way a manager does.
struct Maker : Component {
  std::function<void(Maker&)> make;
  int* calls = nullptr;  // callbacks that reached this component (kept outside it)
  void hit() { ++*calls; }
  void Update() override {
    if (auto f = std::exchange(make, nullptr)) f(*this);
  }
};

// What each kind of target-less animation looks like when a manager makes it.
struct Kind {
  const char* name;
  void (*make)(Maker&);
};
const Kind kKinds[] = {
    {"sequence of an interval and a callback",
     [](Maker& m) { Tweens::sequence().appendInterval(0.5f).appendCallback([&m] { m.hit(); }); }},
    {"value with onComplete", [](Maker& m) { Tweens::value(0, 1, 0.5f, [&m](float) { m.hit(); }).onComplete([&m] { m.hit(); }); }},
    {"to with onUpdate",
     [](Maker& m) { Tweens::to([] { return 0.0f; }, [](float) {}, 1, 0.5f).onUpdate([&m] { m.hit(); }); }},
    {"a tween made by another tween's callback",
     [](Maker& m) {
       Tweens::sequence().appendInterval(0.1f).appendCallback([&m] { Tweens::value(0, 1, 0.5f, [&m](float) { m.hit(); }); });
     }},
};

// A scene with one manager that makes an animation of the given kind in its next Update.
struct ManagerScene {
  int calls = 0;
  Ref<Maker> maker;
  TestEngine t{[this](Engine& e) { maker = e.createObject("manager")->addComponent<Maker>(); }};
  explicit ManagerScene(const Kind& k) {
    t.step();
    maker->calls = &calls;
    maker->make = k.make;
  }
};

TEST(TweenLifetimes, EndSilentlyWhenTheirMakerIsDestroyed) {
  for (const Kind& k : kKinds) {
    ManagerScene s(k);
    auto& [calls, maker, t] = s;
    t.advance(0.2);
    int before = calls;
    Destroy(maker->gameObject());
    t.advance(1.0);
    EXPECT_EQ(calls, before) << k.name << ": no callback once the maker is gone";
    EXPECT_EQ(TweenSystem::of(t.engine()).activeCount(), 0u) << k.name;
  }
}

TEST(TweenLifetimes, RunToTheEndWhileTheirMakerLives) {
  for (const Kind& k : kKinds) {
    ManagerScene s(k);
    auto& [calls, maker, t] = s;
    t.advance(1.0);
    EXPECT_GT(calls, 0) << k.name;
    EXPECT_EQ(TweenSystem::of(t.engine()).activeCount(), 0u) << k.name;
  }
}

TEST(TweenLifetimes, ThoseOfNoOneEndAtSceneUnloadThoseOfASurvivorGoOn) {
  Ref<Maker> survivor;
  TestEngine t([&](Engine& e) {
    if (survivor) return;
    survivor = e.createObject("audio")->addComponent<Maker>();
    survivor->gameObject()->dontDestroyOnLoad();
  });
  t.step();
  int survivorCalls = 0;
  survivor->calls = &survivorCalls;
  int orphanCalls = 0;
  Tweens::sequence().appendInterval(0.5f).appendCallback([&] { ++orphanCalls; });  // made by no component
  survivor->make = [](Maker& m) { Tweens::sequence().appendInterval(0.5f).appendCallback([&m] { m.hit(); }); };
  t.step();

  t->scenes().reloadActiveScene();
  t.advance(1.0);
  EXPECT_EQ(orphanCalls, 0) << "an animation that belongs to nothing ends with its scene";
  ASSERT_TRUE(survivor);
  EXPECT_EQ(survivorCalls, 1) << "a surviving maker keeps its animations";
}

}  // namespace
