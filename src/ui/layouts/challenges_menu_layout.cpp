// The challenges: the score multiplier, the progress of the current set of three, and one row
// per challenge with its text, its progress and the complete-for-coins button. ChallengesManager
// fills the rows; the two placeholders replace them once there is nothing left to do.

#include <string>

#include "platform/ui/slider.h"
#include "ui/layouts/coin_glyph.h"
#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

using platform::TextAnchor;

platform::Slider* Bar(Kit& kit, SceneObject* parent, const char* name, const Place& place) {
  platform::Image* track = kit.image(parent, name, place, palette::kDark, "Sprites/UI/RoundedButton");
  track->setRaycastTarget(false);
  platform::Image* fill = kit.image(track->gameObject(), "Fill", Fill(), palette::kAccent, "Sprites/UI/RoundedButton");
  fill->setRaycastTarget(false);
  auto* slider = track->gameObject()->addComponent<platform::Slider>();
  slider->setFillRect(&fill->rectTransform());
  slider->setInteractable(false);
  return slider;
}

// Landscape: the multiplier and the set's progress in a column on the left, the three rows
// (a little shorter, being wider) filling the panel's height under the title beside it, drawn
// larger.
constexpr float kRowHeight = 340;
constexpr float kWideRowHeight = 300;
constexpr float kWidePitch = 310;
constexpr float kLeftColumn = -landscape::kTallPanel.x * 0.5f + grid::kSide + 356;  // its centre
constexpr float kRowsLeft = 840;
constexpr float kRowsRight = grid::kSide;
constexpr float kRowsTop = 220;
constexpr float kRowsUnits = 2 * kWidePitch + kWideRowHeight;
constexpr float kRowsScale = (landscape::kTallPanel.y - kRowsTop - grid::kSide) / kRowsUnits;
constexpr float kRowsCentre = -landscape::kTallPanel.x * 0.5f + kRowsLeft +
                              (landscape::kTallPanel.x - kRowsLeft - kRowsRight) * 0.5f;

// Narrow (a large interface upright): a panel as wide as the layer holds, each row's text over
// its progress and its button under them on the right.
constexpr float kNarrowWidth = kNarrowLayer - grid::Steps(4) - 4;
constexpr float kNarrowRow = 470;
constexpr float kNarrowPitch = kNarrowRow + grid::Steps(3);
constexpr float kNarrowHeight = 490 + 3 * kNarrowPitch + grid::kBottom;

ChallengeSetUI Row(Kit& kit, SceneObject* holder, int index) {
  ChallengeSetUI row;
  const std::string n = std::to_string(index + 1);
  platform::Image* band = kit.image(holder, "Challenge" + n, Band(static_cast<float>(index) * 370, kRowHeight),
                                    palette::kRow, "Sprites/UI/RoundedButton");
  kit.landscape(band->gameObject(), Band(static_cast<float>(index) * kWidePitch, kWideRowHeight));
  band->setType(platform::ImageType::Sliced);
  band->setRaycastTarget(false);
  SceneObject* r = band->gameObject();
  InNarrow(band, Band(static_cast<float>(index) * kNarrowPitch, kNarrowRow));
  row.challengeLabelTextUI = kit.paragraph(r, "Label", {{0, 1}, {1, 1}, {0, 1}, {30, -25}, {-330, 150}}, "", size::kBody);
  InNarrow(row.challengeLabelTextUI.get(), {{0, 1}, {1, 1}, {0, 1}, {24, -20}, {-48, 150}});
  row.challengestatusTextUIBased = kit.text(r, "InOneRun", {{0, 0}, {1, 0}, {0, 0}, {30, 40}, {-330, 70}},
                                            "Reach it in a single run", size::kSmall, TextAnchor::MiddleLeft, palette::kDim);
  // ChallengesManager shows one of the two status widgets per challenge.
  row.challengestatusTextUIBased->gameObject()->setActive(false);
  InNarrow(row.challengestatusTextUIBased.get(), {{0, 0}, {1, 0}, {0, 0}, {24, 190}, {-48, 70}});
  SceneObject* progress = kit.node(r, "Progress", {{0, 0}, {1, 0}, {0, 0}, {30, 30}, {-330, 120}});
  kit.text(progress, "Status", Band(0, 70), "Collected 0 of 1", size::kSmall, TextAnchor::MiddleLeft, palette::kDim);
  Bar(kit, progress, "Slider", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}});
  row.challengestatusSliderBased = progress;
  InNarrow(progress, {{0, 0}, {1, 0}, {0, 0}, {24, 180}, {-48, 120}});
  const Place narrowButton = At({1, 0}, {-150, 95}, {250, 150});

  platform::Button* coins = kit.button(r, "CompleteByCoins", At({1, 0.5f}, {-145, 0}, {250, 150}), "",
                                       "_Challenge" + n + "_CompleteByCoin");
  CoinGlyph(kit, coins->gameObject(), At({0, 0.5f}, {55, -25}, {60, 60}));
  kit.text(coins->gameObject(), "Label", Top(12, {230, 55}), "Complete", size::kSmall, TextAnchor::MiddleCenter,
           palette::kDark);
  kit.text(coins->gameObject(), "Price", Centre({30, -25}, {150, 70}), "100", size::kHeading - 6,
           TextAnchor::MiddleCenter, palette::kDark);
  coins->setFirstFocus(true);  // the list's first that can be pressed, else the close
  row.completeByCoinsButton = coins->gameObject();
  InNarrow(coins, narrowButton);

  platform::Button* ad = kit.button(r, "CompleteByAd", At({1, 0.5f}, {-145, 0}, {250, 150}), "Watch ad",
                                    "_Challenge" + n + "_CompleteByAd", Look::Plain);
  ad->setFirstFocus(true);
  ad->gameObject()->setActive(false);
  row.completeByAdButton = ad->gameObject();
  InNarrow(ad, narrowButton);

  platform::Image* done = kit.image(r, "Completed", At({1, 0.5f}, {-145, 0}, {250, 150}), palette::kDark,
                                    "Sprites/UI/RoundedButton");
  kit.text(done->gameObject(), "Label", Fill(10, 10, 10, 10), "Done!", size::kHeading, TextAnchor::MiddleCenter,
           palette::kAccent);
  done->gameObject()->setActive(false);
  row.completedButton = done->gameObject();
  InNarrow(done, narrowButton);
  return row;
}

}  // namespace

