#pragma once
// The scene settings of the corridor, the avatar and the cameras, read from one file
// ("Settings/level.json" under the assets) so that tuning needs no rebuild.

#include <string>

#include "platform/core/math.h"

namespace velmora {

class LevelController;
class PlayerController;
class CameraController;

struct CameraSettings {
  float smoothSpeed = 0.125f;
  platform::Vector3 menuPosition{0, 1.5f, -7};
  platform::Vector3 menuAngle{8, 0, 0};
  platform::Vector3 transitionPosition{2.5f, 1.5f, -10};
  platform::Vector3 transitionAngle{4, -8, 0};
  float fieldOfView = 60;
  float visibleAhead = 0;  // 0: transitionPosition as given, whatever the window's shape
  float avatarAcross = 0.25f;
};

struct AvatarSettings {
  float upForce = 3.5f;
  float minTurnAngle = -30;
  float maxTurnAngle = 30;
  float mass = 1;
  float radius = 0.22f;
  platform::Vector3 gravity{0, -9.81f, 0};
};

class LevelSettings {
 public:
  // Reads the file into the given components. False (and the reason) when it cannot be read;
  // the components keep their defaults then.
  static bool Apply(const std::string& file, LevelController* level, PlayerController* player,
                    CameraSettings* portrait, CameraSettings* landscape, AvatarSettings* avatar,
                    std::string* error);
};

}  // namespace velmora
