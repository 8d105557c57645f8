#pragma once
// The 3D part of a frame: the lit meshes of the RenderWorld (opaque, then see-through ones far
// to near), then the particle systems as additive billboards. Draws into whatever framebuffer
// is bound, with the camera's view and projection; clearing is the caller's.

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/render/gl_program.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"

namespace platform {
class Camera;
class Engine;
class MeshRenderer;
}  // namespace platform

namespace platform::gl {

class WorldPass {
 public:
  WorldPass() = default;
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  bool init(std::string& error);
  // aspect = width / height of the target.
  void draw(Engine& engine, const Camera& camera, float aspect);

  int drawCalls() const { return drawCalls_; }

  // A shape outside any scene (shop icons): drawn lit by the default sun, without fog.
  struct StaticMesh {
    MeshKind kind = MeshKind::Box;
    Matrix4 model{1.0f};
    Color color = Color::white();
    Color emission = Color::black();
    float metallic = 0;
    float smoothness = 0.5f;
  };
  // Into the bound framebuffer; depth and colour are the caller's to clear.
  void drawStatic(const std::vector<StaticMesh>& meshes, const Matrix4& view, const Matrix4& projection,
                  const Vector3& eye, const Color& ambient);

 private:
  // Depth test and write, back faces culled, no blending; meshes draw with the shader variants
  // of `fogMode` (0 none, 1 linear, 2 exponential, 3 squared) until the next call.
  void beginOpaque(int fogMode);
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Uniforms {
    GLint model, normalMatrix, viewProjection, alpha, emission, ambientDiffuse, fresnel, shininess, cameraPosition;
    GLint lightToward, lightDiffuse, lightSpecular, fogColor, fog, depthOffset, outline;
  };
  struct ParticleUniforms {
    GLint view, projection, fogColor, fog;
  };
  // The mesh shader compiled for one fog mode, light count and with or without edge lines.
  struct MeshProgram {
    Program program;
    Uniforms u{};
    bool tried = false;  // built, or failed to (and said why)
  };
  struct ParticleProgram {
    Program program;
    ParticleUniforms u{};
  };
  static constexpr int kFogModes = 4;
  static constexpr int kMaxLights = 4;
  static size_t meshIndex(int fogMode, bool edgeLines, int lights) {
    return static_cast<size_t>((fogMode * 2 + (edgeLines ? 1 : 0)) * kMaxLights + (lights - 1));
  }
  bool buildMesh(int fogMode, bool edgeLines, int lights, std::string& error);
  // The variant for this frame's fog and lights, built on first use.
  MeshProgram& meshProgram(bool edgeLines);
  // Makes the variant current (if it is not) for the next draw.
  void useMesh(bool edgeLines);
  struct Instance {
    float x, y, z, size;
    float r, g, b, a;
  };
  struct Sorted {
    const MeshRenderer* renderer;
    float distance;  // squared, from the eye
  };

  void uploadMesh(MeshKind kind);
  // Camera and lights (and fog, unless null) for both variants of the frame.
  void setSceneUniforms(const Vector3& eye, const Matrix4& viewProjection, const RenderSettings* fog);
  static int fogModeOf(Engine& engine);
  // The scene's lights (at most four; the default sun and fill without any).
  void gatherLights(Engine& engine);
  void drawRenderer(const MeshRenderer& renderer);
  void drawMesh(MeshKind kind, const Matrix4& model, const Color& c, const Color& e, float metallic, float smoothness,
                float outlinePixels = 0);
  void setDefaultLights();
  void drawParticles(Engine& engine, const Matrix4& view, const Matrix4& projection);

  std::array<MeshProgram, kFogModes * 2 * kMaxLights> meshPrograms_;
  std::array<ParticleProgram, kFogModes> particlePrograms_;
  int fogMode_ = 0;
  const MeshProgram* current_ = nullptr;  // the variant in use
  float depthOffset_ = 0;
  // The light of the frame: the lit colours of each draw are worked out from it.
  float ambient_[3] = {};
  int lightCount_ = 2;
  float lightToward_[kMaxLights * 3] = {};
  float lightColours_[kMaxLights * 3] = {};
  std::array<GpuMesh, 6> meshes_{};
  GLuint particleVao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<Instance> instances_;
  std::vector<Sorted> opaque_;
  std::vector<Sorted> transparent_;
  std::vector<float> rootDistances_;  // opaque meshes without a mesh above them, near to far
  // Boxes right below an object with this tag get edge lines this wide (RenderSettings).
  std::string_view outlineTag_;
  float outlinePixels_ = 0;
  int drawCalls_ = 0;
};

}  // namespace platform::gl
