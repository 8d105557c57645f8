#pragma once
// One builder per section of the interface, each in the file named after it. A builder makes
// its screen layer with every panel, label and button, binds UIManager's fields to them and
// names the handler of each button. ui_builder.cpp calls them in draw order.

#include "ui/challenges_screen.h"
#include "ui/shop_screen.h"

namespace velmora::layout {

class Kit;

void BuildMainMenu(Kit& kit);
void BuildGameHUD(Kit& kit);
void BuildEndScreen(Kit& kit);
void BuildProfileMenu(Kit& kit);
ShopScreen BuildShopMenu(Kit& kit);
ChallengesScreen BuildChallengesMenu(Kit& kit);
void BuildSettingsMenu(Kit& kit);
void BuildHelpPanel(Kit& kit);
void BuildCreditsPanel(Kit& kit);
void BuildAccessibilityPage(Kit& kit);
void BuildCurrencyPanel(Kit& kit);
void BuildFirstRunMenu(Kit& kit);
void BuildNotificationPanels(Kit& kit);
void BuildExitPanel(Kit& kit);
void BuildPopups(Kit& kit);

}  // namespace velmora::layout
