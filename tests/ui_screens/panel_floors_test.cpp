// The menus' panels on the smallest window a player uses, both ways round, over the real main
// scene: every text they draw stands at least 14 pixels high and every control they offer is at
// least 44 × 44 pixels, read from the drawn objects (their world scale and rectangles), so a
// panel that keeps a portrait design shrunk into a wide window fails here.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "flow/flow_fixture.h"
#include "platform/ui/game_service_panel.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_system.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

using platform::SceneObject;

constexpr float kMinTextPixels = 14;
constexpr float kMinTargetPixels = 44;

struct Sizes {
  float text = 1e9f, target = 1e9f;
  std::string smallestText, smallestTarget;
};

bool Shown(const SceneObject& o) { return o.activeInHierarchy(); }

std::string PathOf(const SceneObject& o) {
  const platform::Transform* parent = o.transform().parent();
  return parent ? PathOf(*parent->gameObject()) + "/" + o.name() : o.name();
}

void Measure(SceneObject& object, Sizes& out) {
  if (!Shown(object)) return;
  if (auto* text = object.getComponent<platform::Text>(); text && text->enabled() && !text->text().empty()) {
    const float px = static_cast<float>(text->resolvedFontSize()) * object.transform().lossyScale().y;
    if (px < out.text) out.text = px, out.smallestText = PathOf(object) + " \"" + text->text() + "\"";
  }
  // A scroll bar only shows where a list stands: the list itself is dragged.
  auto* button = object.getComponent<platform::Selectable>();
  if (button && button->enabled() && button->interactable() && !object.getComponent<platform::Scrollbar>()) {
    const platform::Rect r = platform::RectTransform::of(object).worldRect();
    const float side = std::min(r.width, r.height);
    if (side < out.target) out.target = side, out.smallestTarget = PathOf(object);
  }
  for (platform::Transform* child : object.transform().children()) Measure(*child->gameObject(), out);
}

struct Section {
  const char* name;
  std::function<void(GameManager&)> open;
  std::function<SceneObject*()> layer;
};

SceneObject* Layer(platform::Ref<SceneObject> UIManager::*field) { return (UIManager::Instance()->*field).get(); }
SceneObject* ServicePanel() {
  platform::GameServicePanel* p = platform::GameServicePanel::current();
  return p ? p->gameObject() : nullptr;
}

const std::vector<Section>& Sections() {
  static const std::vector<Section> sections = {
      {"profile", [](GameManager& gm) { gm._OpenProfileMenu(); }, [] { return Layer(&UIManager::profileMenuCanvas); }},
      {"shop skins", [](GameManager& gm) { gm._OpenShop(); }, [] { return Layer(&UIManager::shopMenuCanvas); }},
      {"shop themes",
       [](GameManager& gm) {
         gm._OpenShop();
         gm._OpenShopThemeSection();
       },
       [] { return Layer(&UIManager::shopMenuCanvas); }},
      {"shop blocks",
       [](GameManager& gm) {
         gm._OpenShop();
         gm._OpenShopBlockSection();
       },
       [] { return Layer(&UIManager::shopMenuCanvas); }},
      {"shop power-ups",
       [](GameManager& gm) {
         gm._OpenShop();
         gm._OpenShopPowerupSection();
       },
       [] { return Layer(&UIManager::shopMenuCanvas); }},
      {"challenges", [](GameManager& gm) { gm._OpenChallengesMenu(); },
       [] { return Layer(&UIManager::challengesMenuCanvas); }},
      {"settings", [](GameManager& gm) { gm._OpenSettings(); }, [] { return Layer(&UIManager::settingsMenuCanvas); }},
      {"accessibility",
       [](GameManager& gm) {
         gm._OpenSettings();
         gm._OpenAccessibilityPanel();
       },
       [] { return Layer(&UIManager::accessibilityPanelCanvas); }},
      {"help",
       [](GameManager& gm) {
         gm._OpenSettings();
         gm._OpenHelpPanel();
       },
       [] { return Layer(&UIManager::helpPanelCanvas); }},
      {"credits",
       [](GameManager& gm) {
         gm._OpenSettings();
         gm._OpenCreditsPanel();
       },
       [] { return Layer(&UIManager::creditsPanelCanvas); }},
      {"leaderboards", [](GameManager& gm) { gm._OpenLeaderboardsMenu(); }, ServicePanel},
      {"achievements", [](GameManager& gm) { gm._OpenAchievementsMenu(); }, ServicePanel},
  };
  return sections;
}

