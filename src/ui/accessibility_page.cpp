#include "ui/accessibility_page.h"

#include <string>

#include "data/comfort_settings.h"
#include "platform/services/preferences.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "ui/controls_panel.h"
#include "ui/widget_refs.h"
#include "world/ghost.h"

namespace velmora {

namespace {

std::string OnOff(bool on) { return on ? "On" : "Off"; }
bool GhostOn() { return platform::Preferences::getInt(Ghost::kPreference, 0) == 1; }
std::string Percent(int value) { return std::to_string(value) + "%"; }

// The sliders move in whole steps: scale 8..15 tenths, volume 0..10 tenths.
void ShowStep(const platform::Ref<platform::Slider>& slider, int percent, int step) {
  if (platform::Slider* s = slider.get()) s->setValueWithoutNotify(static_cast<float>(percent) / static_cast<float>(step));
}

void ShowSwitch(const platform::Ref<platform::Image>& image, bool on) {
  platform::Image* i = image.get();
  if (!i) return;
  // The row is named after the sprite's family: keep it, change the end.
  std::string sprite = i->sprite();
  for (std::string_view end : {std::string_view("On"), std::string_view("Off")})
    if (sprite.size() >= end.size() && sprite.compare(sprite.size() - end.size(), end.size(), end) == 0) {
      sprite.resize(sprite.size() - end.size());
      break;
    }
  i->setSprite(sprite + (on ? "On" : "Off"));
}

}  // namespace

std::string AccessibilityPage::SwitchSprite(std::string_view row, bool on) {
  return "Sprites/Icons/Settings/" + std::string(row) + (on ? "On" : "Off");
}

void AccessibilityPage::Refresh() {
  const ComfortSettings& c = Comfort();
  ShowSwitch(reducedFlashingSwitch, c.reducedFlashing);
  ShowSwitch(screenShakeSwitch, c.screenShake);
  ShowSwitch(ghostSwitch, GhostOn());
  SetText(reducedFlashingStateTextUI, OnOff(c.reducedFlashing));
  SetText(paletteStateTextUI, std::string(ColorVisionLabel(c.palette)));
  SetText(screenShakeStateTextUI, OnOff(c.screenShake));
  SetText(ghostStateTextUI, OnOff(GhostOn()));
  SetText(controlsStateTextUI, ControlsPanel::Summary(platform::InputState::of(engine()).bindings().climb));
  SetText(interfaceScaleValueTextUI, Percent(c.interfaceScale));
  SetText(musicVolumeValueTextUI, Percent(c.musicVolume));
  SetText(effectsVolumeValueTextUI, Percent(c.effectsVolume));
  ShowStep(interfaceScaleSlider, c.interfaceScale, ComfortSettings::kScaleStep);
  ShowStep(musicVolumeSlider, c.musicVolume, ComfortSettings::kVolumeStep);
  ShowStep(effectsVolumeSlider, c.effectsVolume, ComfortSettings::kVolumeStep);
}

void AccessibilityPage::change(void (*edit)(ComfortSettings&, int), int value) {
  ComfortSettings next = Comfort();
  edit(next, value);
  if (next == Comfort()) return;
  SetComfort(next);
  Refresh();
}

void AccessibilityPage::ToggleReducedFlashing() {
  change([](ComfortSettings& c, int) { c.reducedFlashing = !c.reducedFlashing; }, 0);
}

void AccessibilityPage::NextPalette() {
  change([](ComfortSettings& c, int) { c.palette = static_cast<ColorVision>((static_cast<int>(c.palette) + 1) % 4); }, 0);
}

void AccessibilityPage::ToggleScreenShake() {
  change([](ComfortSettings& c, int) { c.screenShake = !c.screenShake; }, 0);
}

void AccessibilityPage::ToggleGhost() {
  platform::Preferences::setInt(Ghost::kPreference, GhostOn() ? 0 : 1);
  platform::Preferences::saveAtEndOfFrame();
  Refresh();
}

void AccessibilityPage::OpenControls() {
  if (ControlsPanel* c = controlsPanel.get()) c->Open();
}

void AccessibilityPage::OnEnable() {
  if (ControlsPanel* c = controlsPanel.get()) c->Close();
  Refresh();
}

void AccessibilityPage::SetInterfaceScale(int percent) {
  change([](ComfortSettings& c, int v) { c.interfaceScale = v; }, percent);
  Update();
}
void AccessibilityPage::SetMusicVolume(int percent) {
  change([](ComfortSettings& c, int v) { c.musicVolume = v; }, percent);
}
void AccessibilityPage::SetEffectsVolume(int percent) {
  change([](ComfortSettings& c, int v) { c.effectsVolume = v; }, percent);
}

void AccessibilityPage::ApplyInterfaceScale(platform::Engine& engine) {
  platform::UISystem::of(engine).setInterfaceScale(static_cast<float>(Comfort().interfaceScale) / 100.0f);
}

void AccessibilityPage::Update() {
  platform::UISystem& ui = platform::UISystem::of(engine());
  if (ui.pointerPressingSelectable()) return;
  const float wanted = static_cast<float>(Comfort().interfaceScale) / 100.0f;
  if (ui.interfaceScale() != wanted) ui.setInterfaceScale(wanted);
}

}  // namespace velmora
