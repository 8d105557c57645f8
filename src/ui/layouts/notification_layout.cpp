// The three notices on one layer: a newer version is out, what is new in this one, and the
// request to rate the game.

#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/orientation_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/static_texts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

constexpr float kNarrowNotice = 1240, kNarrowAnswers = 500;
constexpr float kNarrowInner = kNarrowPanel - 2 * grid::Steps(4);

SceneObject* Notice(Kit& kit, SceneObject* layer, std::string name, std::string_view title, std::string_view body) {
  SceneObject* panel = kit.panel(layer, std::move(name), Centre({0, 0}, {900, 900}));
  platform::Text* heading =
      kit.title(panel, "Title", Top(grid::Steps(8), {800, 110}), std::string(title), size::kTitle - 8);
  platform::Text* text =
      kit.paragraph(panel, "Body", Fill(grid::kSide, grid::kSide, grid::kBodyTop, 330), std::string(body), size::kBody + 4);
  // Landscape: a wide dialog, the text across it, the answers side by side under it.
  InLandscape(panel, Centre({0, 0}, {2000, 1100}));
  InLandscape(heading, Top(grid::Steps(8), {1800, 120}), {size::kTitle});
  InLandscape(text, Fill(grid::Steps(12), grid::Steps(12), grid::Steps(28), grid::Steps(38)), {56});
  // Narrow (a large interface upright): the dialog within the room across, the answers one
  // above the other.
  InNarrow(panel, Centre({0, 0}, {kNarrowPanel, kNarrowNotice}));
  InNarrow(heading, Top(grid::Steps(8), {kNarrowInner, 110}));
  InNarrow(text, Fill(grid::Steps(4), grid::Steps(4), grid::kBodyTop, kNarrowAnswers));
  panel->setActive(false);
  return panel;
}

// One of a notice's answers; in landscape on one row along the bottom, `x` from the middle.
void Answer(platform::Button* button, float x) {
  LeastLabel(*button, 28);
  InLandscape(button, Bottom(grid::Steps(8), {520, 170}, x));
  LabelInLandscape(button, {56, 50});
}

}  // namespace

void BuildNotificationPanels(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("NotificationCanvas", order::kNotification);
  ui.notificationCanvas = layer;

  SceneObject* available = Notice(kit, layer, "UpdateAvailablePanel", texts::kUpdateAvailableTitle,
                                  texts::kUpdateAvailableBody);
  Answer(kit.button(available, "Update", Bottom(190, {500, 130}), "Update", "_UpdateGame"), 320);
  Answer(FirstFocus(kit.button(available, "Later", Bottom(grid::Steps(5), {400, 120}), "Not now",
                               "_CloseUpdateAvailablePanel", Look::Plain)),
         -320);
  ui.updateAvailablePanel = available;

  SceneObject* details = Notice(kit, layer, "UpdateDetailsPanel", texts::kUpdateDetailsTitle, texts::kUpdateDetailsBody);
  Answer(kit.button(details, "Ok", Bottom(120, {400, 130}), "Great!", "_CloseUpdateDetailsPanel"), 0);
  ui.updateDetailsPanel = details;

  SceneObject* rate = Notice(kit, layer, "RateUsPanel", texts::kRateUsTitle, texts::kRateUsBody);
  platform::Button* rateNow = kit.button(rate, "Rate", Bottom(190, {500, 130}), "Rate now", "_RateGame");
  Answer(rateNow, 0);
  platform::Button* later = FirstFocus(
      kit.button(rate, "Later", Bottom(grid::Steps(5), {340, 120}, -200), "Later", "_AskRatingsLater", Look::Plain));
  Answer(later, -580);
  platform::Button* never = kit.button(rate, "Never", Bottom(grid::Steps(5), {340, 120}, 200), "Never", "_NeverRate", Look::Plain);
  Answer(never, 580);
  KeepInLandscape(layer, {2100, 1200});
  ui.rateUsPanel = rate;
  // Narrow, from the top: rate now, later, never.
  InNarrow(rateNow, Bottom(328, {kNarrowInner, 130}));
  InNarrow(later, Bottom(184, {kNarrowInner, 120}));
  InNarrow(never, Bottom(grid::Steps(6), {kNarrowInner, 120}));
  NarrowFrom(layer, 900 + grid::Steps(4), {kNarrowLayer, kNarrowNotice + 80});
}

}  // namespace velmora::layout
