#pragma once
// The render state of one engine, as data: what a desktop backend draws each frame and what
// tests read in a headless one. Created on first use (RenderWorld::of).
//
//   lists      the cameras, mesh renderers, particle systems, lights and volumes that are
//              active and enabled now; components join in OnEnable and leave in OnDisable,
//              so a destroyed or deactivated one is never listed
//   libraries  materials and post-processing profiles by name, for the engine's whole life
//   settings   fog and ambient light (back to defaults on each scene load)
//   frame      advances every listed particle system once per frame, after LateUpdate
//   drawn      where things are drawn: a body moved by the fixed steps (and all below it) is
//              drawn between its last two steps, by the part of a step the frame lies past
//              the last one, so motion looks even when frames and steps do not line up; the
//              simulation never sees it
//
// The spans returned are transient: do not keep them across a frame.

#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace platform {

class Camera;
class Transform;
class Light;
class MeshRenderer;
class ParticleSystem;
class PostProcessProfile;
class PostProcessVolume;

class RenderWorld final : public EngineSystem {
 public:
  static RenderWorld& of(Engine& engine);

  RenderSettings& settings() { return settings_; }

  std::span<const Ref<Camera>> cameras() const { return cameras_; }
  std::span<const Ref<MeshRenderer>> renderers() const { return renderers_; }
  std::span<const Ref<ParticleSystem>> particleSystems() const { return particles_; }
  std::span<const Ref<Light>> lights() const { return lights_; }
  std::span<const Ref<PostProcessVolume>> volumes() const { return volumes_; }

  // Where `t` is drawn this frame: its world position or matrix, moved along with the nearest
  // object at or above it that the last fixed step moved (step_motion.h). Only the position
  // is drawn between steps; turns are the transform's own.
  Vector3 drawnPosition(const Engine& engine, const Transform& t) const;
  Matrix4 drawnMatrix(const Engine& engine, const Transform& t) const;

  Camera* mainCamera() const;  // see camera.h
  // The listed global volume of highest priority (the first of equals), or nullptr.
  PostProcessVolume* activeVolume() const;

  // Materials. material() makes a default one under a name it does not know yet.
  std::shared_ptr<Material> material(std::string_view name);
  std::shared_ptr<Material> findMaterial(std::string_view name) const;
  // Adds the definition under its name unless that name exists; returns the one kept. A
  // different second definition of a name is logged once.
  std::shared_ptr<Material> defineMaterial(const Material& definition);
  std::shared_ptr<Material> resolve(const MaterialSpec& spec);

  // Profiles, the same way.
  std::shared_ptr<PostProcessProfile> profile(std::string_view name);
  std::shared_ptr<PostProcessProfile> defineProfile(const PostProcessProfile& definition);

  void render(Engine& engine) override;
  void sceneUnloaded(Engine& engine) override;

 private:
  friend class Camera;
  friend class Light;
  friend class MeshRenderer;
  friend class ParticleSystem;
  friend class PostProcessVolume;

  // How far the drawn place of `t` lies from its world position (zero for most things).
  static Vector3 drawnOffset(const Engine& engine, const Transform& t);

  template <class T>
  static void add(std::vector<Ref<T>>& list, T& item);
  template <class T>
  static void remove(std::vector<Ref<T>>& list, T& item);

  RenderSettings settings_;
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<MeshRenderer>> renderers_;
  std::vector<Ref<ParticleSystem>> particles_;
  std::vector<Ref<Light>> lights_;
  std::vector<Ref<PostProcessVolume>> volumes_;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
  std::map<std::string, std::shared_ptr<PostProcessProfile>, std::less<>> profiles_;
  std::set<std::string, std::less<>> redefinitionsLogged_;
};

}  // namespace platform
