// The exit question over the main menu.

#include <string>

#include "ui/layouts/layout_kit.h"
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
  kit.title(panel, "Question", Top(grid::Steps(10), {700, 120}), std::string(texts::kExitQuestion));
  kit.button(panel, "Yes", Bottom(grid::Steps(9), {300, 130}, -180), "Yes", "QuitGame", Look::Plain);
  kit.button(panel, "No", Bottom(grid::Steps(9), {300, 130}, 180), "No", "_CloseExitPanel");
}

}  // namespace velmora::layout
