// Scene objects: deferred destruction, references that never dangle, hierarchy and activity.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

struct Counted : Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

TEST(Objects, DestroyTakesEffectAtTheEndOfTheFrame) {
  Ref<SceneObject> parent, child;
  Ref<Counted> component;
  struct Killer : Component {
    Ref<SceneObject> victim;
    bool aliveAfterDestroy = false;
    void Update() override {
      if (!victim) return;
      Destroy(victim.get());
      aliveAfterDestroy = static_cast<bool>(victim) && victim->isDestroying();
    }
  };
  Killer* killer = nullptr;
  TestEngine t([&](Engine& e) {
    parent = e.createObject("parent");
    child = e.createObject("child", &parent->transform());
    component = child->addComponent<Counted>();
    killer = e.createObject("killer")->addComponent<Killer>();
  });
  t.step();
  Counted::destroyed = 0;
  killer->victim = parent;
  t.step();
  EXPECT_TRUE(killer->aliveAfterDestroy) << "still readable during the frame it was destroyed in";
  EXPECT_FALSE(parent);
  EXPECT_FALSE(child) << "children go with their parent";
  EXPECT_FALSE(component);
  EXPECT_EQ(component.get(), nullptr);
  EXPECT_EQ(Counted::destroyed, 1);
  EXPECT_EQ(t->objectCount(), 1u);
}

TEST(Objects, AStaleReferenceNeverReachesANewObjectInTheSameSlot) {
  TestEngine t;
  t.step();
  Ref<SceneObject> old = t->createObject("old");
  Destroy(old.get());
  t.step();
  // Slots are reused; the generation tells the new tenant from the old one.
  std::vector<Ref<SceneObject>> fresh;
  for (int i = 0; i < 10; ++i) fresh.push_back(t->createObject("new"));
  EXPECT_FALSE(old);
  for (auto& f : fresh) EXPECT_TRUE(f);
}

TEST(Objects, DestroyingTwiceAndFromOnDestroyIsSafe) {
  struct Chain : Component {
    Ref<SceneObject> next;
    void OnDestroy() override {
      ++Counted::destroyed;
      if (next) Destroy(next.get());
    }
  };
  Ref<SceneObject> a, b;
  TestEngine t([&](Engine& e) {
    a = e.createObject("a");
    b = e.createObject("b");
    a->addComponent<Chain>()->next = b;
    b->addComponent<Chain>()->next = a;  // destroys its destroyer: must not loop or crash
  });
  t.step();
  Counted::destroyed = 0;
  Destroy(a.get());
  Destroy(a.get());
  t.step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(Counted::destroyed, 2);
}

TEST(Objects, DestroyingOneComponentKeepsTheObject) {
  Ref<SceneObject> o;
  Ref<Counted> c;
  TestEngine t([&](Engine& e) {
    o = e.createObject("o");
    c = o->addComponent<Counted>();
  });
  t.step();
  Destroy(c.get());
  EXPECT_TRUE(c);
  t.step();
  EXPECT_FALSE(c);
  EXPECT_TRUE(o);
  EXPECT_EQ(o->getComponent<Counted>(), nullptr);
}

TEST(Objects, ActivityFollowsTheParents) {
  TestEngine t;
  t.step();
  SceneObject* root = t->createObject("root");
  SceneObject* mid = t->createObject("mid", &root->transform());
  SceneObject* leaf = t->createObject("leaf", &mid->transform());
  root->setActive(false);
  EXPECT_TRUE(leaf->activeSelf());
  EXPECT_FALSE(leaf->activeInHierarchy());
  EXPECT_EQ(t->find("leaf"), nullptr) << "find skips inactive objects";
  mid->transform().setParent(nullptr);
  EXPECT_TRUE(leaf->activeInHierarchy()) << "moving out from under an inactive parent reactivates";
  EXPECT_EQ(t->find("leaf"), leaf);
}

TEST(Objects, TransformKeepsOrDropsTheWorldValuesOnReparent) {
  TestEngine t;
  t.step();
  SceneObject* parent = t->createObject("parent");
  parent->transform().setPosition({10, 0, 0});
  parent->transform().setLocalScale({2, 2, 2});
  parent->transform().setLocalEulerAngles({0, 0, 90});

  SceneObject* kept = t->createObject("kept");
  kept->transform().setPosition({10, 4, 0});
  kept->transform().setParent(&parent->transform(), true);
  EXPECT_NEAR(glm::distance(kept->transform().position(), Vector3(10, 4, 0)), 0, 1e-4);
  EXPECT_NEAR(kept->transform().lossyScale().x, 1, 1e-5);
  EXPECT_NEAR(kept->transform().localPosition().x, 2, 1e-4) << "(0,4) in a parent turned 90 and scaled 2";

  SceneObject* moved = t->createObject("moved");
  moved->transform().setLocalPosition({1, 0, 0});
  moved->transform().setParent(&parent->transform(), false);
  EXPECT_NEAR(glm::distance(moved->transform().position(), Vector3(10, 2, 0)), 0, 1e-4);

  parent->transform().translate({0, 0, 5});
  EXPECT_NEAR(moved->transform().position().z, 5, 1e-5) << "children follow a moved parent";

  EXPECT_EQ(parent->transform().childCount(), 2);
  EXPECT_EQ(parent->transform().child(0), &kept->transform());
  EXPECT_EQ(parent->transform().child(5), nullptr);
  moved->transform().setSiblingIndex(0);
  EXPECT_EQ(moved->transform().siblingIndex(), 0);
  EXPECT_EQ(kept->transform().siblingIndex(), 1);
  parent->transform().setParent(&kept->transform());
  EXPECT_EQ(parent->transform().parent(), nullptr) << "a parent cannot move under its own child";
}

