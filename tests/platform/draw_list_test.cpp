// The UI's draw list is kept between frames while the shape of the scene stands: every change
// of activity, hierarchy, components or layers must show in the next frame's list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

// Canvas "front" (order 0): a, holder { b }, c. Canvas "back" (order 0, made later): d.
struct Scene {
  SceneObject *front, *a, *holder, *b, *c, *back, *d;
};

SceneObject* imageObject(Engine& e, const char* name, Transform* parent) {
  SceneObject* o = e.createObject(name, parent);
  RectTransform::of(*o).setSizeDelta({100, 100});
  o->addComponent<Image>();
  return o;
}

void build(Engine& e, Scene& s) {
  UISystem::of(e).setScreenSize({1080, 1920});
  s.front = e.createObject("front");
  s.front->addComponent<Canvas>();
  s.a = imageObject(e, "a", &s.front->transform());
  s.holder = e.createObject("holder", &s.front->transform());
  s.b = imageObject(e, "b", &s.holder->transform());
  s.c = imageObject(e, "c", &s.front->transform());
  s.back = e.createObject("back");
  s.back->addComponent<Canvas>();
  s.d = imageObject(e, "d", &s.back->transform());
}

std::vector<std::string> drawn(Engine& e) {
  std::vector<std::string> names;
  for (const auto& g : UISystem::of(e).drawList())
    if (Graphic* graphic = g.get()) names.push_back(graphic->gameObject()->name());
  return names;
}

TEST(DrawList, FollowsEveryChangeOfTheScenesShape) {
  using Names = std::vector<std::string>;
  struct Case {
    const char* what;
    std::function<void(Engine&, Scene&)> change;
    Names expected;
  };
  const Case cases[] = {
      {"nothing", [](Engine&, Scene&) {}, Names{"a", "b", "c", "d"}},
      {"object off", [](Engine&, Scene& s) { s.a->setActive(false); }, Names{"b", "c", "d"}},
      {"parent off", [](Engine&, Scene& s) { s.holder->setActive(false); }, Names{"a", "c", "d"}},
      {"graphic disabled", [](Engine&, Scene& s) { s.c->getComponent<Image>()->setEnabled(false); }, Names{"a", "b", "d"}},
      {"graphic added", [](Engine& e, Scene& s) { imageObject(e, "e", &s.holder->transform()); },
       Names{"a", "b", "e", "c", "d"}},
      {"graphic added to an object", [](Engine&, Scene& s) { s.holder->addComponent<Image>(); },
       Names{"a", "holder", "b", "c", "d"}},
      {"graphic destroyed", [](Engine& e, Scene& s) { e.destroy(s.b->getComponent<Image>()); }, Names{"a", "c", "d"}},
      {"object destroyed", [](Engine& e, Scene& s) { e.destroy(s.holder); }, Names{"a", "c", "d"}},
      {"children detached", [](Engine& e, Scene& s) { e.detachAndDestroyChildren(s.holder->transform()); },
       Names{"a", "c", "d"}},
      {"reparented", [](Engine&, Scene& s) { s.a->transform().setParent(&s.holder->transform()); },
       Names{"b", "a", "c", "d"}},
      {"moved to another layer", [](Engine&, Scene& s) { s.a->transform().setParent(&s.back->transform()); },
       Names{"b", "c", "d", "a"}},
      {"sibling order", [](Engine&, Scene& s) { s.c->transform().setAsFirstSibling(); }, Names{"c", "a", "b", "d"}},
      {"layer order", [](Engine&, Scene& s) { s.back->getComponent<Canvas>()->setSortingOrder(-1); },
       Names{"d", "a", "b", "c"}},
      {"layer off", [](Engine&, Scene& s) { s.back->setActive(false); }, Names{"a", "b", "c"}},
      {"layer disabled", [](Engine&, Scene& s) { s.front->getComponent<Canvas>()->setEnabled(false); }, Names{"d"}},
      {"moved out of every layer", [](Engine& e, Scene& s) {
         s.holder->transform().setParent(&e.createObject("world")->transform());
       }, Names{"a", "c", "d"}},
      {"moved in from outside", [](Engine& e, Scene& s) {
         SceneObject* world = e.createObject("world");
         imageObject(e, "w", &world->transform());
         world->transform().setParent(&s.holder->transform());
       }, Names{"a", "b", "w", "c", "d"}},
      {"taken to the root", [](Engine&, Scene& s) { s.b->transform().setParent(nullptr); }, Names{"a", "c", "d"}},
      {"destroyed at once", [](Engine& e, Scene& s) { e.destroyImmediate(s.c); }, Names{"a", "b", "d"}},
  };
  for (const Case& c : cases) {
    Scene s{};
    Screen::reset();
    TestEngine t([&](Engine& e) { build(e, s); });
    t.step(2);
    ASSERT_EQ(drawn(t.engine()), (Names{"a", "b", "c", "d"}));
    c.change(t.engine(), s);
    t.step();
    EXPECT_EQ(drawn(t.engine()), c.expected) << c.what;
    t.step();
    EXPECT_EQ(drawn(t.engine()), c.expected) << c.what << ", a frame later";
  }
  Screen::reset();
}

// The corridor recycles blocks and pickups every few frames: changes outside the canvases
// leave the list as it is, without a walk of the interface.
TEST(DrawList, ChangesOutsideTheLayersDoNotWalkThemAgain) {
  Scene s{};
  Screen::reset();
  SceneObject* world = nullptr;
  SceneObject* part = nullptr;
  TestEngine t([&](Engine& e) {
    build(e, s);
    world = e.createObject("world");
    part = e.createObject("part", &world->transform());
  });
  t.step(2);
  UISystem& ui = UISystem::of(t.engine());
  const uint64_t builds = ui.drawListBuilds();
  for (int frame = 0; frame < 10; ++frame) {
    part->setActive(frame % 2 == 0);
    SceneObject* made = t->createObject("pickup", &world->transform());
    made->addComponent<BoxCollider>();
    part->transform().setAsFirstSibling();
    t->destroy(made);
    t.step();
  }
  EXPECT_EQ(ui.drawListBuilds(), builds) << "walked again for changes outside every canvas";
  EXPECT_EQ(drawn(t.engine()), (std::vector<std::string>{"a", "b", "c", "d"}));
  s.a->setActive(false);
  t.step();
  EXPECT_GT(ui.drawListBuilds(), builds);
  EXPECT_EQ(drawn(t.engine()), (std::vector<std::string>{"b", "c", "d"}));
  Screen::reset();
}

TEST(DrawList, AnObjectSwitchedOffAndOnAgainIsDrawnAndHitAgain) {
  Scene s{};
  Screen::reset();
  TestEngine t([&](Engine& e) { build(e, s); });
  t.step();
  UISystem& ui = UISystem::of(t.engine());
  const Vector2 centre{540, 960};  // every image sits at the centre; "d" is on top
  EXPECT_EQ(ui.raycast(centre), s.d->getComponent<Image>());
  s.back->setActive(false);
  t.step();
  EXPECT_EQ(ui.raycast(centre), s.c->getComponent<Image>());
  s.back->setActive(true);
  t.step();
  EXPECT_EQ(ui.raycast(centre), s.d->getComponent<Image>());
  EXPECT_EQ(drawn(t.engine()), (std::vector<std::string>{"a", "b", "c", "d"}));
  Screen::reset();
}

}  // namespace
