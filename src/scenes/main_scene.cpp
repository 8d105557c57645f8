#include "scenes/main_scene.h"

#include "data/database_manager.h"
#include "data/game_config.h"
#include "flow/game_manager.h"
#include "flow/game_settings.h"
#include "meta/challenges_manager.h"
#include "meta/shop_manager.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "platform/ui/ui.h"
#include "scenes/loading_scene.h"
#include "scenes/handler_bindings.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "world/camera_controller.h"
#include "world/level_controller.h"
#include "world/level_settings.h"
#include "world/player_controller.h"

namespace velmora {

using platform::Engine;
using platform::SceneObject;

namespace {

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
  return camera;
}

}  // namespace

void BuildMainScene(Engine& e, const MainSceneOptions& options) {
  GameSettings settings;
  std::string error;
  if (!GameSettings::Load(options.gameSettingsFile, settings, &error)) platform::Log::error("main scene: " + error);
  if (!options.versionURL.empty()) settings.versionCheckURI = options.versionURL;
  BuildSurvivingManagers(e, settings);

  SceneObject* hub = e.createObject("GameManager");
  hub->addComponent<GameConfig>();
  hub->addComponent<DatabaseManager>();
  UserInterface screens = BuildUserInterface(e, *hub);
  // Before the hub: its first frame sets the challenges up.
  hub->addComponent<ChallengesManager>()->UseScreen(screens.challenges);
  auto* gm = hub->addComponent<GameManager>();
  hub->addComponent<ShopManager>()->UseScreen(screens.shop);
  UIManager* ui = screens.manager;
  ui->SetGameView(gm);
  BindHandlers(*ui, *gm);
  auto* level = hub->addComponent<LevelController>();
  gm->score2CurrencyCoversionRate = settings.score2CurrencyCoversionRate;
  gm->signInTimeout = settings.signInTimeout;
  gm->versionCheckURI = settings.versionCheckURI;
  gm->storeHost = settings.storeHost;
  gm->ratingPackageID = settings.ratingPackageID;
  gm->updatePackageID = settings.updatePackageID;
  gm->developerStoreName = settings.developerStoreName;

  level->holder = e.createObject("Holder");
  // Recycled copies wait at their stack's origin: far from the corridor and the avatar.
  auto stack = [&](const char* name, float x) {
    SceneObject* o = e.createObject(name);
    o->transform().setPosition({x, -200, 0});
    return o;
  };
  level->basicBlockStack = stack("BasicBlockStack", -40);
  level->advancedBlockStack = stack("AdvancedBlockStack", -20);
  level->advancedBlock2Stack = stack("AdvancedBlock2Stack", 0);
  level->extraBlockStack = stack("ExtraBlockStack", 20);

  SceneObject* avatar = e.createObject("Player");
  avatar->setTag("Player");
  avatar->transform().setPosition({0, 1, 0});
  auto* body = avatar->addComponent<platform::Rigidbody>();
  auto* shape = avatar->addComponent<platform::SphereCollider>();
  auto* player = avatar->addComponent<PlayerController>();
  player->skinsContainer = e.createObject("SkinsContainer", &avatar->transform());

  CameraSettings portrait, landscape;
  AvatarSettings avatarSettings;
  if (!LevelSettings::Apply(options.levelSettingsFile, level, player, &portrait, &landscape, &avatarSettings, &error))
    platform::Log::error("main scene: " + error);
  body->setMass(avatarSettings.mass);
  body->setFreezeRotation(true);
  shape->setRadius(avatarSettings.radius);
  platform::PhysicsWorld::of(e).setGravity(avatarSettings.gravity);

  gm->player = avatar;
  gm->pController = player;
  gm->levelController = level;
  gm->portraitCamera = makeCamera(e, "PortraitCamera", portrait);
  gm->landscapeCamera = makeCamera(e, "LandscapeCamera", landscape);

  SceneObject* post = e.createObject("PostProcessing");
  auto* volume = post->addComponent<platform::PostProcessVolume>();
  volume->setProfile("Main");
  gm->volume = volume;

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
  level->ambienceEffect = particles;
  level->ambienceEffectRenderer = particles;

  // The target score of this load, and the mark a run shows when it reaches it.
  SceneObject* targetCanvas = e.createObject("TargetCanvas");
  targetCanvas->addComponent<platform::Canvas>()->setReferenceResolution({1080, 1920});
  SceneObject* target = e.createObject("TargetTxt", &targetCanvas->transform());
  gm->TargetTxt = target->addComponent<platform::Text>();
  SceneObject* sat = e.createObject("SatAnim", &targetCanvas->transform());
  sat->setActive(false);
  gm->SatAnim = sat;
}

}  // namespace velmora
