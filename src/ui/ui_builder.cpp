#include "ui/ui_builder.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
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
  return out;
}

}  // namespace velmora
