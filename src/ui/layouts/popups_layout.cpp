// The popups: challenge done, warning, item unlocked, the new multiplier and where a shared
// picture went. The first four have a band of their own below the HUD's score, lives, coins and
// power-ups: each rests above the band's top edge, out of sight behind its mask, and drops
// into the band when shown, so none ever passes over the HUD. The share popup, shown over the
// end screen only, drops in from the screen's top edge.

#include "platform/ui/canvas.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

// Where the HUD ends (game_hud_layout.cpp: the power-up timers reach 410 units down).
constexpr float kBandTop = 430;
constexpr float kBandHeight = 560;

// A translucent card, lighter than the dialogs, that lets the run show through.
platform::RectTransform* Popup(Kit& kit, SceneObject* parent, const char* name, Vector2 size, Vector2 rest,
                               const char* heading = nullptr) {
  SceneObject* panel = kit.panel(parent, name, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, rest, size});
  auto* body = panel->getComponent<platform::Image>();
  body->setRaycastTarget(false);
  body->setColor(palette::kBacking);
  platform::Text* label = kit.text(panel, "Label", heading ? Band(74, 90, 40) : Band(20, 140, 40), "", size::kBody);
  label->setOutline(palette::kHalo);
  if (heading) kit.title(panel, "Heading", Band(18, 56, 40), heading, size::kSmall, palette::kAccent);
  panel->setActive(false);
  return &platform::RectTransform::of(*panel);
}

}  // namespace

void BuildPopups(Kit& kit) {
  UIManager& ui = kit.ui();
  // Always on: the popups rest out of sight and take no clicks.
  SceneObject* layer = kit.layer("PopupCanvas", order::kPopups, false);
  layer->setActive(true);
  ui.popupCanvas = layer;
  kit.neverScrolls(layer);
  SceneObject* band = kit.node(layer, "PopupBand", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -kBandTop}, {0, kBandHeight}});
  band->addComponent<platform::RectMask2D>();
  ui.challengePopup = Popup(kit, band, "ChallengePopup", {900, 180}, {0, 200}, "Challenge complete");
  ui.warningPopup = Popup(kit, band, "WarningPopup", {900, 180}, {0, 200});
  ui.scoreMultiplierPopup = Popup(kit, band, "ScoreMultiplierPopup", {900, 180}, {0, 200}, "Score multiplier raised");

  platform::RectTransform* unlocked = Popup(kit, band, "UnlockedPopup", {900, 380}, {0, 400});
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
