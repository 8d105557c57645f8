// The profile: best score per difficulty, coins and keys owned, games played and power-ups
// picked up, with the game service's leaderboards and achievements.

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

using platform::TextAnchor;

void BuildProfileMenu(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("ProfileMenuCanvas", order::kMenus);
  SceneObject* menu = kit.panel(layer, "ProfileMenu", Centre({0, 0}, {1004.695f, 1400}));
  ui.profileMenuCanvas = layer;
  ui.profileMenu = menu;
  kit.title(menu, "Title", Top(grid::kTitleTop, {700, 110}), "Profile");
  platform::Button* close = kit.button(menu, "Close", CloseCorner(), "X", "_CloseProfileMenu", Look::Plain, size::kHeading);
  kit.landscape(close->gameObject(), CloseCorner(), landscape::kControl);

  struct Row {
    const char* name;
    const char* label;
    platform::Ref<platform::Text> UIManager::*field;
  };
  const Row rows[] = {
      {"BestEasy", "Best on Easy", &UIManager::highScoreEasyProfileTextUI},
      {"BestNormal", "Best on Normal", &UIManager::highScoreProfileTextUI},
      {"BestHard", "Best on Hard", &UIManager::highScoreHardProfileTextUI},
      {"Coins", "Coins", &UIManager::currencyProfileTextUI},
      {"Keys", "Keys", &UIManager::keysProfileTextUI},
      {"GamesPlayed", "Games played", &UIManager::gamesPlayedProfileTextUI},
      {"PowerupsCollected", "Power-ups collected", &UIManager::powerupsCollectedProfileTextUI},
  };
  // Narrow (a large interface upright): each row on two lines, the value under its label, and
  // the two buttons one above the other.
  constexpr float kNarrowRow = 150, kNarrowInner = kNarrowPanel - 2 * grid::Steps(4);
  float top = 200;
  float narrowTop = 200;
  int index = 0;
  for (const Row& row : rows) {
    platform::Image* band =
        kit.image(menu, row.name, Band(top, 115, grid::Steps(6)), palette::kRow, "Sprites/UI/RoundedButton");
    band->setType(platform::ImageType::Sliced);
    band->setRaycastTarget(false);
    platform::Text* label = kit.text(band->gameObject(), "Label", At({0, 0.5f}, {300, 0}, {540, 90}), row.label,
                                     size::kBody, TextAnchor::MiddleLeft);
    ui.*(row.field) = kit.text(band->gameObject(), "Value", At({1, 0.5f}, {-170, 0}, {300, 90}), "0", size::kHeading,
                               TextAnchor::MiddleRight, palette::kAccent);
    InNarrow(band, Band(narrowTop, kNarrowRow, grid::Steps(4)));
    InNarrow(label, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 34}, {-2 * grid::Steps(3), 70}});
    InNarrow((ui.*(row.field)).get(), {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -34}, {-2 * grid::Steps(3), 74}});
    narrowTop += kNarrowRow + grid::Steps(2);
    // Landscape: the scores in the left column, the counts in the right one.
    const bool left = index < 4;
    const float rowTop = 200 + static_cast<float>(left ? index : index - 4) * 160;
    kit.landscape(band->gameObject(), Top(rowTop, {920, 115}, left ? -590.0f : 590.0f), landscape::kRow);
    top += 135;
    ++index;
  }
  platform::Button* boards = FirstFocus(kit.button(menu, "Leaderboards", Bottom(grid::kBottom, {400, 120}, -220),
                                                   "Leaderboards", "_OpenLeaderboardsMenu", Look::Plain));
  platform::Button* medals = kit.button(menu, "Achievements", Bottom(grid::kBottom, {400, 120}, 220), "Achievements",
                                        "_OpenAchievementsMenu", Look::Plain);
  // Under the right column, side by side.
  kit.landscape(boards->gameObject(), Bottom(grid::kBottom + 40, {400, 120}, 300), landscape::kControl);
  kit.landscape(medals->gameObject(), Bottom(grid::kBottom + 40, {400, 120}, 880), landscape::kControl);
  constexpr float kButton = 120;
  InNarrow(medals, Bottom(grid::kBottom, {kNarrowInner, kButton}));
  InNarrow(boards, Bottom(grid::kBottom + kButton + grid::Steps(2), {kNarrowInner, kButton}));
  const float narrowHeight = narrowTop + grid::Steps(2) + 2 * kButton + grid::Steps(2) + grid::kBottom;
  InNarrow(menu, Centre({0, 0}, {kNarrowPanel, narrowHeight}));
  NarrowFrom(layer, 1004.695f + grid::Steps(4), {kNarrowLayer, narrowHeight + grid::Steps(10)});
  kit.cover(menu);
}

}  // namespace velmora::layout
