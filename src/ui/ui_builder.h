#pragma once
// Builds every screen of the game and the UIManager that owns them.
//
//   UserInterface ui = BuildUserInterface(engine, hubObject);
//   ui.manager->SetGameView(gameManager);
//   for (const ButtonBinding& b : ui.manager->handlerButtons) ... bind b.button to b.handler ...
//
// The screen layers are root objects of the scene, created inactive in draw order; UIManager
// is added to `host` (the hub's object). The shop and challenges widgets come back for the
// managers that fill them. The orientation layout is not applied here: the game flow applies
// it before the first menu shows (UpdateUIForPortrait / UpdateUIForLandscape).

#include "ui/challenges_screen.h"
#include "ui/shop_screen.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace velmora {

class UIManager;

struct UserInterface {
  UIManager* manager = nullptr;
  ShopScreen shop;
  ChallengesScreen challenges;
};

UserInterface BuildUserInterface(platform::Engine& engine, platform::SceneObject& host);

// The execution order the scene gives UIManager: its first frame (which stops every running
// value animation) must come before the game flow's, which starts the menu's animations.
inline constexpr int kUIManagerExecutionOrder = -100;

}  // namespace velmora
