// The settings: six toggle rows (each row is its own button), the help and credits panels,
// share, rate and more games, the accessibility page, and the version line.

#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

using platform::TextAnchor;

void BuildSettingsMenu(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("SettingsMenuCanvas", order::kMenus);
  SceneObject* menu = kit.panel(layer, "SettingsMenu", Centre({0, 0}, {1004.695f, 1400}));
  ui.settingsMenuCanvas = layer;
  ui.settingsMenu = menu;
  kit.title(menu, "Title", Top(grid::kTitleTop, {700, 110}), "Settings");
  platform::Button* close = kit.button(menu, "Close", CloseCorner(), "X", "_CloseSettings", Look::Plain, size::kHeading);
  kit.landscape(close->gameObject(), CloseCorner(), landscape::kControl);

  struct Row {
    const char* name;
    const char* label;
    const char* icon;
    const char* handler;
    SettingOption UIManager::*field;
  };
  const Row rows[] = {
      {"Music", "Music", "Music", "_Settings_MusicToggle", &UIManager::music},
      {"Sound", "Sound effects", "Sound", "_Settings_SoundToggle", &UIManager::sound},
      {"Vibration", "Vibration", "Vibration", "_Settings_VibrationToggle", &UIManager::vibration},
      {"Controls", "Alternate controls", "Controls", "_Settings_ControlsToggle", &UIManager::controls},
      {"Graphics", "High quality graphics", "Graphics", "_Settings_GraphicsToggle", &UIManager::graphics},
      {"Orientation", "Landscape mode", "Orientation", "_Settings_OrientationToggle", &UIManager::orientation},
  };
  // Narrow (a large interface upright): each switch on two lines, the label above its icon and
  // state, and the other buttons in one column under them.
  constexpr float kNarrowRow = 150, kNarrowButton = 100;
  constexpr float kNarrowInner = kNarrowPanel - 2 * grid::Steps(4);
  float top = 190;
  float wideTop = 190;
  float narrowTop = 190;
  for (const Row& row : rows) {
    platform::Button* button = kit.button(menu, row.name, Band(top, 105, grid::Steps(6)), "", row.handler, Look::Plain);
    if (&row == &rows[0]) button->setFirstFocus(true);
    SettingOption& option = ui.*(row.field);
    const std::string icons = std::string("Sprites/Icons/Settings/") + row.icon;
    option.onStateIcon = icons + "On";
    option.offStateIcon = icons + "Off";
    option.settingIcon = kit.image(button->gameObject(), "Icon", At({0, 0.5f}, {70, 0}, {80, 80}), palette::kText,
                                   option.onStateIcon);
    option.settingIcon->setRaycastTarget(false);
    platform::Text* label = kit.text(button->gameObject(), "Label", At({0, 0.5f}, {380, 0}, {500, 80}), row.label,
                                     size::kBody, TextAnchor::MiddleLeft);
    option.settingStateTextUI = kit.text(button->gameObject(), "State", At({1, 0.5f}, {-110, 0}, {180, 80}),
                                         option.onStateText, size::kBody, TextAnchor::MiddleRight, palette::kAccent);
    InNarrow(button, Band(narrowTop, kNarrowRow, grid::Steps(4)));
    InNarrow(label, {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 34}, {-2 * grid::Steps(3), 70}});
    InNarrow(option.settingIcon.get(), At({0, 0.5f}, {60, -34}, {64, 64}));
    InNarrow(option.settingStateTextUI.get(), At({1, 0.5f}, {-110, -34}, {180, 70}));
    narrowTop += kNarrowRow + grid::Steps(2);
    // Landscape: the switches in the left column, the panel's other buttons in the right one.
    kit.landscape(button->gameObject(), Top(wideTop, {860, 100}, -600), landscape::kControl);
    wideTop += 150;
    top += 120;
  }

  struct Other {
    const char* name;
    Place portrait, wide;
    const char* label;
    const char* handler;
  };
  const Other others[] = {
      {"Help", Top(930, {400, 110}, -215), Top(220, {400, 110}, 295), "Help", "_OpenHelpPanel"},
      {"Credits", Top(930, {400, 110}, 215), Top(220, {400, 110}, 865), "Credits", "_OpenCreditsPanel"},
      {"Share", Top(1070, {280, 110}, -300), Top(430, {260, 110}, 205), "Share", "_Setting_Share"},
      {"Rate", Top(1070, {280, 110}), Top(430, {260, 110}, 580), "Rate us", "_Setting_Rate"},
      {"MoreGames", Top(1070, {280, 110}, 300), Top(430, {260, 110}, 955), "More games", "_Setting_MoreGames"},
      {"Accessibility", Top(1195, {600, 100}), Top(640, {600, 100}, 580), "Accessibility", "_OpenAccessibilityPanel"},
  };
  narrowTop += grid::Steps(1);
  for (const Other& other : others) {
    platform::Button* button = kit.button(menu, other.name, other.portrait, other.label, other.handler, Look::Plain);
    kit.landscape(button->gameObject(), other.wide, landscape::kControl);
    InNarrow(button, Top(narrowTop, {kNarrowInner, kNarrowButton}));
    narrowTop += kNarrowButton + grid::Steps(2);
  }
  ui.SettingVersionTextUI = kit.text(menu, "Version", Bottom(grid::Steps(5), {600, 60}), "v", size::kSmall,
                                     TextAnchor::MiddleCenter, palette::kDim);
  kit.landscape(ui.SettingVersionTextUI->gameObject(), Bottom(grid::kBottom, {600, 60}, 580), landscape::kControl);
  const float narrowHeight = narrowTop + grid::Steps(12);
  InNarrow(ui.SettingVersionTextUI.get(), Bottom(grid::Steps(4), {kNarrowInner, 60}));
  InNarrow(menu, Centre({0, 0}, {kNarrowPanel, narrowHeight}));
  NarrowFrom(layer, 1004.695f + grid::Steps(4), {kNarrowLayer, narrowHeight + grid::Steps(10)});
  kit.cover(menu);
}

}  // namespace velmora::layout
