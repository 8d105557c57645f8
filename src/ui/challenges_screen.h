#pragma once
// The widgets of the challenges panel that ChallengesManager fills; the scene builder copies
// them into its fields.

#include <array>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "ui/challenge_set_ui.h"

namespace velmora {

struct ChallengesScreen {
  std::array<ChallengeSetUI, 3> challengesUI;
  platform::Ref<platform::Text> scoreMultiplierLevelTextUI;
  platform::Ref<platform::Slider> currentChallengeSetsProgress;
  platform::Ref<platform::SceneObject> challengesHolder;
  platform::Ref<platform::SceneObject> completedPlaceholder, maxLevelReachedPlaceholder;
};

}  // namespace velmora
