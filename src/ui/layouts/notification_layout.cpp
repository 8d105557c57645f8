// The three notices on one layer: a newer version is out, what is new in this one, and the
// request to rate the game.

#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/static_texts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

SceneObject* Notice(Kit& kit, SceneObject* layer, std::string name, std::string_view title, std::string_view body) {
  SceneObject* panel = kit.panel(layer, std::move(name), Centre({0, 0}, {900, 900}));
  kit.title(panel, "Title", Top(grid::Steps(8), {800, 110}), std::string(title), size::kTitle - 8);
  kit.paragraph(panel, "Body", Fill(grid::kSide, grid::kSide, grid::kBodyTop, 330), std::string(body), size::kBody + 4);
  panel->setActive(false);
  return panel;
}

}  // namespace

void BuildNotificationPanels(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("NotificationCanvas", order::kNotification);
  ui.notificationCanvas = layer;

  SceneObject* available = Notice(kit, layer, "UpdateAvailablePanel", texts::kUpdateAvailableTitle,
                                  texts::kUpdateAvailableBody);
  kit.button(available, "Update", Bottom(190, {500, 130}), "Update", "_UpdateGame");
  kit.button(available, "Later", Bottom(grid::Steps(5), {400, 120}), "Not now", "_CloseUpdateAvailablePanel",
             Look::Plain);
  ui.updateAvailablePanel = available;

  SceneObject* details = Notice(kit, layer, "UpdateDetailsPanel", texts::kUpdateDetailsTitle, texts::kUpdateDetailsBody);
  kit.button(details, "Ok", Bottom(120, {400, 130}), "Great!", "_CloseUpdateDetailsPanel");
  ui.updateDetailsPanel = details;

  SceneObject* rate = Notice(kit, layer, "RateUsPanel", texts::kRateUsTitle, texts::kRateUsBody);
  kit.button(rate, "Rate", Bottom(190, {500, 130}), "Rate now", "_RateGame");
  kit.button(rate, "Later", Bottom(grid::Steps(5), {340, 120}, -200), "Later", "_AskRatingsLater", Look::Plain);
  kit.button(rate, "Never", Bottom(grid::Steps(5), {340, 120}, 200), "Never", "_NeverRate", Look::Plain);
  ui.rateUsPanel = rate;
}

}  // namespace velmora::layout
