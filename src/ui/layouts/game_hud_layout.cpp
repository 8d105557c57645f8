// The run's screens on one layer: the HUD (lives, score, coins, power-up timers), the continue
// screen after a crash and the resume screen before the run goes on.

#include "ui/layouts/layout_kit.h"
#include "ui/layouts/orientation_places.h"
#include "ui/layouts/section_layouts.h"
#include "ui/ui_manager.h"
#include "ui/widget_refs.h"

namespace velmora::layout {

namespace {

using platform::TextAnchor;

Powerup BuildIndicator(Kit& kit, SceneObject* holder, const char* name, float x, const char* icon) {
  Powerup p;
  SceneObject* root = kit.node(holder, name, Centre({x, 0}, {150, 150}));
  kit.image(root, "Ring", Fill(), palette::kRow, "Sprites/UI/Ring");
  platform::Image* timer = kit.image(root, "Timer", Fill(), palette::kAccent, "Sprites/UI/Ring");
  timer->setType(platform::ImageType::Filled);
  timer->setFillMethod(platform::FillMethod::Radial360);
  timer->setFillOrigin(2);
  kit.image(root, "Icon", Centre({0, 0}, {90, 90}), palette::kText, icon);
  p.powerupUI = root;
  p.powerupTimer = timer;
  root->setActive(false);
  return p;
}

// A dark rounded plate behind a HUD group: white over the pale skies and bright glowing
// blocks needs one to stay legible. UIManager sizes it to the group's text as that changes.
platform::Image* Backing(Kit& kit, SceneObject* parent, const char* name, const Place& place) {
  platform::Image* backing = kit.image(parent, name, place, palette::kBacking, "Sprites/UI/RoundedButton");
  backing->setType(platform::ImageType::Sliced);
  backing->setRaycastTarget(false);
  return backing;
}

void BuildHUD(Kit& kit, SceneObject* layer) {
  UIManager& ui = kit.ui();
  SceneObject* hud = kit.node(layer, "GameHUD", Fill());
  ui.gameHUD = hud;
  SceneObject* lives = kit.node(hud, "Lives", TopLeft({40, -40}, {280, 110}));
  ui.healthBackingUI = Backing(kit, lives, "Backing", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {280, 110}});
  kit.image(lives, "Heart", At({0, 0.5f}, {55, 0}, {90, 90}), palette::kText, "Sprites/Icons/UI/Heart")
      ->setOutline(palette::kHalo);
  // A clear gap after the heart, so the count's outline never meets the heart's.
  ui.healthHUDTextUI = kit.text(lives, "Count", At({0, 0.5f}, {205, 0}, {140, 100}), "x1", size::kHeading,
                                TextAnchor::MiddleLeft);
  ui.healthHUDTextUI->setOutline(palette::kHalo);
  ui.scoreBackingUI = Backing(kit, hud, "ScoreBacking", Top(45, {240, 130}));
  ui.scoreTextUI = kit.text(hud, "Score", Top(40, {600, 140}), "0.0", 110);
  ui.scoreTextUI->setOutline(palette::kHalo);
  // The load's target score, small under the score so it never covers the avatar, on a dark
  // backing so it reads over the pale skies.
  platform::Image* target = kit.image(hud, "Target", Top(180, {320, 64}), palette::kBacking, "Sprites/UI/RoundedButton");
  target->setType(platform::ImageType::Sliced);
  target->setRaycastTarget(false);
  platform::Text* caption = kit.text(target->gameObject(), "Caption", Centre({-60, 0}, {180, 60}), "Target", size::kSmall,
                                     TextAnchor::MiddleRight);
  ui.targetScoreTextUI = kit.text(target->gameObject(), "TargetTxt", Centre({100, 0}, {120, 60}), "", size::kSmall + 4,
                                  TextAnchor::MiddleLeft, palette::kAccent);
  // Landscape: everything along the top edge, the target right of the score, the power-ups
  // left of it, so the corridor's height stays clear.
  InLandscape(target, Top(62, {460, 96}, 580));
  InLandscape(caption, Centre({-80, 0}, {240, 90}), {44});
  InLandscape(ui.targetScoreTextUI.get(), Centre({140, 0}, {180, 90}), {48});
  SceneObject* coins = kit.node(hud, "Coins", TopRight({-40, -40}, {280, 110}));
  ui.currencyBackingUI = Backing(kit, coins, "Backing", Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {280, 110}});
  kit.image(coins, "Coin", At({1, 0.5f}, {-55, 0}, {90, 90}), palette::kAccent, "Sprites/Icons/UI/Coin")
      ->setOutline(palette::kHalo);
  ui.currencyHUDTextUI = kit.text(coins, "Count", At({1, 0.5f}, {-205, 0}, {140, 100}), "0", size::kHeading,
                                  TextAnchor::MiddleRight);
  ui.currencyHUDTextUI->setOutline(palette::kHalo);
  SceneObject* holder = kit.node(hud, "PowerupHolder", Top(250, {400, 160}));
  InLandscape(holder, Top(grid::Steps(4), {400, 160}, -580));
  ui.powerupHolder = holder;
  ui.score2x = BuildIndicator(kit, holder, "Score2x", -100, "Sprites/Icons/Powerups/Score2x");
  ui.shield = BuildIndicator(kit, holder, "Shield", 100, "Sprites/Icons/Powerups/Shield");
  holder->setActive(false);
  // Below the avatar's resting height, where it waits for the first press.
  ui.holdPromptTextUI = kit.text(hud, "HoldPrompt", Centre({0, -400}, {900, 120}), "Hold to climb", size::kTitle);
  ui.holdPromptTextUI->setOutline(palette::kHalo);
  ui.holdPromptTextUI->gameObject()->setActive(false);
  hud->setActive(false);
}

