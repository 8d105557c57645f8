// The main menu: title, best score, the tap-to-start area, the difficulty selector, the
// game-service buttons and the four menu tiles, each button with its drawn icon. One variant
// per orientation on one layer; only the variant of the current orientation is ever shown.

#include <algorithm>
#include <cmath>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

struct MenuMetrics {
  const char* name;
  float titleTop, bestTop;
  Vector2 startOffset, startSize;
  float selectorY;
  float serviceX, serviceY;
  Vector2 holderSize;
  Vector2 menuButtonSize;
  float menuButtonGap;
};

constexpr MenuMetrics kPortrait{"PortraitMainMenu", 220, 420, {0, 200}, {1000, 640}, -260, 200, -430,
                                {1000, 230}, {230, 210}, grid::Steps(3)};
constexpr MenuMetrics kLandscape{"LandscapeMainMenu", 160, 350, {0, 180}, {1600, 600}, -260, 950, -260,
                                 {1300, 250}, {280, 230}, grid::Steps(5)};

constexpr Vector2 kServiceSize{360, 110};
constexpr float kServiceIcon = grid::Steps(10);

// A button's label (its child 0), moved beside or under its icon. One line: best fit shrinks
// it rather than break a word.
SceneObject* LabelOf(platform::Button& button) {
  SceneObject* label = button.transform().child(0)->gameObject();
  label->getComponent<platform::Text>()->setHorizontalOverflow(platform::HorizontalWrapMode::Overflow);
  return label;
}

