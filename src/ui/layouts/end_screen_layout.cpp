// The end screen: headline, the run's score, the best of the difficulty, the coins earned from
// the score and from pickups, whether the run reached the target, and the ways on (home, play again, share, the extra reward).
// The bottom row is pinned to the dialog's bottom so the dialog can grow for the extra reward.

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/narrow_places.h"
#include "ui/layouts/orientation_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

using platform::TextAnchor;

Vector2 EndScreenPanelSize(bool landscape, bool extraReward, bool narrow) {
  // Landscape has room for the extra reward in the right column: the dialog keeps its size.
  if (landscape) return {2000, 1150};
  if (narrow) return extraReward ? Vector2{kNarrowPanel, 1620} : Vector2{kNarrowPanel, 1480};
  return extraReward ? Vector2{1005, 1493.1348f} : Vector2{1005, 1319.5f};
}

namespace {

// The run's results in the left column of the landscape dialog, the coins and the extra reward
// in the right, the ways on along the bottom.
constexpr float kColumn = 500;

platform::Button* WayOn(platform::Button* button, const Place& landscape) {
  LeastLabel(*button, 28);
  InLandscape(button, landscape);
  LabelInLandscape(button, {52, 44});
  return button;
}

}  // namespace

void BuildEndScreen(Kit& kit) {
  UIManager& ui = kit.ui();
  SceneObject* layer = kit.layer("EndScreenCanvas", order::kEndScreen);
  ui.endScreenCanvas = layer;
  SceneObject* panel = kit.panel(layer, "EndScreenPanel", Centre({0, 0}, {1005, 1319.5f}));
  // The dialog grows when the extra-reward button shows.
  kit.keepOnScreen(layer, {1005 + 80, 1493.1348f + 80});
  ui.endScreenPanel = &platform::RectTransform::of(*panel);
  KeepInLandscape(layer, EndScreenPanelSize(true, true) + Vector2{80, 80});

  ui.endScreenTextUI = kit.title(panel, "Headline", Top(grid::Steps(9), {900, 110}), "");
  ui.endScreenScoreTextUI = kit.text(panel, "Score", Top(200, {900, 200}), "0.0", size::kHuge, TextAnchor::MiddleCenter,
                                     palette::kAccent);
  ui.endScreenHighscoreTextUI = kit.text(panel, "Best", Top(420, {900, 80}), "", size::kBody, TextAnchor::MiddleCenter,
                                         palette::kDim);
  InLandscape(ui.endScreenTextUI.get(), Top(grid::Steps(9), {920, 120}, -kColumn));
  InLandscape(ui.endScreenScoreTextUI.get(), Top(220, {920, 220}, -kColumn));
  InLandscape(ui.endScreenHighscoreTextUI.get(), Top(460, {920, 90}, -kColumn), {48});
  // Narrow (a large interface upright): the texts within the narrower dialog, the ways on in
  // a column under them (the dialog's size is EndScreenPanelSize's).
  constexpr float kInner = kNarrowPanel - 2 * grid::Steps(4);
  InNarrow(ui.endScreenTextUI.get(), Top(grid::Steps(9), {kInner, 110}));
  InNarrow(ui.endScreenScoreTextUI.get(), Top(200, {kInner, 200}), {size::kHuge * 3 / 4});
  InNarrow(ui.endScreenHighscoreTextUI.get(), Top(420, {kInner, 80}));
  NarrowFrom(layer, 1005 + grid::Steps(4), {kNarrowLayer, 1620 + 80});

  SceneObject* earned = kit.node(panel, "Earned", Band(560, 300, grid::Steps(10)));
  InLandscape(earned, Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {kColumn, -120}, {880, 320}});
  platform::Text* fromScore =
      kit.text(earned, "FromScoreLabel", At({0, 1}, {220, -60}, {440, 90}), "From score", size::kBody, TextAnchor::MiddleLeft);
  TextInLandscape(fromScore, {48});
  ui.endScreenScoreCurrencyTextUI = kit.text(earned, "FromScore", At({1, 1}, {-150, -60}, {300, 90}), "+0",
                                             size::kHeading, TextAnchor::MiddleRight, palette::kAccent);
  platform::Text* fromPickups = kit.text(earned, "FromPickupsLabel", At({0, 1}, {220, -200}, {440, 90}), "From pickups",
                                         size::kBody, TextAnchor::MiddleLeft);
  TextInLandscape(fromPickups, {48});
  ui.endScreenBundleCurrencyTextUI = kit.text(earned, "FromPickups", At({1, 1}, {-150, -200}, {300, 90}), "+0",
                                              size::kHeading, TextAnchor::MiddleRight, palette::kAccent);
  InNarrow(earned, Band(560, 300, grid::Steps(4)));
  InNarrow(fromScore, At({0, 1}, {150, -60}, {300, 90}));
  InNarrow(fromPickups, At({0, 1}, {150, -200}, {300, 90}));
  InNarrow(ui.endScreenScoreCurrencyTextUI.get(), At({1, 1}, {-120, -60}, {240, 90}));
  InNarrow(ui.endScreenBundleCurrencyTextUI.get(), At({1, 1}, {-120, -200}, {240, 90}));

  // Shown by the game flow when the run reached the load's target score.
  ui.targetReachedMark = kit.text(panel, "TargetReached", Top(890, {900, 90}), "Target reached!", size::kHeading,
                                  TextAnchor::MiddleCenter, palette::kAccent)
                             ->gameObject();
  ui.targetReachedMark->setActive(false);
  InLandscape(ui.targetReachedMark.get(), Top(580, {920, 90}, -kColumn));
  InNarrow(ui.targetReachedMark.get(), Top(890, {kInner, 90}));

  ui.doubleRewardButton = kit.button(panel, "DoubleReward", Bottom(215, {600, 130}), "+50 coins",
                                     "EndScreenExtraRewards", Look::Plain);
  ui.doubleRewardButton->gameObject()->setActive(false);
  // Above the share button and as wide: a 4:3 window with a large interface holds it across.
  WayOn(ui.doubleRewardButton.get(), Top(470, {400, 150}, 480));
  platform::Button* home =
      WayOn(kit.button(panel, "Home", Bottom(grid::Steps(6), {270, 130}, -320), "Home", "ResetGame", Look::Plain),
            Bottom(grid::Steps(8), {400, 150}, -480));
  platform::Button* again =
      WayOn(FirstFocus(kit.button(panel, "PlayAgain", Bottom(grid::Steps(6), {330, 130}), "Play again", "ReplayGame")),
            Bottom(grid::Steps(8), {460, 150}));
  platform::Button* share =
      WayOn(kit.button(panel, "Share", Bottom(grid::Steps(6), {270, 130}, 320), "Share", "_ShareButton", Look::Plain),
            Bottom(grid::Steps(8), {400, 150}, 480));
  // Narrow, from the top: the extra reward, play again, home, share.
  constexpr float kWay = 130, kWayStep = kWay + grid::Steps(2);
  float up = grid::Steps(6);
  for (platform::Button* button : {share, home, again, ui.doubleRewardButton.get()}) {
    InNarrow(button, Bottom(up, {kInner, kWay}));
    up += kWayStep;
  }
}

}  // namespace velmora::layout
