// The four popups that drop in from the top: challenge done, warning, item unlocked and the
// new multiplier. Each rests above the screen's top edge until it is shown.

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
}

}  // namespace velmora::layout
