#pragma once
// One orientation's variant of the main menu (UIManager keeps one for portrait, one for
// landscape, and `primary` names the one in use).

#include <string>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace velmora {

struct MainMenuContent {
  platform::Ref<platform::SceneObject> mainMenu;
  std::string highscoreLabel = "Your Best:";
  platform::Ref<platform::Text> highScoreTextUI;
  // A text label; its parent carries the start button.
  platform::Ref<platform::SceneObject> tapToStartTextUI;
  platform::Ref<platform::Text> gameModeTextUI;
  // Children 0 to 3: profile, shop, challenges, settings.
  platform::Ref<platform::SceneObject> buttonHolder;
  platform::Ref<platform::Button> profileButton;
  platform::Ref<platform::Button> shopButton;
  platform::Ref<platform::Button> challengeButton;
  platform::Ref<platform::Button> settingsButton;
};

}  // namespace velmora
