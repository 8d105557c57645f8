#pragma once
// The loading screen's way out: its layer survives the switch to the next scene and fades
// from opaque to clear over fadeDuration seconds once that scene is the active one, then
// removes itself. Until the switch it stays opaque. It never takes the pointer.

#include <string>

#include "platform/engine.h"

namespace platform {
class CanvasGroup;
}

namespace velmora {

class LoadingFade : public platform::Component {
 public:
  platform::Ref<platform::CanvasGroup> group;
  std::string sceneName = "Main";  // the fade starts once this scene is active
  float fadeDuration = 0.4f;       // seconds
  float alpha = 1;

  // A long first frame of the new scene (its load) must not swallow the fade: no step of the
  // fade is longer than this.
  static constexpr float kLongestStep = 1.0f / 30.0f;

  void Awake() override;
  void Update() override;
};

}  // namespace velmora
