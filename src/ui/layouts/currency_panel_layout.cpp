// The coin and key counters at the top right, the free-rewards button that folds away below
// them, and the panel that announces a free reward.

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

using platform::TextAnchor;

void BuildCurrencyPanel(Kit& kit) {
  UIManager& ui = kit.ui();
  ui.currencyIcon = "Sprites/Icons/UI/Coin";
  ui.keyIcon = "Sprites/Icons/UI/Key";
  // No backdrop: the counters stand over other screens and must not take their clicks.
  SceneObject* layer = kit.layer("CurrencyPanelCanvas", order::kCurrency, false);
  ui.currencyPanelCanvas = layer;

  SceneObject* panel = kit.panel(layer, "CurrencyPanel", TopRight({-grid::kCorner, -grid::kCorner}, {620, 130}));
  ui.currencyPanel = panel;
  kit.image(panel, "CoinIcon", At({0, 0.5f}, {60, 0}, {80, 80}), palette::kAccent, ui.currencyIcon);
  ui.currencyTextUI = kit.text(panel, "Coins", At({0, 0.5f}, {205, 0}, {190, 90}), "0", size::kBody + 4,
                               TextAnchor::MiddleLeft);
  kit.image(panel, "KeyIcon", At({0, 0.5f}, {360, 0}, {80, 80}), palette::kText, ui.keyIcon);
  ui.keysTextUI = kit.text(panel, "Keys", At({0, 0.5f}, {505, 0}, {190, 90}), "0", size::kBody + 4,
                           TextAnchor::MiddleLeft);
  // Counters grow with the player's hoard: shrink to fit rather than spill.
  for (platform::Text* counter : {ui.currencyTextUI.get(), ui.keysTextUI.get()}) {
    counter->setBestFit(true);
    counter->setBestFitSizes(24, size::kBody + 4);
  }

  SceneObject* anchor = kit.node(layer, "FreeRewardsAnchor", TopRight({-30, -190}, {0, 125}));
  platform::Button* free = kit.button(anchor, "FreeRewardsButton", At({1, 0.5f}, {-222, 0}, {300, 125}), "",
                                      "_FreeCoinsButton");
  platform::Image* plate = kit.image(free->gameObject(), "LabelPlate", Fill(), palette::kClear);
  plate->setRaycastTarget(false);
  kit.text(plate->gameObject(), "Label", Fill(20, 20, 10, 10), "Free coins", size::kSmall, TextAnchor::MiddleCenter,
           palette::kDark);
  // The press animates the button, then grants the reward.
  kit.bind("GiveFreeReward", free);
  free->gameObject()->setActive(false);
  ui.freeRewardsButton = free;

  SceneObject* reward = kit.panel(layer, "FreeRewardPanel", Centre({0, 0}, {800, 700}));
  kit.title(reward, "Title", Top(grid::kTitleTop, {700, 110}), "Free reward!");
  ui.freeRewardTypeIcon = kit.image(reward, "Icon", Centre({0, 60}, {180, 180}), palette::kText, ui.currencyIcon);
  ui.FreeRewardValueTextUI = kit.text(reward, "Value", Centre({0, -110}, {500, 120}), "0", 100,
                                      TextAnchor::MiddleCenter, palette::kAccent);
  kit.button(reward, "Collect", Bottom(grid::Steps(6), {400, 130}), "Collect", "_CloseFreeRewardsPanel");
  reward->setActive(false);
  ui.freeRewardPanel = reward;
  // The layer shares the screen with the main menu's buttons: it keeps the designed size.
  kit.keepOnScreen(layer, {1080, 1920});
}

}  // namespace velmora::layout
