// The credits: the game and the libraries it is built on, with their licences.

#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/section_layouts.h"
#include "ui/static_texts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

void BuildCreditsPanel(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("CreditsPanelCanvas", order::kSubMenus);
  SceneObject* panel = kit.panel(layer, "CreditsPanel", Centre({0, 0}, {1004.695f, 1400}));
  ui.creditsPanelCanvas = layer;
  ui.creditsPanel = panel;
  kit.title(panel, "Title", Top(grid::kTitleTop, {700, 110}), std::string(texts::kCreditsTitle));
  platform::Button* close = kit.button(panel, "Close", CloseCorner(), "X", "_CloseCreditsPanel", Look::Plain, size::kHeading);
  close->setFirstFocus(true);
  kit.landscape(close->gameObject(), CloseCorner(), landscape::kControl);
  platform::Text* body = kit.paragraph(panel, "Body", Fill(grid::kSide, grid::kSide, grid::kBodyTop, grid::kBottom),
                                       std::string(texts::CreditsBody()), size::kSmall + 2);
  // The panel is taller in landscape (ui_manager.cpp) for the list at a size the window shows.
  kit.landscapeFont(body, size::kBody + 4);
}

}  // namespace velmora::layout
