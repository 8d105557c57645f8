#include "platform/desktop/render/gl_world_pass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/desktop/render/gl_shaders.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_world.h"

namespace platform::gl {

namespace {

bool glows(const Color& c) { return c.r > 0 || c.g > 0 || c.b > 0; }

// Edge lines: near black or near white, whichever has the higher contrast ratio with the
// face (its colour and glow together), so a line shows on every block colour.
constexpr Color kDarkEdge{0.05f, 0.05f, 0.06f, 1};
constexpr Color kLightEdge{0.95f, 0.95f, 0.95f, 1};
// Line width: this many pixels on a 1080-pixel-high picture, never under 1.5.
constexpr float kOutlinePixelsAt1080 = 3.0f;

// Decodes one sRGB channel to linear light. The clamp matters because colour plus glow can exceed
// 1. For example, 0.5 becomes (0.555 / 1.055)^2.4, about 0.214.
float channelToLinear(float c) {
  c = Clamp01(c);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float luminance(const Color& c) {
  return 0.2126f * channelToLinear(c.r) + 0.7152f * channelToLinear(c.g) + 0.0722f * channelToLinear(c.b);
}

// Contrast is (lighter + 0.05) / (darker + 0.05). A mid grey of 0.5 has luminance 0.214, giving
// about 4.9 against the dark edge and 3.6 against the light one, so it gets dark lines; the choice
// flips near luminance 0.175.
Color edgeColourFor(const Color& face) {
  const float l = luminance(face);
  const float againstDark = (l + 0.05f) / (luminance(kDarkEdge) + 0.05f);
  const float againstLight = (luminance(kLightEdge) + 0.05f) / (l + 0.05f);
  return againstDark >= againstLight ? kDarkEdge : kLightEdge;
}

}  // namespace

// Needs the GL context still current. The zero checks let it run after an init that failed or was
// never called.
WorldPass::~WorldPass() {
  for (GpuMesh& m : meshes_) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
  }
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
  if (cornerVbo_) glDeleteBuffers(1, &cornerVbo_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool WorldPass::init(std::string& error) {
  // The mesh variants are built when first drawn; this one checks the source up front.
  if (!buildMesh(0, false, 2, error)) return false;
  for (int fog = 0; fog < kFogModes; ++fog) {
    const std::string fogDefine = "#define FOG_MODE " + std::to_string(fog) + "\n";
    ParticleProgram& pp = particlePrograms_[static_cast<size_t>(fog)];
    if (!pp.program.build("particle", shaders::kParticleVertex, shaders::kParticleFragment, error, fogDefine))
      return false;
    const Program& p = pp.program;
    pp.u = {p.uniform("u_view"), p.uniform("u_projection"), p.uniform("u_fogColor"), p.uniform("u_fog")};
  }
  for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Cone, MeshKind::Quad,
                        MeshKind::Plane})
    uploadMesh(kind);

