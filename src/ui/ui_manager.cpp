#include "ui/ui_manager.h"

#include <algorithm>

#include "data/comfort_settings.h"
#include "data/control_bindings.h"
#include "data/player_data.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "platform/automation/ui_dump.h"
#include "ui/accessibility_page.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/orientation_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/layouts/layout_kit.h"
#include "ui/widget_refs.h"

namespace velmora {

using platform::SceneObject;
using platform::Vector2;

namespace {

void SetReference(const platform::Ref<SceneObject>& layer, Vector2 resolution) {
  if (SceneObject* o = layer.get())
    if (auto* canvas = o->getComponent<platform::Canvas>()) canvas->setReferenceResolution(resolution);
}

// Layout units across an upright layer at the largest interface scale on a 9:16 window are
// 720: a panel whose texts wrap needs 700 of them; one with rows of fixed buttons 880.
constexpr float kNarrowestUpright = 700;
constexpr float kNarrowUpright = 880;
// What a panel's layer keeps around it (Place); the first run's layer in landscape.
constexpr Vector2 kLayerMargin{80, 80};
constexpr Vector2 kFirstRunWide{2400, 1500};
// The reference of a layer laid out upright in a wide window.
constexpr Vector2 kUprightInWideReference{1080, 1600};

void Place(const platform::Ref<SceneObject>& panel, const Vector2* position, Vector2 size) {
  SceneObject* o = panel.get();
  if (!o) return;
  auto& rect = platform::RectTransform::of(*o);
  rect.setSizeDelta(size);
  if (position) rect.setAnchoredPosition(*position);
  // A larger interface keeps the panel as placed now on screen, with the margin panels are made with.
  if (auto* canvas = o->transform().parent() ? o->transform().parent()->gameObject()->getComponent<platform::Canvas>() : nullptr)
    canvas->setMinimumLayoutSize(size + 2.0f * glm::abs(rect.anchoredPosition()) + kLayerMargin);
}

// Units of `layer` from the window's top down to the lower edge of `strip` (a rectangle
// anchored at its layer's top), each layer drawn at the scale it takes now.
float UnitsBelow(SceneObject* strip, SceneObject* layer) {
  auto* canvas = layer ? layer->getComponent<platform::Canvas>() : nullptr;
  platform::Canvas* stripCanvas = nullptr;
  for (platform::Transform* t = strip ? &strip->transform() : nullptr; t; t = t->parent())
    if (auto* c = t->gameObject()->getComponent<platform::Canvas>()) stripCanvas = c;
  if (!canvas || !stripCanvas) return 0;
  canvas->refresh();
  stripCanvas->refresh();
  const auto& rect = platform::RectTransform::of(*strip);
  const float pixels = (-rect.anchoredPosition().y + rect.sizeDelta().y * rect.pivot().y) * stripCanvas->scale();
  return canvas->scale() > 0 ? pixels / canvas->scale() : 0;
}

}  // namespace

UIManager::UIManager() = default;

std::vector<platform::Button*> UIManager::HandlerButtons(std::string_view handler) const {
  std::vector<platform::Button*> out;
  for (const auto& b : handlerButtons)
    if (b.handler == handler && b.button) out.push_back(b.button.get());
  return out;
}

void UIManager::Awake() {
  if (!registerInstance(this, platform::DuplicatePolicy::DestroyComponent)) return;
  // The interface dump names the open sections.
  platform::Ref<UIManager> self(this);
  platform::UiInspector::of(engine()).setSectionSource([self](std::vector<std::string>& out) {
    UIManager* ui = self.get();
    if (!ui) return;
    for (int i = static_cast<int>(UISections::Exit); i <= static_cast<int>(UISections::EndScreen); ++i)
      if (ui->IsSectionOpen(static_cast<UISections>(i))) out.emplace_back(SectionName(static_cast<UISections>(i)));
    if (ui->IsAccessibilityPanelOpen()) out.emplace_back("Accessibility");
  });
  // The comfort settings are read afresh for each start of the main scene (the store may
  // have moved), and the interface scale applies to every screen from the first frame.
  ReloadComfort();
  AccessibilityPage::ApplyInterfaceScale(engine());
  platform::InputState::of(engine()).setBindings(StoredBindings());
}

std::string_view UIManager::SectionName(UISections section) {
  switch (section) {
    case UISections::Exit: return "Exit";
    case UISections::Currency: return "Currency";
    case UISections::Notification: return "Notification";
    case UISections::FirstRun: return "FirstRun";
    case UISections::Main: return "Main";
    case UISections::Profile: return "Profile";
    case UISections::Shop: return "Shop";
    case UISections::Challenges: return "Challenges";
    case UISections::Settings: return "Settings";
    case UISections::Help: return "Help";
    case UISections::Credits: return "Credits";
    case UISections::GameHUD: return "GameHUD";
    case UISections::EndScreen: return "EndScreen";
  }
  return "";
}

void UIManager::Start() {
  if (Instance() != this) return;
  if (platform::Text* version = SettingVersionTextUI.get())
    version->setText("v" + std::string(platform::Application::version()));
  platform::Tweens::killAll();
  for (auto* popup : {&challengePopup, &warningPopup, &unlockedPopup, &scoreMultiplierPopup, &sharePopup})
    if (platform::RectTransform* rect = popup->get()) restOf(popupRests_, *rect);
}

// --- sections -------------------------------------------------------------------------------

SceneObject* UIManager::layerOf(UISections section) const {
  switch (section) {
    case UISections::Exit: return exitPanelCanvas.get();
    case UISections::Currency: return currencyPanelCanvas.get();
    case UISections::Notification: return notificationCanvas.get();
    case UISections::FirstRun: return firstRunMenuCanvas.get();
    case UISections::Main: return mainCanvas.get();
    case UISections::Profile: return profileMenuCanvas.get();
    case UISections::Shop: return shopMenuCanvas.get();
    case UISections::Challenges: return challengesMenuCanvas.get();
    case UISections::Settings: return settingsMenuCanvas.get();
    case UISections::Help: return helpPanelCanvas.get();
    case UISections::Credits: return creditsPanelCanvas.get();
    case UISections::GameHUD: return gameHUDCanvas.get();
    case UISections::EndScreen: return endScreenCanvas.get();
  }
  return nullptr;
}

bool UIManager::IsSectionOpen(UISections section) const {
  SceneObject* layer = layerOf(section);
  return layer && layer->activeSelf();
}

void UIManager::closeSection(UISections section) {
  switch (section) {
    case UISections::Exit: DisableTweenTool(exitPanelCanvas.get(), exitPanel.get()); break;
    case UISections::Currency: DisableCurrencyPanelCanvas(); break;
    case UISections::Notification:
      for (auto* panel : {&updateAvailablePanel, &updateDetailsPanel, &rateUsPanel})
        if (ActiveSelf(*panel)) DisableTweenTool(notificationCanvas.get(), panel->get());
      break;
    case UISections::FirstRun: DisableTweenTool(firstRunMenuCanvas.get(), firstRunMenu.get()); break;
    case UISections::Main: DisableMainCanvas(); break;
    case UISections::Profile: DisableTweenTool(section, profileMenuCanvas.get(), profileMenu.get()); break;
    case UISections::Shop: DisableTweenTool(section, shopMenuCanvas.get(), shopMenu.get()); break;
    case UISections::Challenges: DisableTweenTool(section, challengesMenuCanvas.get(), challengesMenu.get()); break;
    case UISections::Settings: DisableTweenTool(section, settingsMenuCanvas.get(), settingsMenu.get()); break;
    case UISections::Help: DisableTweenTool(helpPanelCanvas.get(), helpPanel.get()); break;
    case UISections::Credits: DisableTweenTool(creditsPanelCanvas.get(), creditsPanel.get()); break;
    case UISections::GameHUD: DisableGameHUDCanvas(); break;
    case UISections::EndScreen: DisableEndScreenCanvas(); break;
  }
}

void UIManager::CanvasSetup(UISections section) {
  if (IsAccessibilityPanelOpen()) DisableAccessibilityPanel();
  for (int i = static_cast<int>(UISections::Exit); i <= static_cast<int>(UISections::EndScreen); ++i) {
    auto other = static_cast<UISections>(i);
    if (other == section || !IsSectionOpen(other)) continue;
    closeSection(other);
  }
  switch (section) {
    case UISections::GameHUD:
      ResetGameHUDCanvas();
      EnableGameHUDCanvas();
      break;
    case UISections::Main:
      ResetMainCanvas();
      EnableMainCanvas();
      break;
    case UISections::Notification: EnableNotificationCanvas(); break;
    default: break;
  }
}

// --- orientation --------------------------------------------------------------------------

void UIManager::UpdateUIForPortrait() { applyLayout(false); }
void UIManager::UpdateUIForLandscape() { applyLayout(true); }

void UIManager::applyLayout(bool landscapeMode) {
  // The narrow places give way first: what follows lays out what they stood in for.
  for (SceneObject* layer : narrowingLayers())
    if (auto* places = layer->getComponent<layout::NarrowPlaces>()) places->apply(layout::NarrowPlaces::Mode::None);
  const Vector2 portraitSize{1080, 1920};
  auto pick = [&](Vector2 landscapeSize) { return landscapeMode ? landscapeSize : portraitSize; };
  SetReference(exitPanelCanvas, pick({1080, 1400}));
  SetReference(currencyPanelCanvas, pick({1080, 1400}));
  SetReference(mainCanvas, pick({1080, 1920}));
  // The wide menu's two groups stand clear of each other down to this many units across.
  if (SceneObject* main = mainCanvas.get())
    if (auto* canvas = main->getComponent<platform::Canvas>())
      canvas->setMinimumLayoutSize(landscapeMode ? Vector2{2400, 1600} : portraitSize);
  MainMenuContent& shown = landscapeMode ? landscape : portrait;
  MainMenuContent& hidden = landscapeMode ? portrait : landscape;
  SetActive(hidden.mainMenu, false);
  primary = &shown;
  TapTextLoop(shown.tapToStartTextUI.get());
  SetReference(profileMenuCanvas, pick({1080, 1600}));
  SetReference(shopMenuCanvas, pick({1080, 1800}));
  SetReference(challengesMenuCanvas, pick({1080, 1800}));
  SetReference(settingsMenuCanvas, pick({1080, 1600}));
  SetReference(helpPanelCanvas, pick({1080, 1600}));
  SetReference(creditsPanelCanvas, pick({1080, 1600}));
  SetReference(accessibilityPanelCanvas, pick({1080, 1600}));
  SetReference(gameHUDCanvas, pick({1080, 1600}));
  SetReference(endScreenCanvas, pick({1080, 1600}));
  // A wide window's popups are drawn by a shorter design height, as the dialogs are: the same
  // card, legible at the window's height.
  SetReference(popupCanvas, pick({1080, 1400}));

  // A wide panel needs its size and the layer's margin across; where a larger interface leaves
  // the window fewer units than that, its layer is laid out upright (one column, the shop's
  // grid narrower), which the window holds across and scrolls up and down.
  std::vector<const SceneObject*> upright;
  auto wide = [&](const platform::Ref<SceneObject>& layer, Vector2 need) {
    if (!landscapeMode) return false;
    if (wideFits(layer, need + kLayerMargin)) return true;
    upright.push_back(layer.get());
    return false;
  };
  const Vector2 tallNeed = layout::landscape::kTallPanel + 2.0f * glm::abs(layout::landscape::kTallPanelPosition);
  layout::OrientationPlaces::ApplyTo(currencyPanelCanvas.get(), landscapeMode);
  for (const auto& [menu, layer] : {std::pair{&shopMenu, &shopMenuCanvas}, std::pair{&challengesMenu, &challengesMenuCanvas}}) {
    const bool wideMenu = wide(*layer, tallNeed);
    const bool uprightInWide = landscapeMode && !wideMenu;
    // Drawn by the height of the other panels' layers, so the upright texts keep their size.
    if (uprightInWide) SetReference(*layer, kUprightInWideReference);
    // Upright in a wide window the panel stands under the currency strip, which holds the
    // window's top right corner.
    Vector2 menuPosition = wideMenu ? layout::landscape::kTallPanelPosition : Vector2{0, -90};
    if (uprightInWide) menuPosition = {0, -(UnitsBelow(currencyPanel.get(), layer->get()) + layout::grid::Steps(2))};
    const Vector2 menuSize = wideMenu ? layout::landscape::kTallPanel : Vector2{1004.695f, 1658.686f};
    if (SceneObject* o = menu->get()) {
      const Vector2 anchor = wideMenu ? Vector2{1, 0.5f} : uprightInWide ? Vector2{0.5f, 1} : Vector2{0.5f, 0.5f};
      auto& rect = platform::RectTransform::of(*o);
      rect.setAnchors(anchor, anchor);
      rect.setPivot(anchor);
    }
    Place(*menu, &menuPosition, menuSize);
    if (SceneObject* o = menu->get()) {
      std::erase_if(panelRests_, [&](const RestPosition& r) { return r.object == o->handle(); });
      panelRests_.push_back({o->handle(), menuPosition});
    }
  }
  // The other panels: their portrait sizes as made, one wide size in landscape.
  const Vector2 uprightPanel{1004.695f, 1400};
  for (const auto& [menu, layer] : {std::pair{&helpPanel, &helpPanelCanvas}, std::pair{&profileMenu, &profileMenuCanvas},
                                    std::pair{&settingsMenu, &settingsMenuCanvas}})
    Place(*menu, nullptr, wide(*layer, layout::landscape::kPanel) ? layout::landscape::kPanel : uprightPanel);
  const Vector2 wideCredits{1600, 1450};
  Place(creditsPanel, nullptr, wide(creditsPanelCanvas, wideCredits) ? wideCredits : uprightPanel);
  Place(accessibilityPanel, nullptr,
        wide(accessibilityPanelCanvas, layout::landscape::kPanel) ? layout::landscape::kPanel : Vector2{1004.695f, 1350});
  SetReference(firstRunMenuCanvas, portraitSize);
  const bool firstRunWide = wide(firstRunMenuCanvas, kFirstRunWide);
  if (landscapeMode && !firstRunWide) SetReference(firstRunMenuCanvas, kUprightInWideReference);
  for (const auto& [layer, arrange] : panelArrangements)
    arrange(landscapeMode && std::find(upright.begin(), upright.end(), layer.get()) == upright.end());
  // Upright in a wide window the shop's and the challenges' close buttons stand left, clear of
  // the currency strip when they keep to the window's top.
  for (const auto* menu : {&shopMenu, &challengesMenu})
    if (SceneObject* o = menu->get(); o && landscapeMode &&
                                      std::find(upright.begin(), upright.end(), o->transform().parent()->gameObject()) != upright.end())
      for (platform::Transform* child : o->transform().children())
        if (child->gameObject()->name() == "Close") layout::Kit::relocate(child->gameObject(), layout::CloseCornerLeft());
  laidScreen_ = platform::UISystem::of(engine()).screenSize();
  laidInterfaceScale_ = platform::UISystem::of(engine()).interfaceScale();
  laidLandscape_ = landscapeMode;
  // A landscape window narrower than the wide panels are made for (4:3) draws a layer by the
  // width its panel needs, smaller, rather than cutting the panel's sides.
  if (landscapeMode)
    for (const auto* layer : {&exitPanelCanvas, &currencyPanelCanvas, &profileMenuCanvas, &shopMenuCanvas,
                              &challengesMenuCanvas, &settingsMenuCanvas, &helpPanelCanvas, &creditsPanelCanvas,
                              &accessibilityPanelCanvas, &gameHUDCanvas, &endScreenCanvas, &popupCanvas})
      if (auto* canvas = layer->get() ? layer->get()->getComponent<platform::Canvas>() : nullptr) {
        const Vector2 reference = canvas->referenceResolution();
        const float need = canvas->minimumLayoutSize().x;
        if (need > reference.x) canvas->setReferenceResolution({need, reference.y});
      }

  // The layers laid out for each orientation, and what of them the game sizes as it goes.
  for (const auto* layer : {&exitPanelCanvas, &currencyPanelCanvas, &notificationCanvas, &gameHUDCanvas, &endScreenCanvas})
    layout::OrientationPlaces::ApplyTo(layer->get(), landscapeMode);
  layout::OrientationPlaces::ApplyTo(firstRunMenuCanvas.get(), firstRunWide);
  if (platform::Text* label = watchAdLabelTextUI.get()) {
    const platform::Button* video = continueWithVideoButton.get();
    label->setFontSize(layout::ContinueVideoLabelSize(landscapeMode, video && video->isInteractable()));
  }
  // Upright, a larger interface than the window holds scrolls a panel; what reflows to a
  // narrower layer (wrapping texts, stretching rows) keeps only the width it needs, so it
  // scrolls up and down rather than across.
  if (!landscapeMode) {
    const std::pair<const platform::Ref<SceneObject>*, float> narrow[] = {
        {&exitPanelCanvas, kNarrowestUpright}, {&creditsPanelCanvas, kNarrowestUpright},
        {&shopMenuCanvas, kNarrowUpright},     {&accessibilityPanelCanvas, kNarrowUpright},
        {&settingsMenuCanvas, kNarrowUpright}, {&profileMenuCanvas, kNarrowUpright},
        {&helpPanelCanvas, kNarrowUpright}};
    for (const auto& [layer, width] : narrow)
      if (auto* canvas = layer->get() ? layer->get()->getComponent<platform::Canvas>() : nullptr)
        canvas->setMinimumLayoutSize({width, canvas->minimumLayoutSize().y});
  }
  for (SceneObject* layer : narrowingLayers()) layout::NarrowPlaces::Update(layer, landscapeMode);
  sizeEndScreenPanel(extraRewardShown());
}

bool UIManager::extraRewardShown() const {
  const platform::Button* extra = doubleRewardButton.get();
  return extra && extra->gameObject()->activeSelf();
}

std::vector<SceneObject*> UIManager::narrowingLayers() const {
  std::vector<SceneObject*> out;
  for (int i = static_cast<int>(UISections::Exit); i <= static_cast<int>(UISections::EndScreen); ++i)
    if (SceneObject* layer = layerOf(static_cast<UISections>(i))) out.push_back(layer);
  if (SceneObject* layer = accessibilityPanelCanvas.get()) out.push_back(layer);
  return out;
}

bool UIManager::wideFits(const Ref<SceneObject>& layer, Vector2 need) const {
  const auto* canvas = layer.get() ? layer.get()->getComponent<platform::Canvas>() : nullptr;
  const platform::UISystem& ui = platform::UISystem::of(engine());
  const float user = ui.interfaceScale();
  if (!canvas || user <= 1) return true;
  // The scale the layer takes with its wide panel (whose width it is drawn by where that is
  // more than the reference's).
  const Vector2 screen = ui.screenSize();
  const Vector2 reference = canvas->referenceResolution();
  const float s = platform::Canvas::scaleFor(screen, {std::max(reference.x, need.x), reference.y},
                                             canvas->screenMatchMode(), canvas->matchWidthOrHeight()) * user;
  return s > 0 && screen.x / s + 0.5f >= need.x;
}

void UIManager::LateUpdate() {
  if (Instance() != this || laidInterfaceScale_ < 0) return;
  const platform::UISystem& ui = platform::UISystem::of(engine());
  if (ui.screenSize() == laidScreen_ && ui.interfaceScale() == laidInterfaceScale_) return;
  if (laidLandscape_) {
    applyLayout(true);
    return;
  }
  // Upright only the narrow places follow the window and the interface scale.
  laidScreen_ = ui.screenSize();
  laidInterfaceScale_ = ui.interfaceScale();
  for (SceneObject* layer : narrowingLayers()) layout::NarrowPlaces::Update(layer, false);
  sizeEndScreenPanel(extraRewardShown());
}

bool UIManager::landscapeInRecord() const {
  if (const GameView* view = gameView())
    if (const PlayerData* record = view->ViewedPlayerData()) return record->orientationMode;
  return primary == &landscape;
}

platform::Button* UIManager::sectionButton(UISections section, bool landscapeMode) const {
  const MainMenuContent& variant = landscapeMode ? landscape : portrait;
  switch (section) {
    case UISections::Profile: return variant.profileButton.get();
    case UISections::Shop: return variant.shopButton.get();
    case UISections::Challenges: return variant.challengeButton.get();
    case UISections::Settings: return variant.settingsButton.get();
    default: return nullptr;
  }
}

// --- exit panel -----------------------------------------------------------------------------

void UIManager::SetupExitPanel() { EnableExitPanelCanvas(); }
void UIManager::EnableExitPanelCanvas() { EnableTweenTool(exitPanelCanvas.get(), exitPanel.get()); }
void UIManager::DisableExitPanelCanvas() { DisableTweenTool(exitPanelCanvas.get(), exitPanel.get()); }

// --- plain layer switches -------------------------------------------------------------------

void UIManager::EnableMainCanvas() { SetActive(mainCanvas, true); }
void UIManager::DisableMainCanvas() { SetActive(mainCanvas, false); }
void UIManager::EnableGameHUDCanvas() { SetActive(gameHUDCanvas, true); }
void UIManager::DisableGameHUDCanvas() { SetActive(gameHUDCanvas, false); }
void UIManager::DisableEndScreenCanvas() { SetActive(endScreenCanvas, false); }
void UIManager::EnableNotificationCanvas() { SetActive(notificationCanvas, true); }
void UIManager::DisableNotificationCanvas() { SetActive(notificationCanvas, false); }

}  // namespace velmora
