#pragma once
// Scene-wide look: fog and ambient light. One per engine, kept by the RenderWorld.
// Like the rest of a scene, they go back to these defaults when a scene is loaded; the scene's
// own set-up then applies its values.

#include <string>

#include "platform/core/math.h"

namespace platform {

class Engine;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;     // exponential modes, per world unit
  float fogStartDistance = 0;   // linear mode, world units
  float fogEndDistance = 300;
  Color ambientLight{0.21f, 0.23f, 0.26f, 1};
  float ambientIntensity = 1;
  // Box meshes right below an object with this tag get a thin dark or light line along the
  // edges of every face, whichever stands out more from the mesh's colour. Empty: no lines.
  std::string outlineTag;

  // The settings of this engine (creates its RenderWorld on first use).
  static RenderSettings& of(Engine& engine);
};

}  // namespace platform