ChallengesScreen BuildChallengesMenu(Kit& kit) {
  UIManager& ui = kit.ui();
  ChallengesScreen screen;
  SceneObject* layer = kit.layer("ChallengesMenuCanvas", order::kMenus);
  SceneObject* menu = kit.panel(layer, "ChallengesMenu", Centre({0, -90}, {1004.695f, 1658.686f}));
  ui.challengesMenuCanvas = layer;
  ui.challengesMenu = menu;
  InNarrow(kit.title(menu, "Title", Top(grid::kTitleTop, {700, 110}), "Challenges"), Top(grid::kTitleTop, {440, 110}));
  platform::Button* close =
      kit.button(menu, "Close", CloseCorner(), "X", "_CloseChallengesMenu", Look::Plain, size::kHeading);
  close->setFallbackFocus(true);
  kit.landscape(close->gameObject(), CloseCornerLeft(), landscape::kTallLayer);

  screen.scoreMultiplierLevelTextUI = kit.text(menu, "Multiplier", Top(180, {400, 130}), "x1", 100,
                                               TextAnchor::MiddleCenter, palette::kAccent);
  kit.landscape(screen.scoreMultiplierLevelTextUI->gameObject(), Top(kRowsTop + 60, {400, 130}, kLeftColumn));
  platform::Text* caption = kit.text(menu, "MultiplierCaption", Top(310, {700, 60}), "Score multiplier", size::kSmall,
                                     TextAnchor::MiddleCenter, palette::kDim);
  kit.landscape(caption->gameObject(), Top(kRowsTop + 200, {460, 60}, kLeftColumn), landscape::kTallLayer);
  InNarrow(caption, Top(310, {kNarrowWidth - 2 * grid::Steps(4), 60}));
  platform::Slider* progress = Bar(kit, menu, "SetProgress", Band(400, 40, 120));
  kit.landscape(progress->gameObject(), Top(kRowsTop + 330, {600, 40}, kLeftColumn));
  progress->setMaxValue(3);
  progress->setWholeNumbers(true);
  screen.currentChallengeSetsProgress = progress;

  SceneObject* holder = kit.node(menu, "ChallengesHolder", Fill(grid::Steps(5), grid::Steps(5), 490, grid::kBottom));
  kit.landscape(holder,
                Top(kRowsTop, {(landscape::kTallPanel.x - kRowsLeft - kRowsRight) / kRowsScale, kRowsUnits}, kRowsCentre),
                kRowsScale);
  screen.challengesHolder = holder;
  InNarrow(holder, Fill(12, 12, 490, grid::kBottom));
  for (int i = 0; i < 3; ++i) screen.challengesUI[static_cast<size_t>(i)] = Row(kit, holder, i);

  platform::Text* done = kit.paragraph(menu, "CompletedPlaceholder", Centre({0, -250}, {860, 200}),
                                       "You have reached the top multiplier. Well flown!", size::kHeading);
  done->setAlignment(TextAnchor::MiddleCenter);
  kit.landscape(done->gameObject(), Centre({kRowsCentre, 150}, {1400, 200}));
  InNarrow(done, Centre({0, -250}, {kNarrowWidth - 2 * grid::Steps(4), 300}));
  done->gameObject()->setActive(false);
  screen.completedPlaceholder = done->gameObject();
  platform::Text* max = kit.paragraph(menu, "MaxLevelReachedPlaceholder", Centre({0, -520}, {860, 200}),
                                      "Every run scores x1.9.", size::kBody);
  max->setAlignment(TextAnchor::MiddleCenter);
  kit.landscape(max->gameObject(), Centre({kRowsCentre, -150}, {1400, 200}));
  kit.landscapeFont(max, size::kHeading);
  InNarrow(max, Centre({0, -520}, {kNarrowWidth - 2 * grid::Steps(4), 200}));
  max->gameObject()->setActive(false);
  screen.maxLevelReachedPlaceholder = max->gameObject();
  InNarrow(menu, Centre({0, -90}, {kNarrowWidth, kNarrowHeight}));
  NarrowFrom(layer, 1004.695f + grid::Steps(4), {kNarrowLayer, kNarrowHeight + 2 * 90 + 80});
  kit.cover(menu);
  return screen;
}

}  // namespace velmora::layout