TEST(Objects, ComponentsAreFoundByTypeOnObjectsChildrenAndScene) {
  struct A : Component {};
  struct B : Component {};
  TestEngine t;
  t.step();
  SceneObject* root = t->createObject("root");
  SceneObject* child = t->createObject("child", &root->transform());
  A* a = child->addComponent<A>();
  EXPECT_EQ(root->getComponent<A>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<A>(), a);
  EXPECT_EQ(child->getComponentInParent<A>(), a);
  EXPECT_EQ(t->findObjectOfType<A>(), a);
  EXPECT_EQ(t->findObjectOfType<B>(), nullptr);
  child->setActive(false);
  EXPECT_EQ(root->getComponentInChildren<A>(), nullptr);
  EXPECT_EQ(root->getComponentInChildren<A>(true), a);
}

// Lookups by a final type compare the type alone; they must answer as a cast would, also for
// a component whose Component part does not start the object.
struct Plain : Component {};
struct Sealed final : Plain {};
struct Other final : Component {};
struct Mixin {
  virtual ~Mixin() = default;
  int padding = 7;
};
struct SealedAfterMixin final : Mixin, Component {};

TEST(Objects, FinalTypesAreFoundAsTheirBasesAre) {
  TestEngine t;
  t.step();
  SceneObject* o = t->createObject("o");
  Plain* plain = o->addComponent<Plain>();
  Sealed* sealed = o->addComponent<Sealed>();
  SealedAfterMixin* mixed = o->addComponent<SealedAfterMixin>();
  EXPECT_EQ(o->getComponent<Plain>(), plain) << "the first that is one";
  EXPECT_EQ(o->getComponent<Sealed>(), sealed) << "not its base, listed before it";
  EXPECT_EQ(o->getComponent<const Sealed>(), sealed);
  EXPECT_EQ(o->getComponent<SealedAfterMixin>(), mixed) << "the Component part sits after the mixin";
  EXPECT_EQ(static_cast<Mixin*>(o->getComponent<SealedAfterMixin>())->padding, 7);
  EXPECT_EQ(o->getComponent<Other>(), nullptr);
  std::vector<Sealed*> all;
  o->addComponent<Sealed>();
  o->getComponents(all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], sealed);
  EXPECT_EQ(ComponentAs<Sealed>(nullptr), nullptr);
  EXPECT_EQ(ComponentAs<Other>(plain), nullptr);
  EXPECT_EQ(ComponentAs<Sealed>(static_cast<Component*>(sealed)), sealed);
}

struct Manager : Component, Singleton<Manager> {
  bool registered = false;
  void Awake() override { registered = registerInstance(this); }
};

TEST(Objects, ASecondSingletonRemovesItselfAndADestroyedOneIsAbsent) {
  Manager* first = nullptr;
  Manager* second = nullptr;
  TestEngine t([&](Engine& e) {
    first = e.createObject("first")->addComponent<Manager>();
    second = e.createObject("second")->addComponent<Manager>();
  });
  t.step();
  EXPECT_TRUE(first->registered);
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_EQ(t->find("second")->getComponent<Manager>(), nullptr) << "only the duplicate component went";
  t->scenes().reloadActiveScene();
  t.step();
  ASSERT_NE(Manager::Instance(), nullptr) << "the reloaded scene's instance takes over";
  EXPECT_EQ(Manager::Instance()->gameObject()->name(), "first");
}

}  // namespace

namespace {

TEST(DetachAndDestroy, EmptiesAHolderAtOnceAndDestroysAtTheEndOfTheFrame) {
  Ref<SceneObject> holder;
  TestEngine t([&](Engine& e) {
    holder = e.createObject("holder");
    for (const char* name : {"card 1", "card 2", "card 3"}) e.createObject(name, &holder->transform());
  });
  t.step();
  Ref<SceneObject> old = holder->transform().child(1)->gameObject();
  size_t roots = t->roots().size();

  t->detachAndDestroyChildren(holder->transform());
  EXPECT_EQ(holder->transform().childCount(), 0);
  EXPECT_EQ(t->find("card 2"), nullptr) << "searches no longer see the old cards";
  EXPECT_EQ(t->roots().size(), roots) << "they do not become roots either";
  EXPECT_TRUE(old) << "destroyed at the end of the frame, not now";
  EXPECT_TRUE(old->isDestroying());

  SceneObject* fresh = t->createObject("card 1", &holder->transform());
  EXPECT_EQ(fresh->transform().siblingIndex(), 0) << "new cards count from the start";
  t.step();
  EXPECT_FALSE(old);
  EXPECT_EQ(holder->transform().childCount(), 1);
  EXPECT_EQ(t->find("card 1"), fresh);
}

// Makes a new root object when destroyed, as a careless OnDestroy might.
struct Spawner : Component {
  void OnDestroy() override { engine().createObject("made while unloading"); }
};

TEST(SceneUnload, DestroysRootsMadeDuringTheUnload) {
  bool built = false;
  TestEngine t([&](Engine& e) {
    if (!std::exchange(built, true)) e.createObject("first")->addComponent<Spawner>();
  });
  t.step();
  t->scenes().reloadActiveScene();
  t.step();
  EXPECT_EQ(t->find("made while unloading"), nullptr) << "it belonged to the old scene";
  EXPECT_EQ(t->objectCount(), 0u);
}

}  // namespace
