// The popups that drop in from the top: challenge done, warning, item unlocked, the new
// multiplier and where a shared picture went. Each rests above the screen's top edge until it is shown.

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

platform::RectTransform* Popup(Kit& kit, SceneObject* layer, const char* name, Vector2 size, Vector2 rest) {
  SceneObject* panel = kit.panel(layer, name, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, rest, size});
  panel->getComponent<platform::Image>()->setRaycastTarget(false);
  kit.text(panel, "Label", Band(20, 140, 40), "", size::kBody + 4);
  panel->setActive(false);
  return &platform::RectTransform::of(*panel);
}

}  // namespace

void BuildPopups(Kit& kit) {
  UIManager& ui = kit.ui();
  // Always on: the popups rest out of sight and take no clicks.
  SceneObject* layer = kit.layer("PopupCanvas", order::kPopups, false);
  layer->setActive(true);
  ui.challengePopup = Popup(kit, layer, "ChallengePopup", {900, 180}, {0, 200});
  ui.warningPopup = Popup(kit, layer, "WarningPopup", {900, 180}, {0, 200});
  ui.scoreMultiplierPopup = Popup(kit, layer, "ScoreMultiplierPopup", {900, 180}, {0, 200});

  platform::RectTransform* unlocked = Popup(kit, layer, "UnlockedPopup", {900, 380}, {0, 400});
  SceneObject* popup = unlocked->gameObject();
  kit.image(popup, "Skin", Bottom(30, {180, 180}), palette::kText)->setRaycastTarget(false);
  SceneObject* theme = kit.node(popup, "Theme", Bottom(30, {300, 180}));
  SceneObject* frame = kit.image(theme, "Frame", Fill(), palette::kRow)->gameObject();
  kit.image(frame, "Preview", Fill(8, 8, 8, 8), palette::kText)->setRaycastTarget(false);
  frame->getComponent<platform::Image>()->setRaycastTarget(false);
  kit.image(popup, "Block", Bottom(30, {180, 180}), palette::kText)->setRaycastTarget(false);
  ui.unlockedPopup = unlocked;

  // A file's path can be long: the label wraps and shrinks to fit.
  SceneObject* share = kit.panel(layer, "SharePopup", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 360}, {900, 340}});
  share->getComponent<platform::Image>()->setRaycastTarget(false);
  platform::Text* shareLabel = kit.paragraph(share, "Label", Fill(30, 30, 30, 30), "", size::kBody);
  shareLabel->setAlignment(platform::TextAnchor::MiddleCenter);
  shareLabel->setBestFit(true);
  shareLabel->setBestFitSizes(18, size::kBody);
  share->setActive(false);
  ui.sharePopup = &platform::RectTransform::of(*share);
}

}  // namespace velmora::layout
