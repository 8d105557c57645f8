#include "ui/ui_manager.h"

#include "ui/accessibility_page.h"
#include "ui/controls_panel.h"
#include "ui/paging.h"
#include "ui/widget_refs.h"

namespace velmora {

using platform::SceneObject;

// --- help and credits -----------------------------------------------------------------------

void UIManager::SetupHelpPanel() {
  DisableTweenTool(settingsMenuCanvas.get(), settingsMenu.get());
  SetActive(helpContentHolder, true);
  SetActive(helpPanelPreviousButton, false);
  SetActive(helpPanelNextButton, true);
  if (SceneObject* holder = helpContentHolder.get()) ShowOnlyPage(*holder, 0);
  EnableTweenTool(helpPanelCanvas.get(), helpPanel.get());
}

void UIManager::EnableHelpPanel() { EnableTweenTool(helpPanelCanvas.get(), helpPanel.get()); }
void UIManager::DisableHelpPanel() { DisableTweenTool(helpPanelCanvas.get(), helpPanel.get()); }

void UIManager::ScrollHelpContent(bool goBack) {
  SceneObject* holder = helpContentHolder.get();
  if (!holder || holder->transform().childCount() == 0) return;
  const PageStep step = StepPage(PagerKind::Help, CurrentPage(*holder), holder->transform().childCount(), goBack);
  ShowOnlyPage(*holder, step.page);
  SetActive(helpPanelPreviousButton, step.previousShown);
  SetActive(helpPanelNextButton, step.nextShown);
}

void UIManager::SetupAccessibilityPanel() {
  DisableTweenTool(settingsMenuCanvas.get(), settingsMenu.get());
  if (AccessibilityPage* page = accessibilityPage.get()) page->Refresh();
  EnableTweenTool(accessibilityPanelCanvas.get(), accessibilityPanel.get());
}

void UIManager::EnableAccessibilityPanel() { EnableTweenTool(accessibilityPanelCanvas.get(), accessibilityPanel.get()); }
void UIManager::DisableAccessibilityPanel() {
  DisableTweenTool(accessibilityPanelCanvas.get(), accessibilityPanel.get());
}

bool UIManager::IsAccessibilityPanelOpen() const {
  SceneObject* layer = accessibilityPanelCanvas.get();
  return layer && layer->activeSelf();
}

bool UIManager::CloseControlsPanel() {
  AccessibilityPage* page = accessibilityPage.get();
  ControlsPanel* controls = page ? page->controlsPanel.get() : nullptr;
  if (!controls || !controls->gameObject()->activeInHierarchy()) return false;
  controls->Close();
  return true;
}

void UIManager::SetupCreditsPanel() {
  DisableTweenTool(settingsMenuCanvas.get(), settingsMenu.get());
  EnableTweenTool(creditsPanelCanvas.get(), creditsPanel.get());
}

void UIManager::EnableCreditsPanel() { EnableTweenTool(creditsPanelCanvas.get(), creditsPanel.get()); }
void UIManager::DisableCreditsPanel() { DisableTweenTool(creditsPanelCanvas.get(), creditsPanel.get()); }

// --- notifications --------------------------------------------------------------------------

void UIManager::SetupUpdateAvailablePanel() {
  CanvasSetup(UISections::Notification);
  EnableUpdateAvailablePanel();
}

void UIManager::EnableUpdateAvailablePanel() {
  SetActive(rateUsPanel, false);
  SetActive(updateDetailsPanel, false);
  EnableTweenTool(notificationCanvas.get(), updateAvailablePanel.get());
}

void UIManager::SetupUpdateDetailsPanel() {
  CanvasSetup(UISections::Notification);
  EnableUpdateDetailsPanel();
}

void UIManager::EnableUpdateDetailsPanel() {
  SetActive(updateAvailablePanel, false);
  SetActive(rateUsPanel, false);
  EnableTweenTool(notificationCanvas.get(), updateDetailsPanel.get());
}

void UIManager::SetupRateUsPanel() {
  CanvasSetup(UISections::Notification);
  EnableRateUsPanel();
}

void UIManager::EnableRateUsPanel() {
  SetActive(updateAvailablePanel, false);
  SetActive(updateDetailsPanel, false);
  EnableTweenTool(notificationCanvas.get(), rateUsPanel.get());
}

void UIManager::DisableUpdateAvailablePanel() { DisableTweenTool(notificationCanvas.get(), updateAvailablePanel.get()); }
void UIManager::DisableUpdateDetailsPanel() { DisableTweenTool(notificationCanvas.get(), updateDetailsPanel.get()); }
void UIManager::DisableRateUsPanel() { DisableTweenTool(notificationCanvas.get(), rateUsPanel.get()); }

}  // namespace velmora
