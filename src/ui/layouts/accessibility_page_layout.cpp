// The accessibility page: five rows that are buttons (reduced flashing, colour palette,
// screen shake, the ghost of the best run, the controls) and three sliders (interface scale, music and
// effects volume), each with its value beside its name. The on/off rows carry the settings
// menu's switch in the same place, their labels in the same column. Row pitch is tight enough
// for all eight to fit the panel in both orientations.

#include <cmath>
#include <string>

#include "data/comfort_settings.h"
#include "platform/ui/slider.h"
#include "ui/accessibility_page.h"
#include "ui/controls_panel.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

using platform::TextAnchor;

namespace {

// Slider positions are steps of ten percent.
constexpr float kScaleMin = ComfortSettings::kMinScale / ComfortSettings::kScaleStep;
constexpr float kScaleMax = ComfortSettings::kMaxScale / ComfortSettings::kScaleStep;
constexpr float kVolumeMax = ComfortSettings::kMaxVolume / ComfortSettings::kVolumeStep;

// A track with an amber fill and a white handle; whole steps between min and max.
platform::Slider* MakeSlider(Kit& kit, SceneObject* parent, std::string name, const Place& place, float min, float max) {
  platform::Image* track = kit.image(parent, std::move(name), place, palette::kRow, "Sprites/UI/RoundedButton");
  track->setType(platform::ImageType::Sliced);
  SceneObject* object = track->gameObject();
  platform::Image* fill = kit.image(object, "Fill", Fill(), palette::kAccent, "Sprites/UI/RoundedButton");
  fill->setType(platform::ImageType::Sliced);
  fill->setRaycastTarget(false);
  platform::Image* handle = kit.image(object, "Handle", Centre({0, 0}, {44, 96}), palette::kText, "Sprites/UI/RoundedButton");
  handle->setType(platform::ImageType::Sliced);
  handle->setRaycastTarget(false);
  auto* slider = object->addComponent<platform::Slider>();
  slider->setTargetGraphic(track);
  slider->setMinValue(min);
  slider->setMaxValue(max);
  slider->setWholeNumbers(true);
  slider->setFillRect(&platform::RectTransform::of(*fill->gameObject()));
  slider->setHandleRect(&platform::RectTransform::of(*handle->gameObject()));
  return slider;
}

}  // namespace

