#include "ui/ui_builder.h"

#include "platform/core/engine.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/layouts/stays_in_view.h"
#include "ui/ui_manager.h"

namespace velmora {

UserInterface BuildUserInterface(platform::Engine& engine, platform::SceneObject& host) {
  UserInterface out;
  out.manager = host.addComponent<UIManager>();
  layout::Kit kit(engine, *out.manager);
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
  // On a layer larger than the window a panel's close button keeps to the window's top.
  UIManager& ui = *out.manager;
  for (const auto* panel : {&ui.profileMenu, &ui.shopMenu, &ui.challengesMenu, &ui.settingsMenu, &ui.helpPanel,
                            &ui.creditsPanel, &ui.accessibilityPanel})
    if (platform::SceneObject* o = panel->get()) layout::KeepCloseInView(*o);
  return out;
}

}  // namespace velmora
