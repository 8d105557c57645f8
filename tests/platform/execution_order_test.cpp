// Execution order: lower orders run first in Awake, Start and the updates of one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/shortcuts.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

std::vector<std::string> g_calls;

template <char Name>
struct Recorder : Component {
  void Awake() override { g_calls.push_back(std::string("awake ") + Name); }
  void Start() override { g_calls.push_back(std::string("start ") + Name); }
  void Update() override { g_calls.push_back(std::string("update ") + Name); }
  void LateUpdate() override { g_calls.push_back(std::string("late ") + Name); }
};
using A = Recorder<'a'>;
using B = Recorder<'b'>;
using C = Recorder<'c'>;

struct Orders : ::testing::Test {
  void SetUp() override { g_calls.clear(); }
  void TearDown() override { ExecutionOrder::clear(); }
};

TEST_F(Orders, LowerFirstThenCreationOrder) {
  ExecutionOrder::set<B>(-100);
  ExecutionOrder::set<C>(50);
  TestEngine t([](Engine& e) {
    SceneObject* hub = e.createObject("hub");
    hub->addComponent<C>();
    hub->addComponent<A>();
    hub->addComponent<B>();
  });
  t.step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"awake b", "awake a", "awake c", "start b", "start a", "start c",
                                               "update b", "update a", "update c", "late b", "late a", "late c"}));
}

TEST_F(Orders, AComponentAddedLaterTakesItsPlaceFromTheNextFrame) {
  ExecutionOrder::set<B>(-100);
  TestEngine t([](Engine& e) { e.createObject("a")->addComponent<A>(); });
  t.step();
  t->createObject("b")->addComponent<B>();  // between frames, as a spawner would
  g_calls.clear();
  t.step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"start b", "update b", "update a", "late b", "late a"}));
}

// The hub's first frame: one manager kills every running animation, another starts the menu's
// fold and tap-to-start pulse. Whatever order the scene adds them in, the kill comes first.
struct Killer : Component {
  void Start() override { Tweens::killAll(); }
};
struct Starter : Component {
  Tween fold, pulse;
  void Start() override {
    SceneObject* menu = engine().find("menu");
    fold = Tweens::scale(menu->transform(), 0.0f, 0.35f);
    pulse = Tweens::scale(menu->transform(), 1.1f, 0.5f).setLoops(-1, LoopType::Yoyo);
  }
};

TEST_F(Orders, TheFirstFrameKillComesBeforeWhatTheHubStarts) {
  ExecutionOrder::set<Killer>(-100);
  Ref<Starter> starter;
  TestEngine t([&](Engine& e) {
    e.createObject("menu");
    SceneObject* hub = e.createObject("hub");
    starter = hub->addComponent<Starter>();
    hub->addComponent<Killer>();  // added last, runs first
  });
  t.step(2);
  EXPECT_TRUE(starter->fold.isActive()) << "the fold survives the first frame";
  EXPECT_TRUE(starter->pulse.isActive()) << "the pulse survives the first frame";
}

}  // namespace
