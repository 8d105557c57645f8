// The help panel: its pages one at a time, with previous and next buttons.

#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/static_texts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

void BuildHelpPanel(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("HelpPanelCanvas", order::kSubMenus);
  SceneObject* panel = kit.panel(layer, "HelpPanel", Centre({0, 0}, {1004.695f, 1400}));
  ui.helpPanelCanvas = layer;
  ui.helpPanel = panel;
  kit.title(panel, "Title", Top(grid::kTitleTop, {700, 110}), "How to play");
  kit.button(panel, "Close", CloseCorner(), "X", "_CloseHelpPanel", Look::Plain, size::kHeading);

  SceneObject* holder = kit.node(panel, "HelpContent", Fill(grid::kSide, grid::kSide, grid::kBodyTop, 220));
  ui.helpContentHolder = holder;
  int index = 0;
  for (const texts::Page& page : texts::HelpPages()) {
    SceneObject* p = kit.node(holder, "Page" + std::to_string(++index), Fill());
    kit.title(p, "Heading", Band(0, 100), std::string(page.title), size::kHeading, palette::kAccent);
    kit.paragraph(p, "Body", Fill(0, 0, 140, 0), std::string(page.body), size::kBody + 4);
    p->setActive(index == 1);
  }
  ui.helpPanelPreviousButton = kit.button(panel, "Previous", Bottom(grid::kBottom, {300, 120}, -220), "Back",
                                          "_PreviousTipHelpPanel", Look::Plain)
                                   ->gameObject();
  ui.helpPanelNextButton =
      kit.button(panel, "Next", Bottom(grid::kBottom, {300, 120}, 220), "Next", "_NextTipHelpPanel")->gameObject();
}

}  // namespace velmora::layout
