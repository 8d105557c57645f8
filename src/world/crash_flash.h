#pragma once
// The flash of a crash: for a moment the whole screen is washed in the avatar's colour, over
// the world and the run's screens, then it fades away. Reduced flashing keeps the wash faint
// and lets it fade more slowly. The wash is an interface layer of its own, built at the first
// crash and taking no clicks.

#include "platform/engine.h"
#include "platform/ui/graphic.h"

namespace velmora {

class CrashFlash : public platform::Component {
 public:
  // Opacity of the wash at the crash, and the seconds it takes to fade out.
  static constexpr float kPeak = 0.6f, kSeconds = 0.35f;
  static constexpr float kReducedPeak = 0.18f, kReducedSeconds = 0.6f;
  // Over the HUD and the continue screen (5), the end screen (10), under the menus (20).
  static constexpr int kSortingOrder = 15;

  // Starts the wash in `colour` (its alpha is ignored).
  void Play(platform::Color colour);
  void Update() override;
  // The wash, while one shows; nullptr otherwise.
  const platform::Image* wash() const;

 private:
  void build();
  platform::Ref<platform::SceneObject> layer_;
  platform::Ref<platform::Image> image_;
  float peak_ = 0, seconds_ = 0, left_ = 0;
};

}  // namespace velmora
