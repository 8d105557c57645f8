#pragma once
// The 3D part of a frame: the lit meshes of the RenderWorld (opaque, then see-through ones far
// to near), then the particle systems as additive billboards. Draws into whatever framebuffer
// is bound, with the camera's view and projection; clearing is the caller's.

#include <epoxy/gl.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/render/gl_program.h"
#include "platform/render/mesh.h"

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

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
  };
  struct Uniforms {
    GLint model, normalMatrix, viewProjection, color, emission, surface, ambient, cameraPosition;
    GLint lightCount, lightDirection, lightColor, fogMode, fogColor, fog;
  };
  struct ParticleUniforms {
    GLint view, projection, fogMode, fogColor, fog;
  };
  struct Instance {
    float x, y, z, size;
    float r, g, b, a;
  };
  struct Transparent {
    const MeshRenderer* renderer;
    float distance;
  };

  void uploadMesh(MeshKind kind);
  void setSceneUniforms(Engine& engine, const Vector3& eye, const Matrix4& viewProjection);
  void drawRenderer(const MeshRenderer& renderer);
  void drawParticles(Engine& engine, const Matrix4& view, const Matrix4& projection);

  Program mesh_;
  Program particle_;
  Uniforms u_{};
  ParticleUniforms pu_{};
  std::array<GpuMesh, 6> meshes_{};
  GLuint particleVao_ = 0, cornerVbo_ = 0, instanceVbo_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<Instance> instances_;
  std::vector<Transparent> transparent_;
  int drawCalls_ = 0;
};

}  // namespace platform::gl
