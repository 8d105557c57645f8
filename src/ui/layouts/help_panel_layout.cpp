// The help panel: its pages one at a time, with previous and next buttons.

#include <iterator>
#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/page_pictures.h"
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

  SceneObject* holder = kit.node(panel, "HelpContent", Fill(grid::kSide, grid::kSide, 180, 240));
  ui.helpContentHolder = holder;
  // Each page's picture, in the order of the pages.
  constexpr PagePicture kPictures[] = {PagePicture::Flying, PagePicture::Scoring, PagePicture::PowerUps,
                                       PagePicture::ShopAndChallenges};
  int index = 0;
  for (const texts::Page& page : texts::HelpPages()) {
    SceneObject* p = kit.node(holder, "Page" + std::to_string(++index), Fill());
    kit.title(p, "Heading", Band(0, 100), std::string(page.title), size::kHeading, palette::kAccent);
    SceneObject* picture = kit.node(p, "Picture", Band(110, 480));
    DrawPagePicture(kit, picture, kPictures[static_cast<size_t>(index - 1) % std::size(kPictures)]);
    kit.paragraph(p, "Body", Fill(0, 0, 620, 0), std::string(page.body), size::kBody + 4);
    p->setActive(index == 1);
  }
  AddPageDots(kit, panel, holder, Bottom(200, {400, 30}));
  ui.helpPanelPreviousButton = kit.button(panel, "Previous", Bottom(grid::kBottom, {300, 120}, -220), "Back",
                                          "_PreviousTipHelpPanel", Look::Plain)
                                   ->gameObject();
  ui.helpPanelNextButton =
      kit.button(panel, "Next", Bottom(grid::kBottom, {300, 120}, 220), "Next", "_NextTipHelpPanel")->gameObject();
}

}  // namespace velmora::layout
