// The application's launch focus reaches the main scene once it has started, after a loading
// scene, and never again on reloads; later changes reach whatever is alive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/application.h"
#include "support/test_engine.h"

using namespace platform;
using velmora::test::TestEngine;

namespace {

std::vector<std::string> g_events;

struct Listener : Component {
  std::string scene;
  explicit Listener(std::string s) : scene(std::move(s)) {}
  void OnApplicationFocus(bool hasFocus) override {
    g_events.push_back(scene + (hasStarted() ? "" : " (not started)") + (hasFocus ? ": focus" : ": blur"));
  }
};

// A loading scene that moves on to the main one a few frames later.
struct Loader : Component {
  int frames = 0;
  void Update() override {
    if (++frames == 3) engine().scenes().loadSceneAsync("Main");
  }
};

struct Game {
  TestEngine t{[](Engine& e) {
    SceneObject* o = e.createObject("loading");
    o->addComponent<Listener>("loading");
    o->addComponent<Loader>();
  }};
  Game() {
    Application::reset();
    g_events.clear();
    t->scenes().addScene("Main", [](Engine& e) { e.createObject("hub")->addComponent<Listener>("main"); });
    t->setLaunchScene("Main");
  }
  ~Game() { Application::reset(); }
  bool inMain() { return t->scenes().activeSceneName() == "Main"; }
};

TEST(LaunchFocus, ReachesTheMainSceneOnceItHasStartedAndIsNotRepeatedOnReload) {
  Game g;
  Application::notifyFocus(true);  // as the backend does at launch, before the first frame
  ASSERT_TRUE(g.t.stepUntil([&] { return g.inMain(); }, 60));
  EXPECT_EQ(g_events, std::vector<std::string>{"main: focus"}) << "held past the loading scene";
  EXPECT_TRUE(g.t->launchSceneStarted());

  g.t->scenes().reloadActiveScene();
  g.t.step(3);
  EXPECT_EQ(g_events.size(), 1u) << "a reload does not launch again";

  Application::notifyFocus(false);
  Application::notifyFocus(true);
  g.t.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"main: focus", "main: blur", "main: focus"}));
}

TEST(LaunchFocus, ALossDuringLoadingCancelsItAndTheNextGainArrivesAsUsual) {
  Game g;
  Application::notifyFocus(true);
  g.t.step();
  Application::notifyFocus(false);  // the player switched away while the bar filled
  ASSERT_TRUE(g.t.stepUntil([&] { return g.inMain(); }, 60));
  g.t.step();
  EXPECT_EQ(g_events, std::vector<std::string>{"loading: blur"}) << "no focus for an unfocused window";

  Application::notifyFocus(true);
  g.t.step();
  EXPECT_EQ(g_events.back(), "main: focus");
}

TEST(LaunchFocus, WithoutANamedSceneTheFirstSceneGetsItAfterItsStart) {
  Application::reset();
  g_events.clear();
  TestEngine t([](Engine& e) { e.createObject("only")->addComponent<Listener>("first"); });
  Application::notifyFocus(true);
  t.step();
  EXPECT_EQ(g_events, std::vector<std::string>{"first: focus"});
  Application::reset();
}

}  // namespace
