#pragma once
// One builder per section of the interface, each in the file named after it. A builder makes
// its screen layer with every panel, label and button, binds UIManager's fields to them and
// names the handler of each button. ui_builder.cpp calls them in draw order.

#include "platform/core/math.h"
#include "ui/challenges_screen.h"
#include "ui/shop_screen.h"

namespace velmora {
class ControlsPanel;
}

namespace velmora::layout {

class Kit;

void BuildMainMenu(Kit& kit);
void BuildGameHUD(Kit& kit);
void BuildEndScreen(Kit& kit);
// The end screen dialog in an orientation, with or without the extra-reward button.
platform::Vector2 EndScreenPanelSize(bool landscape, bool extraReward, bool narrow = false);
// The size of the continue screen's video label, while a video can be watched or not.
int ContinueVideoLabelSize(bool landscape, bool available);
// The free-rewards button's shape (anchored position and size), open or folded, in an orientation.
struct ButtonShape {
  platform::Vector2 position, size;
};
ButtonShape FreeRewardsShape(bool landscape, bool folded);
void BuildProfileMenu(Kit& kit);
ShopScreen BuildShopMenu(Kit& kit);
ChallengesScreen BuildChallengesMenu(Kit& kit);
void BuildSettingsMenu(Kit& kit);
void BuildHelpPanel(Kit& kit);
void BuildCreditsPanel(Kit& kit);
void BuildAccessibilityPage(Kit& kit);
// The controls' dialog on the accessibility page's layer (hidden until its row is pressed).
ControlsPanel* BuildControlsPanel(Kit& kit, platform::SceneObject* layer);
void BuildCurrencyPanel(Kit& kit);
void BuildFirstRunMenu(Kit& kit);
void BuildNotificationPanels(Kit& kit);
void BuildExitPanel(Kit& kit);
void BuildPopups(Kit& kit);

}  // namespace velmora::layout
