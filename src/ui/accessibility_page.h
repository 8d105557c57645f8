#pragma once
// The accessibility and comfort page, opened from the settings menu: reduced flashing, the
// colour palette, screen shake, the ghost of the best run, the controls (a dialog of their
// own), the interface scale and the music and effects volumes.
//
// The page changes the comfort settings (data/comfort_settings.h) and shows them; each reader
// applies its own setting. The interface scale is the page's own to apply: it waits until the
// pointer lets go of the slider, so the page does not grow under a finger that is dragging.

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace velmora {

class ControlsPanel;
struct ComfortSettings;

class AccessibilityPage final : public platform::Component {
 public:
  template <class T>
  using Ref = platform::Ref<T>;

  // Bound by the page's builder.
  Ref<platform::Text> reducedFlashingStateTextUI, paletteStateTextUI, screenShakeStateTextUI, ghostStateTextUI;
  Ref<platform::Text> interfaceScaleValueTextUI, musicVolumeValueTextUI, effectsVolumeValueTextUI;
  Ref<platform::Text> controlsStateTextUI;
  Ref<ControlsPanel> controlsPanel;
  Ref<platform::Slider> interfaceScaleSlider, musicVolumeSlider, effectsVolumeSlider;
  // The switches of the on/off rows, drawn as the settings menu's (each row's own sprite
  // family: "Sprites/Icons/Settings/<row>On" and "...Off").
  Ref<platform::Image> reducedFlashingSwitch, screenShakeSwitch, ghostSwitch;
  static std::string SwitchSprite(std::string_view row, bool on);

  // Every row shows the settings in force.
  void Refresh();

  // Row handlers.
  void ToggleReducedFlashing();
  void NextPalette();
  void ToggleScreenShake();
  // The ghost is a stored preference of its own, read when a run starts.
  void ToggleGhost();
  void OpenControls();
  void SetInterfaceScale(int percent);
  void SetMusicVolume(int percent);
  void SetEffectsVolume(int percent);

  // Puts the stored interface scale on this engine's canvases.
  static void ApplyInterfaceScale(platform::Engine& engine);

  void Update() override;
  // The page opens without the controls' dialog over it.
  void OnEnable() override;

 private:
  void change(void (*edit)(ComfortSettings&, int), int value);
};

}  // namespace velmora