MainMenuContent BuildVariant(Kit& kit, SceneObject* layer, const MenuMetrics& m) {
  MainMenuContent menu;
  SceneObject* root = kit.node(layer, m.name, Fill());
  menu.mainMenu = root;
  // A dark rounded plate sized to the title's letters keeps it legible over pale skies.
  platform::Image* titleBacking = kit.image(root, "TitleBacking", Top(m.titleTop - 5, {1000, 180}), palette::kBacking,
                                            "Sprites/UI/RoundedPanel");
  titleBacking->setType(platform::ImageType::Sliced);
  titleBacking->setRaycastTarget(false);
  platform::Text* title = kit.title(root, "Title", Top(m.titleTop, {1000, 170}), "VELMORA", 130);
  title->setOutline(palette::kHalo);
  platform::RectTransform::of(*titleBacking->gameObject())
      .setSizeDelta({std::min(1000.0f, title->measure(title->text(), 130).x + 140), 180});
  menu.highScoreTextUI = kit.text(root, "HighScore", Top(m.bestTop, {1000, 80}), "", size::kHeading, platform::TextAnchor::MiddleCenter, palette::kAccent);
  menu.highScoreTextUI->setOutline(palette::kHalo);

  platform::Button* start = kit.button(root, "StartButton", Centre(m.startOffset, m.startSize), "", "StartGame", Look::Clear);
  // White on the pale theme skies reads weakly: a dark rounded backing behind the label, wide
  // enough for either of its texts at the top of its pulse.
  platform::Image* backing = kit.image(start->gameObject(), "TapBacking", Bottom(grid::Steps(4), {900, 100}),
                                       palette::kBacking, "Sprites/UI/RoundedButton");
  backing->setType(platform::ImageType::Sliced);
  backing->setRaycastTarget(false);
  platform::Text* tap =
      kit.text(start->gameObject(), "TapToStart", Bottom(grid::Steps(4), {900, 100}), "Tap to Start", 60);
  menu.tapToStartTextUI = tap->gameObject();
  constexpr float kPulse = 1.1f;
  const float textWidth = std::max(tap->measure("Tap to Start", 60).x, tap->measure("Loading...", 60).x);
  platform::RectTransform::of(*backing->gameObject()).setSizeDelta({std::min(900.0f, textWidth * kPulse + 90), 100});

  kit.button(root, "PreviousMode", Centre({-360, m.selectorY}, {140, 140}), "<", "_SelectPrevGameMode", Look::Plain, 64);
  platform::Image* modeBacking = kit.image(root, "GameModeBacking", Centre({0, m.selectorY}, {460, 120}), palette::kBacking,
                                           "Sprites/UI/RoundedButton");
  modeBacking->setType(platform::ImageType::Sliced);
  modeBacking->setRaycastTarget(false);
  menu.gameModeTextUI = kit.text(root, "GameMode", Centre({0, m.selectorY}, {500, 120}), "Normal", 64);
  kit.button(root, "NextMode", Centre({360, m.selectorY}, {140, 140}), ">", "_SelectNextGameMode", Look::Plain, 64);

  const auto service = [&](const char* name, float x, const char* handler, Pictogram pictogram) {
    platform::Button* b =
        kit.button(root, name, Centre({x, m.serviceY}, kServiceSize), name, handler, Look::Plain, size::kSmall + 4);
    // The icon at the left end, the label in the rest.
    kit.icon(b->gameObject(), "Icon",
             At({0, 0.5f}, {grid::kInset + kServiceIcon * 0.5f, 0}, {kServiceIcon, kServiceIcon}), pictogram);
    Kit::relocate(LabelOf(*b),
                  Fill(grid::kInset + kServiceIcon + grid::Steps(1), grid::kInset, grid::Steps(1), grid::Steps(1)));
  };
  service("Leaderboards", -m.serviceX, "_OpenLeaderboardsMenu", Pictogram::Leaderboards);
  service("Achievements", m.serviceX, "_OpenAchievementsMenu", Pictogram::Achievements);

  SceneObject* holder = kit.node(root, "ButtonHolder", Bottom(grid::Steps(14), m.holderSize));
  menu.buttonHolder = holder;
  struct Entry {
    const char* name;
    const char* label;
    const char* handler;
    platform::Ref<platform::Button> MainMenuContent::*field;
    Pictogram pictogram;
  };
  const Entry entries[] = {
      {"ProfileButton", "Profile", "_OpenProfileMenu", &MainMenuContent::profileButton, Pictogram::Profile},
      {"ShopButton", "Shop", "_OpenShop", &MainMenuContent::shopButton, Pictogram::Shop},
      {"ChallengesButton", "Challenges", "_OpenChallengesMenu", &MainMenuContent::challengeButton,
       Pictogram::Challenges},
      {"SettingsButton", "Settings", "_OpenSettings", &MainMenuContent::settingsButton, Pictogram::Settings},
  };
  // The icon in the upper half of a tile, the label under it.
  const float iconSide = std::floor(m.menuButtonSize.y * 0.5f / grid::kStep) * grid::kStep;
  const float iconTop = grid::Steps(3);
  for (int i = 0; i < 4; ++i) {
    const float x = (static_cast<float>(i) - 1.5f) * (m.menuButtonSize.x + m.menuButtonGap);
    platform::Button* tile = kit.button(holder, entries[i].name, Centre({x, 0}, m.menuButtonSize), entries[i].label,
                                        entries[i].handler, Look::Plain, size::kSmall + 2);
    menu.*(entries[i].field) = tile;
    kit.icon(tile->gameObject(), "Icon", Top(iconTop, {iconSide, iconSide}), entries[i].pictogram);
    Kit::relocate(LabelOf(*tile),
                  Fill(grid::kInset, grid::kInset, iconTop + iconSide + grid::Steps(1), grid::Steps(1)));
  }
  root->setActive(false);
  return menu;
}

}  // namespace

void BuildMainMenu(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("MainCanvas", order::kMain, false);
  ui.mainCanvas = layer;
  const std::string portraitLabel = ui.portrait.highscoreLabel;
  const std::string landscapeLabel = ui.landscape.highscoreLabel;
  ui.portrait = BuildVariant(kit, layer, kPortrait);
  ui.landscape = BuildVariant(kit, layer, kLandscape);
  ui.portrait.highscoreLabel = portraitLabel;
  ui.landscape.highscoreLabel = landscapeLabel;
}

}  // namespace velmora::layout
