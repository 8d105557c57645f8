// The help panel: its pages one at a time, with previous and next buttons.

#include <iterator>
#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/page_pictures.h"
#include "ui/layouts/section_layouts.h"
#include "ui/static_texts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

// The width of a page's picture as drawn in portrait, and where the words start in landscape
// (a fraction of the page's width).
constexpr float kPictureWidth = 1004.695f - 2 * grid::kSide;
constexpr float kTextColumn = 0.58f;

SceneObject* FindChild(SceneObject* parent, std::string_view name) {
  for (platform::Transform* child : parent->transform().children())
    if (child->gameObject()->name() == name) return child->gameObject();
  return nullptr;
}

}  // namespace

void BuildHelpPanel(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("HelpPanelCanvas", order::kSubMenus);
  SceneObject* panel = kit.panel(layer, "HelpPanel", Centre({0, 0}, {1004.695f, 1400}));
  ui.helpPanelCanvas = layer;
  ui.helpPanel = panel;
  kit.title(panel, "Title", Top(grid::kTitleTop, {700, 110}), "How to play");
  platform::Button* close = kit.button(panel, "Close", CloseCorner(), "X", "_CloseHelpPanel", Look::Plain, size::kHeading);
  kit.landscape(close->gameObject(), CloseCorner(), landscape::kControl);

  SceneObject* holder = kit.node(panel, "HelpContent", Fill(grid::kSide, grid::kSide, 180, 240));
  ui.helpContentHolder = holder;
  // Each page's picture, in the order of the pages.
  constexpr PagePicture kPictures[] = {PagePicture::Flying, PagePicture::Scoring, PagePicture::PowerUps,
                                       PagePicture::ShopAndChallenges};
  int index = 0;
  for (const texts::Page& page : texts::HelpPages()) {
    SceneObject* p = kit.node(holder, "Page" + std::to_string(++index), Fill());
    platform::Text* heading =
        kit.title(p, "Heading", Band(0, 100), std::string(page.title), size::kHeading, palette::kAccent);
    SceneObject* picture = kit.node(p, "Picture", Band(110, 480));
    DrawPagePicture(kit, picture, kPictures[static_cast<size_t>(index - 1) % std::size(kPictures)]);
    platform::Text* body = kit.paragraph(p, "Body", Fill(0, 0, 620, 0), std::string(page.body), size::kBody + 4);
    // Landscape: the picture on the left (drawn at its portrait size, enlarged), the words
    // beside it.
    kit.landscape(picture, TopLeft({0, -20}, {kPictureWidth, 480}), 1.4f);
    kit.landscape(heading->gameObject(), {{kTextColumn, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}});
    kit.landscape(body->gameObject(), {{kTextColumn, 0}, {1, 1}, {0.5f, 0.5f}, {0, -60}, {0, -120}});
    // Narrow: the picture drawn smaller above the words.
    constexpr float kNarrowPicture = (kNarrowPanel - 2 * grid::Steps(4)) / kPictureWidth;
    InNarrowScaled(picture, Top(110, {kPictureWidth, 480}), kNarrowPicture);
    InNarrow(body, Fill(0, 0, 110 + 480 * kNarrowPicture + grid::Steps(4), 0));
    p->setActive(index == 1);
  }
  AddPageDots(kit, panel, holder, Bottom(200, {400, 30}));
  ui.helpPanelPreviousButton = kit.button(panel, "Previous", Bottom(grid::kBottom, {300, 120}, -220), "Back",
                                          "_PreviousTipHelpPanel", Look::Plain)
                                   ->gameObject();
  ui.helpPanelNextButton =
      FirstFocus(kit.button(panel, "Next", Bottom(grid::kBottom, {300, 120}, 220), "Next", "_NextTipHelpPanel"))
          ->gameObject();
  // Under the words, as in portrait under the page.
  kit.landscape(holder, Fill(grid::kSide, grid::kSide, 180, 260));
  const float column = ((kTextColumn + 1) * 0.5f - 0.5f) * (landscape::kPanel.x - 2 * grid::kSide);
  kit.landscape(FindChild(panel, "PageDots"), Bottom(230, {400, 30}, column));
  kit.landscape(ui.helpPanelPreviousButton.get(), Bottom(grid::kBottom, {300, 120}, column - 250), landscape::kControl);
  kit.landscape(ui.helpPanelNextButton.get(), Bottom(grid::kBottom, {300, 120}, column + 250), landscape::kControl);
  // Narrow (a large interface upright): the page over the words, the buttons closer.
  constexpr float kNarrowHeight = 1600;
  InNarrow(panel, Centre({0, 0}, {kNarrowPanel, kNarrowHeight}));
  InNarrow(holder, Fill(grid::Steps(4), grid::Steps(4), 180, 240));
  InNarrow(ui.helpPanelPreviousButton.get(), Bottom(grid::kBottom, {250, 120}, -140));
  InNarrow(ui.helpPanelNextButton.get(), Bottom(grid::kBottom, {250, 120}, 140));
  NarrowFrom(layer, 1004.695f + grid::Steps(4), {kNarrowLayer, kNarrowHeight + grid::Steps(10)});
}

}  // namespace velmora::layout
