// The loading screen as the application opens on it: the theme's sky, the logo and the bar
// inside the window in either orientation, and its fade over the main scene after the switch.

#include <gtest/gtest.h>

#include <vector>

#include "data/content_paths.h"
#include "flow/loading.h"
#include "flow/loading_fade.h"
#include "flow_fixture.h"
#include "platform/ui/ui.h"
#include "scenes/game_scenes.h"

namespace velmora::test {
namespace {

struct LoadingScreen : ::testing::Test {
  TempDir dir;
  std::unique_ptr<TestEngine> t;
  void SetUp() override {
    // The data root must point at the temporary directory before the preferences are reloaded, or
    // they would be read from the previous root.
    platform::Paths::setDataRoot(dir.path());
    platform::Preferences::reload();
    platform::Application::reset();
  }
  // `asyncFrames` sets how long the load of the next scene takes and so how long the loading
  // screen stays. It and the window size are set before the scene is loaded, so that the screen
  // opens with both in place.
  void start(int asyncFrames, platform::Vector2 screen = {540, 960}) {
    t = std::make_unique<TestEngine>([](platform::Engine&) {});
    platform::UISystem::of(t->engine()).setScreenSize(screen);
    RegisterGameScenes(t->engine());
    t->engine().scenes().setAsyncLoadFrames(asyncFrames);
    t->engine().scenes().loadScene("Loading");
    platform::Application::notifyFocus(true);
    t->step();
  }
  // Null means that the layer is gone. One that is being destroyed counts as gone although it is
  // still among the roots, and callers ask again after each step instead of keeping the pointer.
  platform::SceneObject* layer() {
    for (platform::Transform* r : (*t)->roots())
      if (r->gameObject()->name() == "LoadingCanvas" && !r->gameObject()->isDestroying()) return r->gameObject();
    return nullptr;
  }
  platform::Transform* find(const char* path) { return layer() ? platform::FindByPath(layer()->transform(), path) : nullptr; }
};

TEST_F(LoadingScreen, ShowsTheLogoAndTheBarInsideTheWindowInEitherOrientation) {
  for (platform::Vector2 screen : {platform::Vector2{540, 960}, platform::Vector2{960, 540}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    // A load of 600 frames is far from done after the few steps taken here, so the screen is
    // measured before any switch.
    start(600, screen);
    t->step(10);
    ASSERT_NE(layer(), nullptr);
    platform::Transform* title = find("Logo/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject()->getComponent<platform::Text>()->text(), "VELMORA");
    platform::Transform* avatar = find("Logo/Avatar");
    ASSERT_NE(avatar, nullptr);
    // rfind with position 0 matches only at the very start, so this asks whether the sprite's path
    // begins with the icons folder.
    EXPECT_EQ(avatar->gameObject()->getComponent<platform::Image>()->sprite().rfind(kSkinIconsFolder, 0), 0u)
        << "the avatar is a skin's own picture";
    const platform::Rect sky = platform::RectTransform::find(find("Background"))->worldRect();
    EXPECT_NEAR(sky.width, screen.x, 0.5f) << "the theme's sky covers the window";
    EXPECT_NEAR(sky.height, screen.y, 0.5f);
    // Filled in the order of the paths below. The overlap check relies on it: index 1 is the title
    // and index 3 the bar's back.
    std::vector<platform::Rect> logoAndBar;
    for (const char* path : {"Logo/Avatar", "Logo/Title", "Logo/Glow", "BarBack", "BarText"}) {
      ASSERT_NE(find(path), nullptr) << path;
      const platform::Rect r = platform::RectTransform::find(find(path))->worldRect();
      EXPECT_GE(r.x, -0.5f) << path;
      EXPECT_GE(r.y, -0.5f) << path;
      EXPECT_LE(r.x + r.width, screen.x + 0.5f) << path;
      EXPECT_LE(r.y + r.height, screen.y + 0.5f) << path;
      logoAndBar.push_back(r);
    }
    // The corridor's blocks stay clear of the title and the bar.
    for (int i = 0; i < layer()->transform().childCount(); ++i) {
      platform::Transform* c = layer()->transform().child(i);
      const std::string& name = c->gameObject()->name();
      if (name != "BlockTop" && name != "BlockBottom") continue;
      const platform::Rect b = platform::RectTransform::find(c)->worldRect();
      for (size_t k : {size_t{1}, size_t{3}}) {
        const platform::Rect& r = logoAndBar[k];
        // Two rectangles overlap only if they do so on both axes. The comparisons are strict, so a
        // block ending at x 100 beside a title starting at x 100 is clear of it.
        const bool overlap = b.x < r.x + r.width && r.x < b.x + b.width && b.y < r.y + r.height && r.y < b.y + b.height;
        EXPECT_FALSE(overlap) << name << " over " << (k == 1 ? "the title" : "the bar");
      }
    }
    // The engine goes before the next round. Assigning a new one in start() would build it while
    // the old one was still alive.
    t.reset();
  }
}

TEST_F(LoadingScreen, FadesFromOpaqueToClearOverTheMenuAfterTheSwitchAndThenGoes) {
  start(30);
  ASSERT_NE(layer(), nullptr);
  auto* group = layer()->getComponent<platform::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  ASSERT_TRUE(t->stepUntil([&] { return t->engine().scenes().activeSceneName() == "Main"; }, 1000));
  ASSERT_NE(layer(), nullptr) << "the layer outlives the switch";
  std::vector<float> alphas;
  // Each alpha is taken before its step, so the first belongs to the frame of the switch and the
  // last to the final frame in which the layer existed. The limit of 120 frames ends the loop if
  // the layer never goes, and the check after it then fails.
  for (int frame = 0; frame < 120 && layer(); ++frame) {
    alphas.push_back(layer()->getComponent<platform::CanvasGroup>()->alpha());
    EXPECT_FALSE(layer()->getComponent<platform::CanvasGroup>()->blocksRaycasts()) << "the menu takes the clicks";
    t->step();
  }
  EXPECT_EQ(layer(), nullptr) << "gone once clear";
  ASSERT_GE(alphas.size(), 10u) << "a fade over several frames, not a cut";
  EXPECT_GT(alphas.front(), 0.9f);
  // Equal neighbours are allowed, but the layer must never grow more opaque again.
  for (size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]) << "frame " << i;
  EXPECT_LT(alphas.back(), 0.15f);
  EXPECT_TRUE(GameManager::Instance()) << "the main scene runs beneath";
}

TEST(LoadingFadeStep, ALongFrameDoesNotSkipTheFade) {
  // The quotient is the share of the default fade that one longest step covers. For a fade of one
  // second the step would have to stay under 0.1 seconds.
  EXPECT_LT(LoadingFade::kLongestStep / LoadingFade{}.fadeDuration, 0.1f) << "at least ten steps";
}

}  // namespace
}  // namespace velmora::test