void BuildAccessibilityPage(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("AccessibilityPanelCanvas", order::kSubMenus);
  SceneObject* panel = kit.panel(layer, "AccessibilityPanel", Centre({0, 0}, {1004.695f, 1350}));
  auto* page = layer->addComponent<AccessibilityPage>();
  ui.accessibilityPanelCanvas = layer;
  ui.accessibilityPanel = panel;
  ui.accessibilityPage = page;
  kit.title(panel, "Title", Top(grid::kTitleTop, {760, 110}), "Accessibility");
  platform::Button* close = kit.button(panel, "Close", CloseCorner(), "X", "_CloseAccessibilityPanel", Look::Plain, size::kHeading);
  kit.landscape(close->gameObject(), CloseCorner(), landscape::kControl);
  platform::Ref<AccessibilityPage> self(page);

  struct Row {
    const char* name;
    const char* label;
    void (AccessibilityPage::*handler)();
    platform::Ref<platform::Text> AccessibilityPage::*state;
    platform::Ref<platform::Image> AccessibilityPage::*toggle;  // none: a row of several values
  };
  const Row rows[] = {
      {"ReducedFlashing", "Reduced flashing", &AccessibilityPage::ToggleReducedFlashing,
       &AccessibilityPage::reducedFlashingStateTextUI, &AccessibilityPage::reducedFlashingSwitch},
      {"Palette", "Colour palette", &AccessibilityPage::NextPalette, &AccessibilityPage::paletteStateTextUI, nullptr},
      {"ScreenShake", "Screen shake", &AccessibilityPage::ToggleScreenShake, &AccessibilityPage::screenShakeStateTextUI,
       &AccessibilityPage::screenShakeSwitch},
      {"Ghost", "Ghost of your best run", &AccessibilityPage::ToggleGhost, &AccessibilityPage::ghostStateTextUI,
       &AccessibilityPage::ghostSwitch},
      {"Controls", "Controls", &AccessibilityPage::OpenControls, &AccessibilityPage::controlsStateTextUI, nullptr},
  };
  // Landscape: the switches in the left column, the sliders in the right one.
  float top = 190;
  float wideTop = 200;
  for (const Row& row : rows) {
    platform::Button* button = kit.button(panel, row.name, Band(top, 100, 50), "", "", Look::Plain);
    if (&row == &rows[0]) button->setFirstFocus(true);
    SceneObject* r = button->gameObject();
    // As the settings rows: the switch at the left, the label beside it, the word at the right.
    if (row.toggle) {
      platform::Image* toggle = kit.image(r, "Switch", At({0, 0.5f}, {70, 0}, {80, 80}), palette::kText,
                                          AccessibilityPage::SwitchSprite(row.name, true));
      toggle->setRaycastTarget(false);
      page->*(row.toggle) = toggle;
    }
    kit.text(r, "Label", At({0, 0.5f}, {380, 0}, {500, 80}), row.label, size::kBody, TextAnchor::MiddleLeft);
    const Place state = row.toggle ? At({1, 0.5f}, {-110, 0}, {180, 80}) : At({1, 0.5f}, {-170, 0}, {300, 80});
    page->*(row.state) = kit.text(r, "State", state, "", size::kBody, TextAnchor::MiddleRight, palette::kAccent);
    kit.landscape(button->gameObject(), Top(wideTop, {860, 100}, -600), landscape::kControl);
    wideTop += 155;
    auto handler = row.handler;
    button->onClick.addListener([self, handler] {
      if (AccessibilityPage* p = self.get()) (p->*handler)();
    });
    top += 110;
  }

  struct SliderRow {
    const char* name;
    const char* label;
    float min, max;
    int step;
    void (AccessibilityPage::*handler)(int);
    platform::Ref<platform::Text> AccessibilityPage::*value;
    platform::Ref<platform::Slider> AccessibilityPage::*slider;
  };
  const SliderRow sliders[] = {
      {"InterfaceScale", "Interface scale", kScaleMin, kScaleMax, ComfortSettings::kScaleStep,
       &AccessibilityPage::SetInterfaceScale, &AccessibilityPage::interfaceScaleValueTextUI,
       &AccessibilityPage::interfaceScaleSlider},
      {"MusicVolume", "Music volume", 0, kVolumeMax, ComfortSettings::kVolumeStep, &AccessibilityPage::SetMusicVolume,
       &AccessibilityPage::musicVolumeValueTextUI, &AccessibilityPage::musicVolumeSlider},
      {"EffectsVolume", "Effects volume", 0, kVolumeMax, ComfortSettings::kVolumeStep, &AccessibilityPage::SetEffectsVolume,
       &AccessibilityPage::effectsVolumeValueTextUI, &AccessibilityPage::effectsVolumeSlider},
  };
  top += 20;
  wideTop = 200;
  for (const SliderRow& row : sliders) {
    SceneObject* holder = kit.node(panel, row.name, Band(top, 180, 50));
    kit.landscape(holder, Top(wideTop, {720, 180}, 600), 1.5f);
    wideTop += 290;
    kit.text(holder, "Label", TopLeft({20, 0}, {600, 80}), row.label, size::kBody, TextAnchor::MiddleLeft);
    page->*(row.value) = kit.text(holder, "Value", TopRight({-20, 0}, {220, 80}), "", size::kBody,
                                  TextAnchor::MiddleRight, palette::kAccent);
    platform::Slider* slider = MakeSlider(kit, holder, "Slider", Band(90, 90, 30), row.min, row.max);
    page->*(row.slider) = slider;
    auto handler = row.handler;
    const int step = row.step;
    slider->onValueChanged.addListener([self, handler, step](float v) {
      if (AccessibilityPage* p = self.get()) (p->*handler)(static_cast<int>(std::lround(v)) * step);
    });
    top += 180;
  }
  page->controlsPanel = BuildControlsPanel(kit, layer);
  page->Refresh();
}

}  // namespace velmora::layout
