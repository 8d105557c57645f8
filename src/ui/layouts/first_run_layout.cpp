// The first-run tutorial: a welcome page, the tutorial pages one at a time with previous and
// next, and a closing page.

#include <iterator>
#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/page_pictures.h"
#include "ui/layouts/section_layouts.h"
#include "ui/static_texts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

// A heading, the page's picture under it and the text below.
SceneObject* TitledPage(Kit& kit, SceneObject* parent, std::string name, std::string_view title, std::string_view body,
                        PagePicture picture) {
  SceneObject* page = kit.node(parent, std::move(name), Fill());
  kit.title(page, "Heading", Band(0, 110), std::string(title), size::kTitle - 8, palette::kAccent);
  DrawPagePicture(kit, kit.node(page, "Picture", Band(120, 480)), picture);
  kit.paragraph(page, "Body", Fill(0, 0, 630, 0), std::string(body), size::kBody + 4);
  return page;
}

}  // namespace

void BuildFirstRunMenu(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("FirstRunMenuCanvas", order::kFirstRun);
  SceneObject* menu = kit.panel(layer, "FirstRunMenu", Centre({0, 0}, {1004.695f, 1400}));
  ui.firstRunMenuCanvas = layer;
  ui.firstRunMenu = menu;

  SceneObject* start = kit.node(menu, "TutorialStart", Fill(grid::kSide, grid::kSide, 80, grid::kBottom));
  TitledPage(kit, start, "Welcome", texts::kWelcomeTitle, texts::kWelcomeBody, PagePicture::Flying);
  kit.button(start, "StartTutorial", Bottom(170, {500, 130}), "Show me how", "_StartTutorial");
  kit.button(start, "Skip", Bottom(0, {360, 120}), "Skip", "_CloseFirstRunMenu", Look::Plain);
  ui.tutorialStartSection = start;

  SceneObject* holder = kit.node(menu, "TutorialContent", Fill(grid::kSide, grid::kSide, 80, 240));
  // Each page's picture, in the order of the pages.
  constexpr PagePicture kPictures[] = {PagePicture::Flying, PagePicture::Pickups, PagePicture::Continues,
                                       PagePicture::Challenges};
  int index = 0;
  for (const texts::Page& page : texts::TutorialPages()) {
    ++index;
    TitledPage(kit, holder, "Page" + std::to_string(index), page.title, page.body,
               kPictures[static_cast<size_t>(index - 1) % std::size(kPictures)])
        ->setActive(index == 1);
  }
  holder->setActive(false);
  ui.tutorialContentHolder = holder;

  SceneObject* end = kit.node(menu, "TutorialEnd", Fill(grid::kSide, grid::kSide, 80, grid::kBottom));
  TitledPage(kit, end, "Ready", texts::kTutorialEndTitle, texts::kTutorialEndBody, PagePicture::Flying);
  kit.button(end, "Play", Bottom(0, {500, 130}), "Let's fly!", "_CloseFirstRunMenu");
  end->setActive(false);
  ui.tutorialEndSection = end;

  ui.previousButton =
      kit.button(menu, "Previous", Bottom(grid::kBottom, {300, 120}, -220), "Back", "_PreviousTip", Look::Plain)
          ->gameObject();
  ui.nextButton = kit.button(menu, "Next", Bottom(grid::kBottom, {300, 120}, 220), "Next", "_NextTip")->gameObject();
  AddPageDots(kit, menu, holder, Bottom(200, {400, 30}));
  ui.previousButton->setActive(false);
  ui.nextButton->setActive(false);
}

}  // namespace velmora::layout
