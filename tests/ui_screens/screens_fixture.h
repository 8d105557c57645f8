#pragma once
// The game's screens built on their own in a headless engine, with a stand-in for the game
// flow: a component that shows a player record. Portrait is 1080 × 1920 pixels, landscape
// 1920 × 1080, unless a window size is given.

#include <string>

#include "data/player_data.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/core/screen.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"
#include "ui/game_view.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"

namespace screens {

using namespace platform;
using velmora::PlayerData;
using velmora::UIManager;
using velmora::UISections;

class FakeGame final : public Component, public velmora::GameView {
 public:
  const PlayerData* ViewedPlayerData() const override { return &record; }
  PlayerData record;
};

struct Screens {
  explicit Screens(bool landscapeMode = false, Vector2 window = {0, 0})
      : window_(window.x > 0 ? window : landscapeMode ? Vector2{1920, 1080} : Vector2{1080, 1920}),
        t([this, landscapeMode](Engine& e) {
          platform::Screen::reset();
          UISystem::of(e).setScreenSize(window_);
          SceneObject* hub = e.createObject("Hub");
          game = hub->addComponent<FakeGame>();
          built = velmora::BuildUserInterface(e, *hub);
          ui = built.manager;
          ui->SetGameView(game);
          game->record.orientationMode = landscapeMode;
        }) {
    t.step();
    // The game flow applies the orientation on its first frame, after UIManager's.
    setOrientation(landscapeMode);
    t.step();
  }
  ~Screens() { platform::Screen::reset(); }

  void setOrientation(bool landscapeMode) {
    game->record.orientationMode = landscapeMode;
    // A turn swaps the window's sides, as a rotated handheld would.
    const bool wide = window_.x > window_.y;
    if (wide != landscapeMode) window_ = {window_.y, window_.x};
    UISystem::of(t.engine()).setScreenSize(window_);
    if (landscapeMode) ui->UpdateUIForLandscape();
    else ui->UpdateUIForPortrait();
  }

  // Presses and releases the mouse at the centre of an object (one frame each).
  void click(SceneObject& object) {
    InputState& input = InputState::of(t.engine());
    input.mouseMove(RectTransform::of(object).worldRect().center());
    input.mouseButton(0, true);
    t.step();
    input.mouseButton(0, false);
    t.step();
  }

  bool active(const Ref<SceneObject>& o) const { return o && o->activeSelf(); }
  std::string text(const Ref<Text>& label) const { return label ? label->text() : "<missing>"; }

  Vector2 window_;
  velmora::test::TestEngine t;
  FakeGame* game = nullptr;
  UIManager* ui = nullptr;
  velmora::UserInterface built;
};

inline Vector2 AnchoredOf(SceneObject& o) { return RectTransform::of(o).anchoredPosition(); }

}  // namespace screens