void BuildContinue(Kit& kit, SceneObject* layer) {
  UIManager& ui = kit.ui();
  SceneObject* screen = kit.node(layer, "ContinueScreen", Fill());
  kit.image(screen, "Backdrop", Fill(), palette::kClear);
  SceneObject* panel = kit.panel(screen, "ContinuePanel", Centre({0, 0}, {900, 1100}));
  // Landscape: the countdown on the left, the ways on stacked on the right.
  InLandscape(panel, Centre({0, 0}, {1700, 900}));
  KeepInLandscape(layer, {1780, 980});
  ui.continueScreen = screen;
  ui.continuePanel = panel;
  InLandscape(kit.title(panel, "Title", Top(grid::Steps(8), {800, 100}), "Continue?"), Top(grid::Steps(8), {1500, 110}));
  ui.continueTimerTextUI = kit.text(panel, "Timer", Top(180, {400, 220}), "0", 180, TextAnchor::MiddleCenter,
                                    palette::kAccent);
  SceneObject* buttons = kit.node(panel, "ContinueButtons", Bottom(grid::kBottom, {800, 560}));
  ui.continueScreenButtons = buttons;
  InLandscape(ui.continueTimerTextUI.get(), Centre({-420, -60}, {600, 300}));
  InLandscape(buttons, Place{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {380, grid::kBottom}, {760, 600}});

  platform::Button* keys = kit.button(buttons, "ContinueWithKeys", Top(0, {700, 150}), "", "_ContinueWithKeyButton");
  kit.image(keys->gameObject(), "KeyIcon", At({0, 0.5f}, {80, 0}, {90, 90}), palette::kDark, "Sprites/Icons/UI/Key");
  kit.text(keys->gameObject(), "Label", Centre({-10, 0}, {330, 100}), "Continue", size::kHeading,
           TextAnchor::MiddleCenter, palette::kDark);
  ui.keyCountLabelTextUI = kit.text(keys->gameObject(), "KeyCount", At({1, 0.5f}, {-90, 0}, {140, 100}), "1",
                                    size::kHeading, TextAnchor::MiddleCenter, palette::kDark);
  ui.continueWithKeyButton = keys;
  keys->setFirstFocus(true);
  InLandscape(keys, Top(0, {720, 160}));

  platform::Button* video = kit.button(buttons, "ContinueWithVideo", Top(190, {700, 150}), "No Ads...",
                                       "_ContinueWithAdsButton", Look::Plain, 25);
  ui.watchAdLabelTextUI = ComponentAt<platform::Text>(*video->gameObject(), "Label");
  ui.watchAdLabelTextUI->setBestFit(false);
  ui.continueWithVideoButton = video;
  video->setFirstFocus(true);
  ui.watchAdLabelTextUI->setFontSize(ContinueVideoLabelSize(false, false));
  InLandscape(video, Top(200, {720, 160}));

  platform::Button* end = kit.button(buttons, "EndRun", Top(380, {500, 130}), "No thanks", "_EndGameButton", Look::Plain);
  LeastLabel(*end, 28);
  InLandscape(end, Top(400, {560, 160}));
  LabelInLandscape(end, {52, 44});
  screen->setActive(false);
}

void BuildResume(Kit& kit, SceneObject* layer) {
  UIManager& ui = kit.ui();
  SceneObject* screen = kit.node(layer, "ResumeScreen", Fill());
  ui.resumeScreen = screen;
  // Below the avatar, which waits at its resting height in the middle of the screen, so that
  // the player sees where the run goes on from.
  platform::Button* resume = kit.button(screen, "ResumeButton", Centre({0, -400}, {700, 220}), "Tap to resume",
                                        "_ResumeGameButton", Look::Accent, size::kTitle);
  ui.resumeScreenButton = resume->gameObject();
  resume->setFirstFocus(true);
  ui.resumetimerTextUI = kit.text(screen, "ResumeTimer", Centre({0, -400}, {400, 300}), "0", 200);
  ui.resumetimerTextUI->setOutline(palette::kHalo);
  // A landscape layer is shorter in units: a smaller count, so that a larger interface scale
  // keeps it on screen below the craft.
  InLandscape(ui.resumetimerTextUI.get(), Centre({0, -400}, {400, 200}), {150});
  ui.resumetimerTextUI->gameObject()->setActive(false);
  screen->setActive(false);
}

}  // namespace

int ContinueVideoLabelSize(bool landscape, bool available) {
  if (landscape) return available ? 52 : 46;
  return available ? 35 : 30;
}

void BuildGameHUD(Kit& kit) {
  SceneObject* layer = kit.layer("GameHUDCanvas", order::kHUD, false);
  kit.ui().gameHUDCanvas = layer;
  kit.neverScrolls(layer);
  // Upright, what must stay whole is the continue panel (the counters stand in the corners).
  kit.keepOnScreen(layer, {980, 1180});
  BuildHUD(kit, layer);
  BuildContinue(kit, layer);
  BuildResume(kit, layer);
}

}  // namespace velmora::layout