struct Window {
  int width, height;
  bool landscape;
};

class PanelFloors : public ::testing::TestWithParam<Window> {};

TEST_P(PanelFloors, EveryMenuPanelIsReadableAndPressable) {
  const Window w = GetParam();
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  // From the other orientation, as the settings' toggle turns it: what one sets, the other undoes.
  g.gm().playerData.orientationMode = !w.landscape;
  g.gm().OrientationManager(!w.landscape);
  g.step();
  g.gm().playerData.orientationMode = w.landscape;
  g.gm().OrientationManager(w.landscape);
  // After the turn: the screen service swaps the sides of a size given before it.
  platform::UISystem::of(g.engine()).setScreenSize({static_cast<float>(w.width), static_cast<float>(w.height)});
  g.settleServices();
  g.gm().currentGameState = GameState::Main;
  for (const Section& section : Sections()) {
    SCOPED_TRACE(section.name);
    section.open(g.gm());
    g.step(60);  // the opening animation has ended
    SceneObject* layer = section.layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(Shown(*layer));
    Sizes sizes;
    Measure(*layer, sizes);
    std::cout << w.width << "x" << w.height << " " << section.name << ": text " << sizes.text << " px ("
              << sizes.smallestText << "), target " << sizes.target << " px (" << sizes.smallestTarget << ")\n";
    EXPECT_GE(sizes.text, kMinTextPixels) << sizes.smallestText;
    EXPECT_GE(sizes.target, kMinTargetPixels) << sizes.smallestTarget;
    platform::GameServicePanel::close();
    g.back();
    g.back();
    g.step(60);
  }
}

// In a wide window the service's panels stand nearly as tall as the window: the currency strip
// would show half covered in its corner, so it steps aside while one is open (and only then).
TEST(ServicePanels, TheCurrencyStripStepsAsideInAWideWindow) {
  struct Row {
    bool landscape;
    bool aside;
  };
  for (const Row row : {Row{true, true}, Row{false, false}}) {
    TempDir dir;
    FirstStartDone(dir.path());
    Game g(dir.path());
    g.gm().playerData.orientationMode = row.landscape;
    g.gm().OrientationManager(row.landscape);
    platform::UISystem::of(g.engine()).setScreenSize(row.landscape ? platform::Vector2{960, 540} : platform::Vector2{540, 960});
    g.settleServices();
    g.gm().currentGameState = GameState::Main;
    SceneObject* strip = Layer(&UIManager::currencyPanelCanvas);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(Shown(*strip));
    auto drawn = [&] { return platform::CanvasGroup::alphaAt(*strip) > 0 && platform::CanvasGroup::blocksRaycastsAt(*strip); };
    const char* orientation = row.landscape ? "landscape" : "portrait";
    for (const Section& section : Sections()) {
      if (std::string_view(section.name) != "leaderboards" && std::string_view(section.name) != "achievements") continue;
      EXPECT_TRUE(drawn()) << orientation << ", before " << section.name;
      section.open(g.gm());
      g.step(2);
      ASSERT_NE(ServicePanel(), nullptr) << section.name;
      EXPECT_EQ(drawn(), !row.aside) << orientation << ", " << section.name << " open";
      platform::GameServicePanel::close();
      g.step(2);
      EXPECT_TRUE(drawn()) << orientation << ", " << section.name << " closed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SmallestWindow, PanelFloors,
                         ::testing::Values(Window{960, 540, true}, Window{540, 960, false}),
                         [](const ::testing::TestParamInfo<Window>& p) {
                           return p.param.landscape ? "Landscape" : "Portrait";
                         });

}  // namespace
}  // namespace velmora::test
