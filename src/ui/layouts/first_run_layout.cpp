// The first-run tutorial: a welcome page, the tutorial pages one at a time with previous and
// next, and a closing page.

#include <iterator>
#include <string>

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/orientation_places.h"
#include "ui/layouts/page_pictures.h"
#include "ui/layouts/section_layouts.h"
#include "ui/static_texts.h"
#include "ui/ui_manager.h"
#include "ui/widget_refs.h"

namespace velmora::layout {

namespace {

// Landscape: the picture fills the left half, the heading and the text the right; the text
// stops above the buttons and page dots.
constexpr float kColumnGap = grid::Steps(3);
constexpr float kBodyBottom = grid::Steps(30);
constexpr float kPictureScale = 1.25f;
constexpr int kPictureLabel = size::kBody;
// The left half, for an element drawn `scale` times its size (its rectangle is that much smaller).
inline Place LeftHalf(float scale) {
  const float width = (2400 - 2 * grid::kSide) / 2.0f - 2 * kColumnGap;
  return At({0.25f, 0.5f}, {-kColumnGap, 0}, {width / scale, 460});
}
inline Place RightHalf(float top, float bottom, float height = 0) {
  if (height > 0) return {{0.5f, 1}, {1, 1}, {0.5f, 1}, {kColumnGap, -top}, {-2 * kColumnGap, height}};
  return {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {kColumnGap, (bottom - top) * 0.5f}, {-2 * kColumnGap, -(top + bottom)}};
}
// The centre of the right half of a content node (the panel's width less its sides), from its middle.
constexpr float kRightColumn = (2400 - 2 * grid::kSide) / 4.0f;

// Narrow (a large interface upright): the panel within the room across, the picture drawn
// smaller, the buttons one above the other or closer.
constexpr float kNarrowHeight = 1640;
constexpr float kNarrowInner = kNarrowPanel - 2 * grid::Steps(4);
constexpr float kPictureWidth = 1004.695f - 2 * grid::kSide;
constexpr float kNarrowPicture = kNarrowInner / kPictureWidth;

// A heading, the page's picture under it and the text below.
SceneObject* TitledPage(Kit& kit, SceneObject* parent, std::string name, std::string_view title, std::string_view body,
                        PagePicture picture) {
  SceneObject* page = kit.node(parent, std::move(name), Fill());
  platform::Text* heading =
      kit.title(page, "Heading", Band(0, 110), std::string(title), size::kTitle - 8, palette::kAccent);
  SceneObject* area = kit.node(page, "Picture", Band(120, 480));
  DrawPagePicture(kit, area, picture);
  // The picture's own labels are drawn at its scale, which in a short window is too small for
  // its names: in landscape they take the body's size.
  for (platform::Transform* part : area->transform().children())
    if (auto* label = part->gameObject()->getComponent<platform::Text>(); label && label->fontSize() < kPictureLabel)
      TextInLandscape(label, {kPictureLabel});
  platform::Text* text = kit.paragraph(page, "Body", Fill(0, 0, 630, 0), std::string(body), size::kBody + 4);
  InLandscape(heading, RightHalf(0, 0, 120), {size::kTitle});
  // The picture is drawn for an area of about 880 x 460: larger, it fills the half's width.
  InLandscapeScaled(area, LeftHalf(kPictureScale), kPictureScale);
  InLandscape(text, RightHalf(150, kBodyBottom), {56});
  InNarrow(heading, Band(0, 110), {size::kHeading - 6});
  InNarrowScaled(area, Top(120, {kPictureWidth, 480}), kNarrowPicture);
  InNarrow(text, Fill(0, 0, 120 + 480 * kNarrowPicture + grid::Steps(4), 0));
  return page;
}

// A button of the tutorial: its label no smaller than the floors allow, in landscape larger.
platform::Button* Pressable(platform::Button* button, const Place& landscape) {
  LeastLabel(*button, 28);
  InLandscape(button, landscape);
  LabelInLandscape(button, {56, 50});
  return button;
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
  InNarrow(Pressable(FirstFocus(kit.button(start, "StartTutorial", Bottom(170, {500, 130}), "Show me how", "_StartTutorial")),
                     Bottom(0, {600, 170}, kRightColumn + 300 - 2 * kColumnGap)),
           Bottom(170, {kNarrowInner, 130}));
  InNarrow(Pressable(kit.button(start, "Skip", Bottom(0, {360, 120}), "Skip", "_CloseFirstRunMenu", Look::Plain),
                     Bottom(0, {420, 170}, kRightColumn - 280)),
           Bottom(0, {kNarrowInner, 120}));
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
  Pressable(FirstFocus(kit.button(end, "Play", Bottom(0, {500, 130}), "Let's fly!", "_CloseFirstRunMenu")),
            Bottom(0, {600, 170}, kRightColumn));
  end->setActive(false);
  ui.tutorialEndSection = end;

  ui.previousButton =
      Pressable(kit.button(menu, "Previous", Bottom(grid::kBottom, {300, 120}, -220), "Back", "_PreviousTip", Look::Plain),
                Bottom(grid::kBottom, {440, 170}, kRightColumn - 270))
          ->gameObject();
  ui.nextButton = Pressable(FirstFocus(kit.button(menu, "Next", Bottom(grid::kBottom, {300, 120}, 220), "Next", "_NextTip")),
                            Bottom(grid::kBottom, {440, 170}, kRightColumn + 270))
                      ->gameObject();
  AddPageDots(kit, menu, holder, Bottom(200, {400, 30}));
  if (SceneObject* dots = ObjectAt(*menu, "PageDots")) InLandscape(dots, Bottom(grid::Steps(33), {400, 30}, kRightColumn));
  InLandscape(menu, Centre({0, 0}, {2400, 1500}));
  InNarrow(menu, Centre({0, 0}, {kNarrowPanel, kNarrowHeight}));
  for (SceneObject* part : {start, holder, end})
    InNarrow(part, Fill(grid::Steps(4), grid::Steps(4), 80, part == holder ? 240 : grid::kBottom));
  InNarrow(ui.previousButton.get(), Bottom(grid::kBottom, {250, 120}, -140));
  InNarrow(ui.nextButton.get(), Bottom(grid::kBottom, {250, 120}, 140));
  NarrowFrom(layer, 1004.695f + grid::Steps(4), {kNarrowLayer, kNarrowHeight + grid::Steps(10)});
  InLandscape(holder, Fill(grid::kSide, grid::kSide, 80, grid::kBottom));
  KeepInLandscape(layer, {2480, 1580});
  ui.previousButton->setActive(false);
  ui.nextButton->setActive(false);
}

}  // namespace velmora::layout
