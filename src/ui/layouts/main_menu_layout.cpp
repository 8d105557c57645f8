// The main menu: title, best score, the tap-to-start area, the difficulty selector, the
// game-service buttons and the four menu tiles, each button with its drawn icon. One variant
// per orientation on one layer; only the variant of the current orientation is ever shown.

#include <algorithm>
#include <cmath>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/orientation_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

// Where each control stands in one variant, and how big its labels are.
struct MenuMetrics {
  const char* name;
  Place titleBacking, title, best, start;
  Place previous, modeBacking, mode, next;
  Place leaderboards, achievements, holder;
  Vector2 menuButtonSize;
  float menuButtonGap;
  int columns;          // of the menu tiles
  int tileLabel, serviceLabel, leastLabel, bestSize, tapSize;
  float serviceIcon;
  bool narrows = false;      // takes the narrow places below on a layer narrower than it is made for
  bool narrowsWide = false;  // the same in a wide window (narrow_wide)
};

// Upright with a large interface (700 units across): the tiles two by two, the game services
// one above the other, the selector closer; everything a little higher up the layer.
namespace narrow {
constexpr float kWidth = kNarrowLayer - 2 * grid::Steps(2);
constexpr int kTitleSize = 100;
constexpr float kSelector = -160, kSelectorSide = 270;
const Place kTitle = Top(220, {kWidth, 170});
const Place kBest = Top(420, {kWidth, 80});
const Place kStart = Centre({0, 270}, {kWidth, 560});
const Place kPrevious = Centre({-kSelectorSide, kSelector}, {140, 140});
const Place kModeBacking = Centre({0, kSelector}, {380, 120});
const Place kMode = Centre({0, kSelector}, {380, 120});
const Place kNext = Centre({kSelectorSide, kSelector}, {140, 140});
const Place kLeaderboards = Centre({0, -292}, {560, 100});
const Place kAchievements = Centre({0, -408}, {560, 100});
constexpr int kColumns = 2;
}  // namespace narrow

// A wide window holding fewer than 2400 units across (a 4:3 window, a large interface): the
// left group nearer its edge and its selector closer, the tiles smaller two by two under the
// start area, both against the right edge.
namespace narrow_wide {
constexpr float kLeft = 540, kRight = -372, kSelectorSide = 360;
inline Place Left(float y, Vector2 size, float x = 0) { return At({0, 0.5f}, {kLeft + x, y}, size); }
constexpr Vector2 kTile{320, 270};
constexpr float kTileGap = grid::Steps(3);
const Place kTitle{{0, 1}, {0, 1}, {0.5f, 1}, {kLeft, -160}, {1000, 170}};
const Place kBest{{0, 1}, {0, 1}, {0.5f, 1}, {kLeft, -360}, {1000, 90}};
const Place kStart = At({1, 0.5f}, {kRight, 440}, {2 * kTile.x + kTileGap, 560});
const Place kHolder = At({1, 0.5f}, {kRight, -140}, {2 * kTile.x + kTileGap, 2 * kTile.y + kTileGap});
}  // namespace narrow_wide

constexpr Vector2 kServiceSize{360, 110};

// One row of everything down the middle, over and under the avatar.
MenuMetrics Portrait() {
  constexpr float kSelector = -260, kServiceX = 200, kServiceY = -430;
  return {"PortraitMainMenu",
          Top(215, {1000, 180}), Top(220, {1000, 170}), Top(420, {1000, 80}), Centre({0, 200}, {1000, 640}),
          Centre({-360, kSelector}, {140, 140}), Centre({0, kSelector}, {460, 120}),
          Centre({0, kSelector}, {500, 120}), Centre({360, kSelector}, {140, 140}),
          Centre({-kServiceX, kServiceY}, kServiceSize), Centre({kServiceX, kServiceY}, kServiceSize),
          Bottom(grid::Steps(14), {1000, 230}), {230, 210}, grid::Steps(3), 4,
          size::kSmall + 2, size::kSmall + 4, 28, size::kHeading, 60, grid::Steps(10), true};
}

