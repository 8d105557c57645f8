/*
 * Carries the layer across the scene switch, then lowers its alpha each frame.
 */
#include "flow/loading_fade.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace velmora {

void LoadingFade::Awake() { gameObject()->dontDestroyOnLoad(); }

void LoadingFade::Update() {
  if (engine().scenes().activeSceneName() != sceneName) return;
  // Unscaled time keeps the fade running while the game is paused; capped, a 0.4 s fade takes
  // about 12 frames or more.
  const float step = std::min(platform::Time::unscaledDeltaTime(), kLongestStep);
  alpha = fadeDuration > 0 ? std::max(0.0f, alpha - step / fadeDuration) : 0.0f;
  if (auto* g = group.get()) g->setAlpha(alpha);
  if (alpha <= 0) platform::Destroy(gameObject());
}

}  // namespace velmora
