// Which components the frame visits: Start for those waiting for it, the update phases for
// the types that declare them, in execution order then creation order, under the activity
// rules of objects and their parents.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/templates.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

std::vector<std::string> g_log;

// Logs its callbacks under its name; hooks let a test act from inside one.
struct Probe : Component {
  std::string name;
  std::function<void(Probe&)> onStart, onUpdate;
  void Start() override {
    g_log.push_back("start " + name);
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { g_log.push_back("fixed " + name); }
  void Update() override {
    g_log.push_back("update " + name);
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { g_log.push_back("late " + name); }
};
// Same callbacks, another type, so it can carry its own execution order.
struct Early : Probe {};

Probe* addProbe(SceneObject* o, std::string name) {
  auto* p = o->addComponent<Probe>();
  p->name = std::move(name);
  return p;
}

// Drops the fixed and late entries, to read the Start and Update order alone.
std::vector<std::string> startsAndUpdates() {
  std::vector<std::string> out;
  for (const auto& line : g_log)
    if (line.starts_with("start") || line.starts_with("update")) out.push_back(line);
  return out;
}

constexpr double kOneFixedStepPerFrame = 0.02;

struct FramePhases : ::testing::Test {
  void SetUp() override { g_log.clear(); }
  void TearDown() override { ExecutionOrder::clear(); }
};

// --- which callbacks a type declares ---------------------------------------------------------

struct StartOnly : Component {
  void Start() override {}
};
struct UpdateOnly : Component {
  void Update() override {}
};
struct UpdateAndLate : UpdateOnly {
  void LateUpdate() override {}
};
class PrivateFixed : public Component {
  void FixedUpdate() override {}
};

static_assert(FramePhasesOf<Component>() == 0);
static_assert(FramePhasesOf<StartOnly>() == 0);
static_assert(FramePhasesOf<UpdateOnly>() == FramePhase::kUpdate);
static_assert(FramePhasesOf<UpdateAndLate>() == (FramePhase::kUpdate | FramePhase::kLateUpdate));
static_assert(FramePhasesOf<PrivateFixed>() == FramePhase::kFixedUpdate);  // counted though not nameable
static_assert(FramePhasesOf<Probe>() == FramePhase::kAll);
static_assert(FramePhasesOf<Early>() == FramePhase::kAll);

TEST_F(FramePhases, EveryWayOfMakingAComponentKeepsItsCallbacks) {
  ComponentTypes::add<Probe>("FramePhasesProbe");
  TestEngine t([](Engine& e) {
    addProbe(e.createObject("typed"), "typed");
    auto made = ComponentTypes::create("FramePhasesProbe");
    static_cast<Probe*>(made.get())->name = "registered";
    e.createObject("registered")->addComponent(std::move(made));
    // Made without its concrete type: the engine cannot tell, so it calls everything.
    auto plain = std::unique_ptr<Component>(new Probe);
    static_cast<Probe*>(plain.get())->name = "plain";
    Component* c = e.createObject("plain")->addComponent(std::move(plain));
    EXPECT_EQ(c->framePhases(), FramePhase::kAll);
  }, kOneFixedStepPerFrame);
  t.step(2);
  for (const char* name : {"typed", "registered", "plain"})
    for (const char* phase : {"fixed ", "update ", "late "})
      EXPECT_EQ(std::count(g_log.begin(), g_log.end(), std::string(phase) + name), 2) << phase << name;
}

// --- Start -----------------------------------------------------------------------------------

TEST_F(FramePhases, StartWaitsForActivityAndKeepsTheOrder) {
  ExecutionOrder::set<Early>(-10);
  SceneObject* hidden = nullptr;
  Probe* disabled = nullptr;
  TestEngine t([&](Engine& e) {
    hidden = e.createObject("hidden");
    addProbe(hidden, "hidden");
    hidden->setActive(false);  // before the batch ends: it wakes when first activated
    addProbe(e.createObject("plain"), "plain");
    disabled = addProbe(e.createObject("disabled"), "disabled");
    disabled->setEnabled(false);
    auto* early = e.createObject("early")->addComponent<Early>();
    early->name = "early";
  });
  t.step();
  EXPECT_EQ(startsAndUpdates(), (std::vector<std::string>{"start early", "start plain", "update early", "update plain"}));

  // Woken and enabled between frames: both start next frame, then update in creation order.
  g_log.clear();
  hidden->setActive(true);
  disabled->setEnabled(true);
  t.step();
  EXPECT_EQ(startsAndUpdates(), (std::vector<std::string>{"start hidden", "start disabled", "update early",
                                                          "update hidden", "update plain", "update disabled"}));

  // Off and on again: no second Start.
  g_log.clear();
  hidden->setActive(false);
  disabled->setEnabled(false);
  t.step();
  hidden->setActive(true);
  disabled->setEnabled(true);
  t.step();
  EXPECT_EQ(std::count_if(g_log.begin(), g_log.end(), [](const std::string& l) { return l.starts_with("start"); }), 0);
}

TEST_F(FramePhases, AStartSeesActivationsOnlyAheadOfItself) {
  SceneObject* behind = nullptr;
  SceneObject* ahead = nullptr;
  Probe* middle = nullptr;
  TestEngine t;
  t.step();  // loads the empty scene
  // Made between frames: everything wakes now, and the two holders go off before any Start.
  SceneObject* behindHolder = t->createObject("behind holder");
  behind = t->createObject("behind", &behindHolder->transform());
  addProbe(behind, "behind");
  middle = addProbe(t->createObject("middle"), "middle");
  SceneObject* aheadHolder = t->createObject("ahead holder");
  ahead = t->createObject("ahead", &aheadHolder->transform());
  addProbe(ahead, "ahead");
  behindHolder->setActive(false);
  aheadHolder->setActive(false);
  middle->onStart = [&](Probe&) {
    behindHolder->setActive(true);
    aheadHolder->setActive(true);
  };
  t.step();
  // "ahead" comes after "middle": this pass reaches it. "behind" was passed: next frame.
  EXPECT_EQ(startsAndUpdates(), (std::vector<std::string>{"start middle", "start ahead", "update middle", "update ahead"}));
  g_log.clear();
  t.step();
  EXPECT_EQ(startsAndUpdates(), (std::vector<std::string>{"start behind", "update behind", "update middle", "update ahead"}));
}

TEST_F(FramePhases, ComponentsMadeByAStartStartInTheSamePassWhateverTheirOrder) {
  ExecutionOrder::set<Early>(-10);
  TestEngine t([](Engine& e) {
    Probe* maker = addProbe(e.createObject("maker"), "maker");
    maker->onStart = [](Probe& self) {
      auto* early = self.engine().createObject("made early")->addComponent<Early>();
      early->name = "made early";
      addProbe(self.engine().createObject("made"), "made");
    };
  });
  t.step();
  EXPECT_EQ(startsAndUpdates(), (std::vector<std::string>{"start maker", "start made early", "start made",
                                                          "update maker", "update made early", "update made"}));
  // From the next frame on they take their places by order.
  g_log.clear();
  t.step();
  EXPECT_EQ(startsAndUpdates(), (std::vector<std::string>{"update made early", "update maker", "update made"}));
}

TEST_F(FramePhases, ADestroyedComponentNeverStarts) {
  Probe* second = nullptr;
  TestEngine t([&](Engine& e) {
    Probe* first = addProbe(e.createObject("first"), "first");
    second = addProbe(e.createObject("second"), "second");
    first->onStart = [&](Probe& self) { self.engine().destroy(second); };
  });
  t.step();
  EXPECT_EQ(startsAndUpdates(), (std::vector<std::string>{"start first", "update first"}));

  // One waiting for its first frame, one waiting for its object to come on again: both go.
  addProbe(t->createObject("queued"), "queued");
  SceneObject* waiting = t->createObject("waiting");
  addProbe(waiting, "waiting");
  waiting->setActive(false);
  t.step();
  g_log.clear();
  SceneObject* queued = t->createObject("queued again");
  addProbe(queued, "queued again");
  t->destroy(queued);
  t->destroy(waiting);
  waiting->setActive(true);
  t.step(2);
  EXPECT_EQ(startsAndUpdates(), (std::vector<std::string>{"update first", "update queued", "update first", "update queued"}));
}

// --- the update phases -----------------------------------------------------------------------

TEST_F(FramePhases, UpdatesSkipWhatAnEarlierUpdateSwitchedOffOrDestroyed) {
  struct Case {
    const char* what;
    std::function<void(SceneObject& parent, SceneObject& target, Probe& targetProbe)> act;
  };
  const Case cases[] = {
      {"object off", [](SceneObject&, SceneObject& o, Probe&) { o.setActive(false); }},
      {"parent off", [](SceneObject& p, SceneObject&, Probe&) { p.setActive(false); }},
      {"component off", [](SceneObject&, SceneObject&, Probe& c) { c.setEnabled(false); }},
      {"object destroyed", [](SceneObject&, SceneObject& o, Probe&) { o.engine().destroy(&o); }},
      {"component destroyed", [](SceneObject&, SceneObject& o, Probe& c) { o.engine().destroy(&c); }},
  };
  for (const Case& c : cases) {
    g_log.clear();
    SceneObject* parent = nullptr;
    SceneObject* target = nullptr;
    Probe* targetProbe = nullptr;
    Probe* actor = nullptr;
    TestEngine t([&](Engine& e) {
      actor = addProbe(e.createObject("actor"), "actor");
      parent = e.createObject("parent");
      target = e.createObject("target", &parent->transform());
      targetProbe = addProbe(target, "target");
      addProbe(e.createObject("after"), "after");
    }, kOneFixedStepPerFrame);
    t.step();
    g_log.clear();
    bool acted = false;
    actor->onUpdate = [&](Probe&) {
      if (acted) return;
      acted = true;
      c.act(*parent, *target, *targetProbe);
    };
    t.step(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"fixed actor", "fixed target", "fixed after", "update actor",
                                               "update after", "late actor", "late after", "fixed actor",
                                               "fixed after", "update actor", "update after", "late actor",
                                               "late after"}))
        << c.what;
  }
}

