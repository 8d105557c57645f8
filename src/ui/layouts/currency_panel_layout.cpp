// The coin and key counters at the top right, the free-rewards button that folds away below
// them, and the panel that announces a free reward.

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/orientation_places.h"
#include "ui/layouts/under_service_panel.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

using platform::TextAnchor;

ButtonShape FreeRewardsShape(bool landscape, bool folded) {
  if (landscape) return folded ? ButtonShape{{-100, 0}, {200, 150}} : ButtonShape{{-200, 0}, {400, 150}};
  return folded ? ButtonShape{{-85, 0}, {170, 125}} : ButtonShape{{-222, 0}, {300, 125}};
}

void BuildCurrencyPanel(Kit& kit) {
  UIManager& ui = kit.ui();
  ui.currencyIcon = "Sprites/Icons/UI/Coin";
  ui.keyIcon = "Sprites/Icons/UI/Key";
  // No backdrop: the counters stand over other screens and must not take their clicks.
  SceneObject* layer = kit.layer("CurrencyPanelCanvas", order::kCurrency, false);
  ui.currencyPanelCanvas = layer;
  kit.neverScrolls(layer);
  layer->addComponent<UnderServicePanel>();

  SceneObject* panel = kit.panel(layer, "CurrencyPanel", TopRight({-grid::kCorner, -grid::kCorner}, {620, 130}));
  ui.currencyPanel = panel;
  platform::Image* coin = kit.image(panel, "CoinIcon", At({0, 0.5f}, {60, 0}, {80, 80}), palette::kAccent, ui.currencyIcon);
  ui.currencyTextUI = kit.text(panel, "Coins", At({0, 0.5f}, {205, 0}, {190, 90}), "0", size::kBody + 4,
                               TextAnchor::MiddleLeft);
  platform::Image* key = kit.image(panel, "KeyIcon", At({0, 0.5f}, {360, 0}, {80, 80}), palette::kText, ui.keyIcon);
  ui.keysTextUI = kit.text(panel, "Keys", At({0, 0.5f}, {505, 0}, {190, 90}), "0", size::kBody + 4,
                           TextAnchor::MiddleLeft);
  // Counters grow with the player's hoard: shrink to fit rather than spill.
  for (platform::Text* counter : {ui.currencyTextUI.get(), ui.keysTextUI.get()}) {
    counter->setBestFit(true);
    counter->setBestFitSizes(28, size::kBody + 4);
  }
  // Landscape: the same corner, a larger plate.
  InLandscape(panel, TopRight({-grid::kCorner, -grid::kCorner}, {760, 150}));
  InLandscape(coin, At({0, 0.5f}, {72, 0}, {96, 96}));
  InLandscape(ui.currencyTextUI.get(), At({0, 0.5f}, {240, 0}, {220, 100}), {56, 40});
  InLandscape(key, At({0, 0.5f}, {420, 0}, {96, 96}));
  InLandscape(ui.keysTextUI.get(), At({0, 0.5f}, {590, 0}, {220, 100}), {56, 40});

  SceneObject* anchor = kit.node(layer, "FreeRewardsAnchor", TopRight({-30, -190}, {0, 125}));
  const ButtonShape open = FreeRewardsShape(false, false), wide = FreeRewardsShape(true, false);
  platform::Button* free = kit.button(anchor, "FreeRewardsButton", At({1, 0.5f}, open.position, open.size), "",
                                      "_FreeCoinsButton");
  // The button's own face under the label: it fades as the button folds.
  platform::Image* plate = kit.image(free->gameObject(), "LabelPlate", Fill(), palette::kAccent, "Sprites/UI/RoundedButton");
  plate->setType(platform::ImageType::Sliced);
  plate->setRaycastTarget(false);
  platform::Text* freeLabel = kit.text(plate->gameObject(), "Label", Fill(20, 20, 10, 10), "Free coins", size::kSmall,
                                       TextAnchor::MiddleCenter, palette::kDark);
  InLandscape(anchor, TopRight({-grid::kCorner, -210}, {0, 150}));
  InLandscape(free, At({1, 0.5f}, wide.position, wide.size));
  TextInLandscape(freeLabel, {48});
  // The press animates the button, then grants the reward.
  kit.bind("GiveFreeReward", free);
  free->gameObject()->setActive(false);
  ui.freeRewardsButton = free;

  SceneObject* reward = kit.panel(layer, "FreeRewardPanel", Centre({0, 0}, {800, 700}));
  // While the reward is announced the menu under it takes no presses: a clear sheet far larger
  // than any window, under the panel's parts.
  kit.image(reward, "Blocker", Centre({0, 0}, {40000, 40000}), palette::kClear);
  platform::Text* rewardTitle = kit.title(reward, "Title", Top(grid::kTitleTop, {700, 110}), "Free reward!");
  ui.freeRewardTypeIcon = kit.image(reward, "Icon", Centre({0, 60}, {180, 180}), palette::kText, ui.currencyIcon);
  ui.FreeRewardValueTextUI = kit.text(reward, "Value", Centre({0, -110}, {500, 120}), "0", 100,
                                      TextAnchor::MiddleCenter, palette::kAccent);
  platform::Button* collect =
      FirstFocus(kit.button(reward, "Collect", Bottom(grid::Steps(6), {400, 130}), "Collect", "_CloseFreeRewardsPanel"));
  LeastLabel(*collect, 28);
  // Landscape: the reward's icon beside its value.
  InLandscape(reward, Centre({0, 0}, {1300, 640}));
  InLandscape(rewardTitle, Top(grid::kTitleTop, {1200, 110}));
  InLandscape(ui.freeRewardTypeIcon.get(), Centre({-320, 20}, {200, 200}));
  InLandscape(ui.FreeRewardValueTextUI.get(), Centre({160, 20}, {640, 140}));
  InLandscape(collect, Bottom(grid::Steps(6), {480, 150}));
  LabelInLandscape(collect, {52, 40});
  reward->setActive(false);
  ui.freeRewardPanel = reward;
  // The counters and the button stand in a corner: a larger interface grows them as far as
  // the reward's panel stays whole.
  kit.keepOnScreen(layer, {880, 780});
}

}  // namespace velmora::layout
