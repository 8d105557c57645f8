#include "platform/render/render_world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/step_motion.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"

namespace platform {

RenderWorld& RenderWorld::of(Engine& engine) {
  if (RenderWorld* world = engine.system<RenderWorld>()) return *world;
  return *engine.addSystem(std::make_unique<RenderWorld>());
}

RenderSettings& RenderSettings::of(Engine& engine) { return RenderWorld::of(engine).settings(); }

template <class T>
void RenderWorld::add(std::vector<Ref<T>>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

template <class T>
void RenderWorld::remove(std::vector<Ref<T>>& list, T& item) {
  // Order kept: the backend draws in the order things were enabled.
  auto it = std::find(list.begin(), list.end(), &item);
  if (it != list.end()) list.erase(it);
}

template void RenderWorld::add(std::vector<Ref<Camera>>&, Camera&);
template void RenderWorld::remove(std::vector<Ref<Camera>>&, Camera&);
template void RenderWorld::add(std::vector<Ref<MeshRenderer>>&, MeshRenderer&);
template void RenderWorld::remove(std::vector<Ref<MeshRenderer>>&, MeshRenderer&);
template void RenderWorld::add(std::vector<Ref<ParticleSystem>>&, ParticleSystem&);
template void RenderWorld::remove(std::vector<Ref<ParticleSystem>>&, ParticleSystem&);
template void RenderWorld::add(std::vector<Ref<Light>>&, Light&);
template void RenderWorld::remove(std::vector<Ref<Light>>&, Light&);
template void RenderWorld::add(std::vector<Ref<PostProcessVolume>>&, PostProcessVolume&);
template void RenderWorld::remove(std::vector<Ref<PostProcessVolume>>&, PostProcessVolume&);

Vector3 RenderWorld::drawnOffset(const Engine& engine, const Transform& t) {
  const StepMotion* motion = StepMotion::find(engine);
  if (!motion) return {0, 0, 0};
  const float fraction = engine.time().fixedStepFraction;
  for (const Transform* at = &t; at; at = at->parent())
    if (std::optional<Vector3> drawn = motion->between(engine, *at, fraction)) return *drawn - at->position();
  return {0, 0, 0};
}

Vector3 RenderWorld::drawnPosition(const Engine& engine, const Transform& t) const {
  return t.position() + drawnOffset(engine, t);
}

Matrix4 RenderWorld::drawnMatrix(const Engine& engine, const Transform& t) const {
  const Vector3 offset = drawnOffset(engine, t);
  const Matrix4& m = t.localToWorldMatrix();
  if (offset == Vector3{0, 0, 0}) return m;
  Matrix4 moved = m;
  moved[3] += Vector4(offset, 0);
  return moved;
}

Camera* RenderWorld::mainCamera() const {
  Camera* first = nullptr;
  for (const auto& ref : cameras_) {
    Camera* c = ref.get();
    if (!c) continue;
    if (c->gameObject()->compareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

PostProcessVolume* RenderWorld::activeVolume() const {
  PostProcessVolume* best = nullptr;
  for (const auto& ref : volumes_) {
    PostProcessVolume* v = ref.get();
    if (v && v->isGlobal && (!best || v->priority > best->priority)) best = v;
  }
  return best;
}

std::shared_ptr<Material> RenderWorld::findMaterial(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<Material> RenderWorld::material(std::string_view name) {
  if (auto found = findMaterial(name)) return found;
  auto made = std::make_shared<Material>();
  made->name = std::string(name);
  materials_.emplace(made->name, made);
  return made;
}

std::shared_ptr<Material> RenderWorld::defineMaterial(const Material& definition) {
  if (auto found = findMaterial(definition.name)) {
    if (!found->sameSettings(definition) && redefinitionsLogged_.insert(definition.name).second)
      Log::warning("material \"" + definition.name + "\" is defined again with other settings; the first definition is kept");
    return found;
  }
  auto made = std::make_shared<Material>(definition);
  materials_.emplace(made->name, made);
  return made;
}

std::shared_ptr<Material> RenderWorld::resolve(const MaterialSpec& spec) {
  if (spec.definition) {
    if (!spec.name.empty()) return defineMaterial(*spec.definition);
    Material unnamed = *spec.definition;
    unnamed.name = inlineMaterialKey(unnamed);
    return defineMaterial(unnamed);
  }
  return material(spec.name.empty() ? "Default" : spec.name);
}

std::shared_ptr<PostProcessProfile> RenderWorld::profile(std::string_view name) {
  auto it = profiles_.find(name);
  if (it != profiles_.end()) return it->second;
  auto made = std::make_shared<PostProcessProfile>();
  made->name = std::string(name);
  profiles_.emplace(made->name, made);
  return made;
}

std::shared_ptr<PostProcessProfile> RenderWorld::defineProfile(const PostProcessProfile& definition) {
  auto it = profiles_.find(definition.name);
  if (it != profiles_.end()) return it->second;
  auto made = std::make_shared<PostProcessProfile>(definition);
  profiles_.emplace(made->name, made);
  return made;
}

void RenderWorld::render(Engine& engine) {
  const float dt = engine.time().deltaTime;
  // simulate() calls no component code, so the list cannot change under the loop.
  for (const auto& ref : particles_)
    if (ParticleSystem* p = ref.get()) p->simulate(dt);
}

void RenderWorld::sceneUnloaded(Engine&) { settings_ = RenderSettings{}; }

}  // namespace platform