// The wide window: the title, the difficulty and the game services to the left of the avatar,
// the four tiles two by two to its right (under the counters), the start area between them.
MenuMetrics Landscape() {
  constexpr float kLeft = 640;    // the left group's centre, from the left edge
  constexpr float kRight = -500;  // the tiles' centre, from the right edge
  const auto left = [](float y, Vector2 size, float x = 0) { return At({0, 0.5f}, {kLeft + x, y}, size); };
  return {"LandscapeMainMenu",
          Place{{0, 1}, {0, 1}, {0.5f, 1}, {kLeft, -155}, {1000, 180}},
          Place{{0, 1}, {0, 1}, {0.5f, 1}, {kLeft, -160}, {1000, 170}},
          Place{{0, 1}, {0, 1}, {0.5f, 1}, {kLeft, -360}, {1100, 90}},
          Fill(kLeft + 600, -kRight + 440, grid::Steps(65), grid::Steps(30)),
          left(80, {170, 170}, -380), left(80, {460, 140}), left(80, {500, 140}), left(80, {170, 170}, 380),
          left(-200, {640, 170}), left(-410, {640, 170}),
          At({1, 0.5f}, {kRight, -140}, {800, 680}), {380, 320}, grid::Steps(5), 2,
          56, 54, 50, 64, 76, grid::Steps(14), false, true};
}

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
  platform::Image* titleBacking = kit.image(root, "TitleBacking", m.titleBacking, palette::kBacking,
                                            "Sprites/UI/RoundedPanel");
  titleBacking->setType(platform::ImageType::Sliced);
  titleBacking->setRaycastTarget(false);
  platform::Text* title = kit.title(root, "Title", m.title, "VELMORA", 130);
  title->setOutline(palette::kHalo);
  platform::RectTransform::of(*titleBacking->gameObject())
      .setSizeDelta({std::min(1000.0f, title->measure(title->text(), 130).x + 140), 180});
  if (m.narrows) {
    InNarrow(title, narrow::kTitle, {narrow::kTitleSize});
    const float across = std::min(narrow::kWidth, title->measure(title->text(), narrow::kTitleSize).x + 100);
    InNarrow(titleBacking, Top(215, {across, 150}));
  }
  if (m.narrowsWide) {
    InNarrowWide(title, narrow_wide::kTitle);
    Place backing = m.titleBacking;
    backing.position.x = narrow_wide::kLeft;
    backing.size = platform::RectTransform::of(*titleBacking->gameObject()).sizeDelta();
    InNarrowWide(titleBacking, backing);
  }
  menu.highScoreTextUI = kit.text(root, "HighScore", m.best, "", m.bestSize, platform::TextAnchor::MiddleCenter, palette::kAccent);
  menu.highScoreTextUI->setOutline(palette::kHalo);
  if (m.narrows) InNarrow(menu.highScoreTextUI.get(), narrow::kBest);
  if (m.narrowsWide) InNarrowWide(menu.highScoreTextUI.get(), narrow_wide::kBest);

  platform::Button* start = kit.button(root, "StartButton", m.start, "", "StartGame", Look::Clear);
  // White on the pale theme skies reads weakly: a dark rounded backing behind the label, wide
  // enough for either of its texts at the top of its pulse.
  platform::Image* backing = kit.image(start->gameObject(), "TapBacking", Bottom(grid::Steps(4), {900, 100}),
                                       palette::kBacking, "Sprites/UI/RoundedButton");
  backing->setType(platform::ImageType::Sliced);
  backing->setRaycastTarget(false);
  platform::Text* tap =
      kit.text(start->gameObject(), "TapToStart", Bottom(grid::Steps(4), {900, 100}), "Tap to Start", m.tapSize);
  menu.tapToStartTextUI = tap->gameObject();
  constexpr float kPulse = 1.1f;
  const float textWidth = std::max(tap->measure("Tap to Start", static_cast<float>(m.tapSize)).x,
                                   tap->measure("Loading...", static_cast<float>(m.tapSize)).x);
  start->setFirstFocus(true);
  start->setFocusFrame(&platform::RectTransform::of(*backing->gameObject()));  // the button is mostly clear sky
  platform::RectTransform::of(*backing->gameObject()).setSizeDelta({std::min(900.0f, textWidth * kPulse + 90), static_cast<float>(m.tapSize) + 40});

  if (m.narrows) {
    InNarrow(start, narrow::kStart);
    InNarrow(tap, Bottom(grid::Steps(4), {narrow::kWidth - 2 * grid::kInset, 100}));
  }
  if (m.narrowsWide) {
    InNarrowWide(start, narrow_wide::kStart);
    InNarrowWide(tap, Bottom(grid::Steps(4), {narrow_wide::kStart.size.x, 100}));
  }
  platform::Button* previous = kit.button(root, "PreviousMode", m.previous, "<", "_SelectPrevGameMode", Look::Plain, 64);
  platform::Image* modeBacking = kit.image(root, "GameModeBacking", m.modeBacking, palette::kBacking,
                                           "Sprites/UI/RoundedButton");
  modeBacking->setType(platform::ImageType::Sliced);
  modeBacking->setRaycastTarget(false);
  menu.gameModeTextUI = kit.text(root, "GameMode", m.mode, "Normal", 64);
  platform::Button* next = kit.button(root, "NextMode", m.next, ">", "_SelectNextGameMode", Look::Plain, 64);
  if (m.narrows) {
    InNarrow(previous, narrow::kPrevious);
    InNarrow(modeBacking, narrow::kModeBacking);
    InNarrow(menu.gameModeTextUI.get(), narrow::kMode);
    InNarrow(next, narrow::kNext);
  }
  if (m.narrowsWide) {
    using narrow_wide::Left;
    InNarrowWide(previous, Left(80, {170, 170}, -narrow_wide::kSelectorSide));
    InNarrowWide(modeBacking, Left(80, {460, 140}));
    InNarrowWide(menu.gameModeTextUI.get(), Left(80, {460, 140}));
    InNarrowWide(next, Left(80, {170, 170}, narrow_wide::kSelectorSide));
  }

  const auto service = [&](const char* name, const Place& place, const char* handler, Pictogram pictogram) {
    platform::Button* b = kit.button(root, name, place, name, handler, Look::Plain, m.serviceLabel);
    LeastLabel(*b, m.leastLabel);
    // The icon at the left end, the label in the rest.
    kit.icon(b->gameObject(), "Icon",
             At({0, 0.5f}, {grid::kInset + m.serviceIcon * 0.5f, 0}, {m.serviceIcon, m.serviceIcon}), pictogram);
    Kit::relocate(LabelOf(*b),
                  Fill(grid::kInset + m.serviceIcon + grid::Steps(1), grid::kInset, grid::Steps(1), grid::Steps(1)));
    return b;
  };
  platform::Button* boards = service("Leaderboards", m.leaderboards, "_OpenLeaderboardsMenu", Pictogram::Leaderboards);
  platform::Button* medals = service("Achievements", m.achievements, "_OpenAchievementsMenu", Pictogram::Achievements);

  SceneObject* holder = kit.node(root, "ButtonHolder", m.holder);
  // The tiles' place in a grid of `columns`, row by row, each row centred.
  const auto tileAt = [&m](int i, int columns) {
    const int column = i % columns, row = i / columns, rows = (4 + columns - 1) / columns;
    const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) *
                    (m.menuButtonSize.x + m.menuButtonGap);
    const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) *
                    (m.menuButtonSize.y + m.menuButtonGap);
    return Centre({x, y}, m.menuButtonSize);
  };
  if (m.narrows) {
    InNarrow(boards, narrow::kLeaderboards);
    InNarrow(medals, narrow::kAchievements);
    constexpr int rows = (4 + narrow::kColumns - 1) / narrow::kColumns;
    const Vector2 block{narrow::kColumns * (m.menuButtonSize.x + m.menuButtonGap) - m.menuButtonGap,
                        rows * (m.menuButtonSize.y + m.menuButtonGap) - m.menuButtonGap};
    InNarrow(holder, Bottom(grid::Steps(6), block));
  }
  if (m.narrowsWide) {
    InNarrowWide(boards, narrow_wide::Left(-200, {640, 170}));
    InNarrowWide(medals, narrow_wide::Left(-410, {640, 170}));
    InNarrowWide(holder, narrow_wide::kHolder);
  }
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
    platform::Button* tile = kit.button(holder, entries[i].name, tileAt(i, m.columns), entries[i].label,
                                        entries[i].handler, Look::Plain, m.tileLabel);
    if (m.narrows) InNarrow(tile, tileAt(i, narrow::kColumns));
    if (m.narrowsWide) {
      const float x = (i % 2 == 0 ? -0.5f : 0.5f) * (narrow_wide::kTile.x + narrow_wide::kTileGap);
      const float y = (i < 2 ? 0.5f : -0.5f) * (narrow_wide::kTile.y + narrow_wide::kTileGap);
      InNarrowWide(tile, Centre({x, y}, narrow_wide::kTile));
    }
    LeastLabel(*tile, m.leastLabel);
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
  ui.portrait = BuildVariant(kit, layer, Portrait());
  ui.landscape = BuildVariant(kit, layer, Landscape());
  NarrowFrom(layer, 1000, {kNarrowLayer, 1920});
  NarrowWideFrom(layer, 2400, {1700, 1600});
  ui.portrait.highscoreLabel = portraitLabel;
  ui.landscape.highscoreLabel = landscapeLabel;
}

}  // namespace velmora::layout
