// The exit question over the main menu.

#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/orientation_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/static_texts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

void BuildExitPanel(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("ExitPanelCanvas", order::kExit);
  SceneObject* panel = kit.panel(layer, "ExitPanel", Centre({0, 0}, {800, 520}));
  ui.exitPanelCanvas = layer;
  ui.exitPanel = panel;
  platform::Text* question =
      kit.title(panel, "Question", Top(grid::Steps(10), {700, 120}), std::string(texts::kExitQuestion));
  platform::Button* yes = kit.button(panel, "Yes", Bottom(grid::Steps(9), {300, 130}, -180), "Yes", "QuitGame", Look::Plain);
  platform::Button* no = kit.button(panel, "No", Bottom(grid::Steps(9), {300, 130}, 180), "No", "_CloseExitPanel");
  no->setFirstFocus(true);  // the safe answer
  // Landscape: a wider dialog, the answers wider apart.
  InLandscape(panel, Centre({0, 0}, {1200, 560}));
  InLandscape(question, Top(grid::Steps(10), {1100, 120}));
  InLandscape(yes, Bottom(grid::Steps(9), {420, 150}, -260));
  InLandscape(no, Bottom(grid::Steps(9), {420, 150}, 260));
  for (platform::Button* b : {yes, no}) {
    LeastLabel(*b, 28);
    LabelInLandscape(b, {52, 40});
  }
  KeepInLandscape(layer, {1300, 660});
}

}  // namespace velmora::layout