  // One camera-facing quad, instanced per particle.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &cornerVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, cornerVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &instanceVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  instances_.reserve(1024);
  transparent_.reserve(64);
  opaque_.reserve(256);
  return true;
}

void WorldPass::uploadMesh(MeshKind kind) {
  // Needs one normal for each position, as both are read with the same index.
  const MeshData& data = MeshLibrary::get(kind);
  std::vector<float> interleaved;
  interleaved.reserve(data.positions.size() * 6);
  for (size_t i = 0; i < data.positions.size(); ++i) {
    const Vector3& p = data.positions[i];
    const Vector3& n = data.normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  GpuMesh& m = meshes_[static_cast<size_t>(kind)];
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // The index buffer binding is stored in the bound vertex array, which is why drawMesh binds only
  // the vertex array before drawing.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
}

bool WorldPass::buildMesh(int fogMode, bool edgeLines, int lights, std::string& error) {
  MeshProgram& m = meshPrograms_[meshIndex(fogMode, edgeLines, lights)];
  m.tried = true;
  const std::string defines = "#define FOG_MODE " + std::to_string(fogMode) + "\n#define EDGE_LINES " +
                              (edgeLines ? "1" : "0") + "\n#define LIGHT_COUNT " + std::to_string(lights) + "\n";
  if (!m.program.build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error, defines)) return false;
  const Program& p = m.program;
  m.u = {p.uniform("u_model"), p.uniform("u_normalMatrix"), p.uniform("u_viewProjection"),
         p.uniform("u_alpha"), p.uniform("u_emission"), p.uniform("u_ambientDiffuse"),
         p.uniform("u_fresnel"), p.uniform("u_shininess"), p.uniform("u_cameraPosition"),
         p.uniform("u_lightToward"), p.uniform("u_lightDiffuse"), p.uniform("u_lightSpecular"),
         p.uniform("u_fogColor"), p.uniform("u_fog"), p.uniform("u_depthOffset"), p.uniform("u_outline")};
  return true;
}

WorldPass::MeshProgram& WorldPass::meshProgram(bool edgeLines) {
  MeshProgram& m = meshPrograms_[meshIndex(fogMode_, edgeLines, lightCount_)];
  if (!m.tried) {
    std::string error;
    if (!buildMesh(fogMode_, edgeLines, lightCount_, error)) Log::error("renderer: " + error);
  }
  return m;
}

int WorldPass::fogModeOf(Engine& engine) {
  const RenderSettings& s = RenderWorld::of(engine).settings();
  return !s.fog ? 0 : s.fogMode == FogMode::Linear ? 1 : s.fogMode == FogMode::Exponential ? 2 : 3;
}

void WorldPass::gatherLights(Engine& engine) {
  lightCount_ = 0;
  for (const Ref<Light>& ref : RenderWorld::of(engine).lights()) {
    const Light* light = ref.get();
    if (!light || lightCount_ == kMaxLights) continue;
    const Vector3 d = light->direction();
    const Color c = light->color * light->intensity;
    float* toward = lightToward_ + lightCount_ * 3;
    float* colour = lightColours_ + lightCount_ * 3;
    toward[0] = -d.x, toward[1] = -d.y, toward[2] = -d.z;
    colour[0] = c.r, colour[1] = c.g, colour[2] = c.b;
    ++lightCount_;
  }
  if (lightCount_ == 0) setDefaultLights();
}

void WorldPass::setDefaultLights() {
  // A scene without lights still gets a sun above, left of and behind the viewer (faces
  // turned to the camera read bright, tops brighter, sides darker) and a cool fill.
  const Vector3 key = glm::normalize(Vector3{0.45f, -0.6f, 0.66f});
  const Vector3 fill = glm::normalize(Vector3{-0.7f, 0.2f, 0.5f});
  const float toward[] = {-key.x, -key.y, -key.z, -fill.x, -fill.y, -fill.z};
  const float colours[] = {1.0f, 0.96f, 0.9f, 0.26f, 0.3f, 0.38f};
  lightCount_ = 2;
  std::copy(std::begin(toward), std::end(toward), lightToward_);
  std::copy(std::begin(colours), std::end(colours), lightColours_);
}

void WorldPass::setSceneUniforms(const Vector3& eye, const Matrix4& viewProjection, const RenderSettings* fog) {
  // Both variants of this frame may draw; the plain one is left in use.
  for (const bool edges : {true, false}) {
    const MeshProgram& m = meshProgram(edges);
    m.program.use();
    const Uniforms& u = m.u;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(u.cameraPosition, eye.x, eye.y, eye.z);
    glUniform3fv(u.lightToward, lightCount_, lightToward_);
    if (fog) {
      glUniform3f(u.fogColor, fog->fogColor.r, fog->fogColor.g, fog->fogColor.b);
      glUniform3f(u.fog, fog->fogDensity, fog->fogStartDistance, fog->fogEndDistance);
    }
    current_ = &m;
  }
}

void WorldPass::useMesh(bool edgeLines) {
  const MeshProgram& m = meshProgram(edgeLines);
  if (current_ == &m) return;
  m.program.use();
  current_ = &m;
}

void WorldPass::drawMesh(MeshKind kind, const Matrix4& model, const Color& c, const Color& e, float metallic,
                         float smoothness, float outlinePixels) {
  useMesh(outlinePixels > 0);
  const Uniforms& u = current_->u;
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform1f(u.alpha, c.a);
  glUniform3f(u.emission, e.r, e.g, e.b);
  // The material's colours under the scene's light: the same terms for every pixel.
  const float mt = Clamp01(metallic), sm = Clamp01(smoothness);
  const float diffuse[3] = {c.r * (1 - 0.65f * mt), c.g * (1 - 0.65f * mt), c.b * (1 - 0.65f * mt)};
  const float specular[3] = {0.04f + (c.r - 0.04f) * mt, 0.04f + (c.g - 0.04f) * mt, 0.04f + (c.b - 0.04f) * mt};
  const float shininess = std::exp2(2.0f + 8.0f * sm);
  const float normalisation = (shininess + 8.0f) / 40.0f;
  glUniform3f(u.ambientDiffuse, diffuse[0] * ambient_[0], diffuse[1] * ambient_[1], diffuse[2] * ambient_[2]);
  glUniform3f(u.fresnel, specular[0] * ambient_[0] * sm, specular[1] * ambient_[1] * sm,
              specular[2] * ambient_[2] * sm);
  glUniform1f(u.shininess, shininess / 16.0f);
  float lightDiffuse[kMaxLights * 3], lightSpecular[kMaxLights * 3];
  for (int i = 0; i < lightCount_ * 3; ++i) {
    lightDiffuse[i] = diffuse[i % 3] * lightColours_[i];
    lightSpecular[i] = specular[i % 3] * lightColours_[i] * normalisation;
  }
  glUniform3fv(u.lightDiffuse, lightCount_, lightDiffuse);
  glUniform3fv(u.lightSpecular, lightCount_, lightSpecular);
  glUniform1f(u.depthOffset, depthOffset_);
  if (outlinePixels > 0) {
    const Color edge = edgeColourFor(Color{c.r + e.r, c.g + e.g, c.b + e.b, 1});
    glUniform4f(u.outline, edge.r, edge.g, edge.b, outlinePixels);
  }
  const GpuMesh& m = meshes_[static_cast<size_t>(kind)];
  glBindVertexArray(m.vao);
  glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

void WorldPass::beginOpaque(int fogMode) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The meshes wind clockwise seen from outside in the engine's left-handed world, and the
  // view matrix mirrors z.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  fogMode_ = fogMode;
  current_ = nullptr;
}

void WorldPass::drawStatic(const std::vector<StaticMesh>& meshes, const Matrix4& view, const Matrix4& projection,
                           const Vector3& eye, const Color& ambient) {
  beginOpaque(0);
  setDefaultLights();
  setSceneUniforms(eye, projection * view, nullptr);
  ambient_[0] = ambient.r, ambient_[1] = ambient.g, ambient_[2] = ambient.b;
  depthOffset_ = 0;
  for (const StaticMesh& m : meshes) drawMesh(m.kind, m.model, m.color, m.emission, m.metallic, m.smoothness);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
}

void WorldPass::drawRenderer(const MeshRenderer& renderer) {
  // A body between its last two fixed steps, so its motion looks even at any frame rate.
  Engine& engine = renderer.engine();
  const Matrix4 model = RenderWorld::of(engine).drawnMatrix(engine, renderer.gameObject()->transform());
  const Color c = renderer.effectiveColor();
  const Color e = renderer.effectiveEmission();
  const Material* material = renderer.material();
  float metallic = 0, smoothness = material ? material->smoothness : 0.5f;
  if (!renderer.propertyBlock().tryGetFloat("_Metallic", metallic) && material) metallic = material->metallic;
  float blockSmoothness = 0;
  if (renderer.propertyBlock().tryGetFloat("_Glossiness", blockSmoothness) ||
      renderer.propertyBlock().tryGetFloat("_Smoothness", blockSmoothness))
    smoothness = blockSmoothness;
  float outline = 0;
  if (!outlineTag_.empty() && renderer.mesh == MeshKind::Box) {
    const Transform* holder = renderer.gameObject()->transform().parent();
    if (holder && holder->gameObject()->compareTag(outlineTag_)) outline = outlinePixels_;
  }
  drawMesh(renderer.mesh, model, c, e, metallic, smoothness, outline);
}

namespace {

// Past this many meshes the depth bias stops growing: 2 * 128 units are at most about a tenth
// of a world unit at the corridor's distances, less than any gap between faces that must hide
// one another.
constexpr std::ptrdiff_t kMaxDepthRanks = 128;
// One depth unit in normalised device depth: eight 24-bit buffer steps (2 / 2^24 over
// [-1, 1]). With two, flush faces (a floating block's core plate on its front, neighbouring
// columns' fronts) still traded pixels in stripes where rasterisation rounded their depths
// apart.
constexpr float kNdcPerDepthUnit = 16.0f / 16777216.0f;

// Looks one level up only: a mesh below a plain grouping object counts as a root, even if a mesh
// sits higher up.
const MeshRenderer* meshParent(const MeshRenderer& r) {
  const Transform* parent = r.gameObject()->transform().parent();
  return parent ? parent->gameObject()->getComponent<MeshRenderer>() : nullptr;
}

}  // namespace

void WorldPass::draw(Engine& engine, const Camera& camera, float aspect) {
  drawCalls_ = 0;
  const Matrix4 view = camera.viewMatrix();
  const Matrix4 projection = camera.projectionMatrix(aspect);
  const Matrix4 viewProjection = projection * view;
  const Vector3 eye = camera.gameObject()->transform().position();

  beginOpaque(fogModeOf(engine));
  gatherLights(engine);
  const RenderSettings& settings = RenderWorld::of(engine).settings();
  setSceneUniforms(eye, viewProjection, &settings);
  const float k = settings.ambientIntensity;
  ambient_[0] = settings.ambientLight.r * k, ambient_[1] = settings.ambientLight.g * k,
  ambient_[2] = settings.ambientLight.b * k;
  outlineTag_ = RenderWorld::of(engine).settings().outlineTag;
  if (!outlineTag_.empty()) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    outlinePixels_ = std::max(1.5f, kOutlinePixelsAt1080 * static_cast<float>(viewport[3]) / 1080.0f);
  }
  transparent_.clear();
  opaque_.clear();
  for (const Ref<MeshRenderer>& ref : RenderWorld::of(engine).renderers()) {
    const MeshRenderer* r = ref.get();
    if (!r) continue;
    const Vector3 d = r->gameObject()->transform().position() - eye;
    (r->effectiveColor().a < 0.999f ? transparent_ : opaque_).push_back({r, glm::dot(d, d)});
  }
  // Near to far, so the depth test rejects hidden fragments before they are shaded.
  std::sort(opaque_.begin(), opaque_.end(),
            [](const Sorted& a, const Sorted& b) { return a.distance < b.distance; });
  // Neighbouring blocks may overlap a little with their fronts in one plane, where the depth
  // test would pick either of them pixel by pixel (specks along the seams). Each mesh, near to
  // far, lies two depth units behind the one before, so the nearer one wins all of the
  // overlap. A mesh held by another (a block's stripe or core) takes its holder's place less
  // one unit: it keeps its depth against the holder and wins where it is flush with it.
  rootDistances_.clear();
  for (const Sorted& o : opaque_)
    if (!meshParent(*o.renderer)) rootDistances_.push_back(o.distance);
  for (const Sorted& o : opaque_) {
    const MeshRenderer* holder = meshParent(*o.renderer);
    const float distance = holder ? glm::dot(holder->gameObject()->transform().position() - eye,
                                             holder->gameObject()->transform().position() - eye)
                                  : o.distance;
    const auto rank = std::lower_bound(rootDistances_.begin(), rootDistances_.end(), distance) - rootDistances_.begin();
    const float units = 2.0f * static_cast<float>(std::min<std::ptrdiff_t>(rank, kMaxDepthRanks)) + 1.0f;
    depthOffset_ = (holder ? units - 1.0f : units) * kNdcPerDepthUnit;
    drawRenderer(*o.renderer);
  }
  depthOffset_ = 0;
  if (!transparent_.empty()) {
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Sorted& a, const Sorted& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Sorted& t : transparent_) drawRenderer(*t.renderer);
    glDepthMask(GL_TRUE);
  }
  outlineTag_ = {};  // it points into the settings
  drawParticles(engine, view, projection);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void WorldPass::drawParticles(Engine& engine, const Matrix4& view, const Matrix4& projection) {
  RenderWorld& world = RenderWorld::of(engine);
  instances_.clear();
  for (const Ref<ParticleSystem>& ref : world.particleSystems()) {
    const ParticleSystem* system = ref.get();
    if (!system || system->particleCount() == 0) continue;
    // Glowing effects take their emission as colour (it is what the game recolours); others
    // their material colour.
    const Color emission = system->effectiveEmission();
    const Color tint = glows(emission) ? emission * 2.0f : system->effectiveColor();
    const float materialAlpha = system->effectiveColor().a;
    for (const Particle& p : system->particles()) {
      const float life = p.startLifetime > 0 ? Clamp01(p.remainingLifetime / p.startLifetime) : 0.0f;
      // In quickly, out more slowly, and a little smaller towards the end.
      const float age = p.startLifetime - p.remainingLifetime;
      const float fade = Clamp01(age / std::min(0.1f * p.startLifetime, 0.15f) + 0.05f) *
                         Clamp01(p.remainingLifetime / std::min(0.4f * p.startLifetime, 1.5f));
      const Vector3 w = system->worldPosition(p);
      instances_.push_back({w.x, w.y, w.z, p.size * (0.55f + 0.45f * life), p.color.r * tint.r,
                            p.color.g * tint.g, p.color.b * tint.b, p.color.a * materialAlpha * fade});
    }
  }
  if (instances_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t bytes = instances_.size() * sizeof(Instance);
  if (instances_.size() > instanceCapacity_) {
    instanceCapacity_ = std::max(instances_.size(), instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                 GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

  const RenderSettings& s = world.settings();
  const ParticleProgram& particle = particlePrograms_[static_cast<size_t>(fogMode_)];
  particle.program.use();
  current_ = nullptr;
  const ParticleUniforms& pu = particle.u;
  glUniformMatrix4fv(pu.view, 1, GL_FALSE, glm::value_ptr(view));
  glUniformMatrix4fv(pu.projection, 1, GL_FALSE, glm::value_ptr(projection));
  glUniform3f(pu.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
  glUniform3f(pu.fog, s.fogDensity, s.fogStartDistance, s.fogEndDistance);

  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(instances_.size()));
  ++drawCalls_;
}

}  // namespace platform::gl
