#pragma once
// The widgets of one row of the challenges menu (filled by ChallengesManager).

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace velmora {

struct ChallengeSetUI {
  platform::Ref<platform::Text> challengeLabelTextUI;
  // Fixed status text, shown for challenges that must be done in one run.
  platform::Ref<platform::Text> challengestatusTextUIBased;
  // Child 0 is a text label, child 1 a slider.
  platform::Ref<platform::SceneObject> challengestatusSliderBased;
  // Child 2 is the price label.
  platform::Ref<platform::SceneObject> completeByCoinsButton;
  platform::Ref<platform::SceneObject> completeByAdButton;
  platform::Ref<platform::SceneObject> completedButton;
};

}  // namespace velmora
