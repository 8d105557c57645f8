#include "scenes/corridor_parts.h"

#include <string>

#include "flow/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "world/camera_controller.h"
#include "world/crash_flash.h"
#include "world/ghost.h"
#include "world/ghost_keeper.h"
#include "world/level_controller.h"
#include "world/level_settings.h"
#include "world/player_controller.h"

namespace velmora {

using platform::Engine;
using platform::SceneObject;

namespace {

// Bloom lives on each camera: the graphics setting switches the one in use.
platform::Camera* makeCamera(Engine& e, const char* name, const CameraSettings& s) {
  SceneObject* o = e.createObject(name);
  o->setTag("MainCamera");
  o->transform().setPosition(s.menuPosition);
  o->transform().setEulerAngles(s.menuAngle);
  auto* camera = o->addComponent<platform::Camera>();
  camera->fieldOfView = s.fieldOfView;
  o->addComponent<platform::BloomEffect>();
  auto* follow = o->addComponent<CameraController>();
  follow->smoothSpeed = s.smoothSpeed;
  follow->transitionPosition = s.transitionPosition;
  follow->transitionAngle = s.transitionAngle;
  follow->framing = {s.visibleAhead, s.avatarAcross};
  return camera;
}

void buildPools(Engine& e, LevelController& level) {
  level.holder = e.createObject("Holder");
  // Recycled copies wait at their stack's origin and stay active: keep the stacks well away
  // from the corridor, out of sight and out of the avatar's reach.
  auto stack = [&](const char* name, float x) {
    SceneObject* o = e.createObject(name);
    o->transform().setPosition({x, -200, 0});
    return o;
  };
  level.basicBlockStack = stack("BasicBlockStack", -40);
  level.advancedBlockStack = stack("AdvancedBlockStack", -20);
  level.advancedBlock2Stack = stack("AdvancedBlock2Stack", 0);
  level.extraBlockStack = stack("ExtraBlockStack", 20);
}

void buildAmbience(Engine& e, LevelController& level) {
  SceneObject* ambience = e.createObject("Ambience");
  ambience->transform().setPosition({6, 1, 8});
  auto* particles = ambience->addComponent<platform::ParticleSystem>();
  particles->rateOverTime = 6;
  particles->startSpeed = 3;
  particles->startLifetime = 12;
  particles->startSize = 0.08f;
  particles->direction = {-1, 0, 0};
  particles->spreadAngle = 25;
  particles->shapeRadius = 6;
  particles->simulationSpace = platform::SimulationSpace::World;
  level.ambienceEffect = particles;
  level.ambienceEffectRenderer = particles;
}

}  // namespace

void BuildCorridorParts(Engine& e, GameManager& gm, LevelController& level,
                        const std::filesystem::path& levelSettingsFile, std::string_view sceneName) {
  buildPools(e, level);

  SceneObject* avatar = e.createObject("Player");
  avatar->setTag("Player");
  avatar->transform().setPosition({0, 1, 0});
  auto* body = avatar->addComponent<platform::Rigidbody>();
  auto* shape = avatar->addComponent<platform::SphereCollider>();
  auto* player = avatar->addComponent<PlayerController>();
  avatar->addComponent<CrashFlash>();
  player->skinsContainer = e.createObject("SkinsContainer", &avatar->transform());
  // Stays empty unless the player turned the ghost of the kept best run on.
  e.createObject("Ghost")->addComponent<Ghost>();
  e.createObject("GhostKeeper")->addComponent<GhostKeeper>();

  CameraSettings portrait, landscape;
  AvatarSettings avatarSettings;
  std::string error;
  if (!LevelSettings::Apply(levelSettingsFile, &level, player, &portrait, &landscape, &avatarSettings, &error))
    platform::Log::error(std::string(sceneName) + ": " + error);
  body->setMass(avatarSettings.mass);
  body->setFreezeRotation(true);
  shape->setRadius(avatarSettings.radius);
  platform::PhysicsWorld::of(e).setGravity(avatarSettings.gravity);

  gm.player = avatar;
  gm.pController = player;
  gm.levelController = &level;
  gm.portraitCamera = makeCamera(e, "PortraitCamera", portrait);
  gm.landscapeCamera = makeCamera(e, "LandscapeCamera", landscape);

  SceneObject* post = e.createObject("PostProcessing");
  auto* volume = post->addComponent<platform::PostProcessVolume>();
  volume->setProfile("Main");
  gm.volume = volume;

  buildAmbience(e, level);
}

}  // namespace velmora