TEST_F(FramePhases, TheOrderHoldsAfterRemovalsAndLateArrivals) {
  ExecutionOrder::set<Early>(-10);
  std::vector<Probe*> probes;
  TestEngine t([&](Engine& e) {
    for (const char* name : {"a", "b", "c", "d"}) probes.push_back(addProbe(e.createObject(name), name));
  });
  t.step();
  t->destroy(probes[1]->gameObject());
  t.step();  // removed at its end
  auto* early = t->createObject("early")->addComponent<Early>();
  early->name = "early";
  addProbe(t->createObject("e"), "e");
  t->destroy(probes[2]);
  g_log.clear();
  t.step();
  EXPECT_EQ(startsAndUpdates(),
            (std::vector<std::string>{"start early", "start e", "update early", "update a", "update d", "update e"}));
}

TEST_F(FramePhases, InvokesFindTheirMethodWhateverTheLengthOfItsName) {
  struct Invokable : Component {
    std::vector<std::string> called;
    bool InvokeMethod(std::string_view name) override {
      called.emplace_back(name);
      return true;
    }
  };
  Invokable* target = nullptr;
  TestEngine t([&](Engine& e) { target = e.createObject("i")->addComponent<Invokable>(); });
  t.step();
  for (size_t length : {1u, 15u, 16u, 46u, 47u, 48u, 90u}) {
    std::string kept(length, 'k'), cancelled(length, 'c');
    kept.back() = 'K';
    target->called.clear();
    target->invoke(kept, 0.05f);
    target->invoke(cancelled, 0.05f);
    EXPECT_TRUE(target->isInvoking(kept)) << length;
    EXPECT_FALSE(target->isInvoking(kept.substr(0, length - 1) + "x")) << length;
    target->cancelInvoke(cancelled);
    EXPECT_FALSE(target->isInvoking(cancelled)) << length;
    t.step(5);
    EXPECT_EQ(target->called, (std::vector<std::string>{kept})) << length;
  }
}

}  // namespace
