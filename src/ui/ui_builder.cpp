#include "ui/ui_builder.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"
#include "ui/control_prompts.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/pad_glyph.h"
#include "ui/layouts/section_layouts.h"
#include "ui/layouts/stays_in_view.h"
#include "ui/ui_manager.h"

namespace velmora {

UserInterface BuildUserInterface(platform::Engine& engine, platform::SceneObject& host) {
  UserInterface out;
  out.manager = host.addComponent<UIManager>();
  layout::Kit kit(engine, *out.manager);
  platform::UISystem::of(engine).focus().setRingLook({"Sprites/UI/RoundedFrame", layout::palette::kAccent, 12, 0.12f});
  // Creation order is draw order among layers of equal sorting order.
  layout::BuildMainMenu(kit);
  layout::BuildGameHUD(kit);
  layout::BuildEndScreen(kit);
  layout::BuildProfileMenu(kit);
  out.shop = layout::BuildShopMenu(kit);
  out.challenges = layout::BuildChallengesMenu(kit);
  layout::BuildSettingsMenu(kit);
  layout::BuildHelpPanel(kit);
  layout::BuildCreditsPanel(kit);
  layout::BuildAccessibilityPage(kit);
  layout::BuildCurrencyPanel(kit);
  layout::BuildFirstRunMenu(kit);
  layout::BuildNotificationPanels(kit);
  layout::BuildExitPanel(kit);
  layout::BuildPopups(kit);
  // The hints say what the device used last presses.
  auto* prompts = host.addComponent<ControlPrompts>();
  UIManager& ui = *out.manager;
  auto watch = [&](platform::Text* label, ControlPrompts::Hint hint) {
    if (label) prompts->Watch(label, hint, layout::PadGlyph(kit, *label));
  };
  for (const MainMenuContent* menu : {&ui.portrait, &ui.landscape})
    if (platform::SceneObject* tap = menu->tapToStartTextUI.get())
      watch(tap->getComponent<platform::Text>(), ControlPrompts::Hint::Start);
  watch(ui.holdPromptTextUI.get(), ControlPrompts::Hint::Hold);
  if (platform::SceneObject* resume = ui.resumeScreenButton.get())
    if (platform::Transform* label = resume->transform().find("Label"))
      watch(label->gameObject()->getComponent<platform::Text>(), ControlPrompts::Hint::Resume);
  // On a layer larger than the window a panel's close button keeps to the window's top.
  for (const auto* panel : {&ui.profileMenu, &ui.shopMenu, &ui.challengesMenu, &ui.settingsMenu, &ui.helpPanel,
                            &ui.creditsPanel, &ui.accessibilityPanel})
    if (platform::SceneObject* o = panel->get()) layout::KeepCloseInView(*o);
  return out;
}

}  // namespace velmora
