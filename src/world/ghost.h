#pragma once
// A translucent copy of the avatar's model that flies the kept best run of the difficulty
// being played, beside the avatar, while the "ghost.enabled" preference is 1.
//
// It only looks: no collider, no random draws, nothing the run or its recording reads. Each
// run starts in a fresh scene, so the ghost picks its track once, when the run starts, and
// follows it by the run's flight time, hidden while the run waits; after the track's end it is
// gone.

#include <optional>

#include "platform/engine.h"
#include "world/ghost_track.h"

namespace velmora {

class Ghost final : public platform::Component {
 public:
  static constexpr const char* kPreference = "ghost.enabled";  // 1: on; off when absent

  // scene settings
  float alpha = 0.35f;
  // Beside the avatar, a little deeper, so the two never fight over the same pixels.
  platform::Vector3 offset{0, 0, 0.8f};

  // The ghost's copy of the avatar's model while it flies; absent otherwise.
  platform::SceneObject* model() const { return model_.get(); }
  const GhostTrack* track() const { return track_ ? &*track_ : nullptr; }
  double flightSeconds() const { return time_; }

  void Update() override;

 private:
  void begin();
  void place();

  bool begun_ = false;
  std::optional<GhostTrack> track_;
  double time_ = 0;
  platform::Ref<platform::SceneObject> model_;
};

}  // namespace velmora
