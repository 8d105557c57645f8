#include "scenes/world_scene.h"

#include "data/database_manager.h"
#include "flow/audio_manager.h"
#include "flow/game_manager.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_settings.h"
#include "world/camera_controller.h"
#include "world/level_controller.h"
#include "world/level_settings.h"
#include "world/player_controller.h"

namespace velmora {

using platform::Engine;
using platform::SceneObject;

namespace {

// The start-up steps of the hub that the world needs, run on the scene's first frame.
class WorldSetup : public platform::Component {
 public:
  WorldSceneOptions options;
  platform::Ref<GameManager> gameManager;

  void Start() override {
    GameManager* gm = gameManager.get();
    DatabaseManager* db = DatabaseManager::Instance();
    if (!gm || !db) return;
    gm->playerData.selectedDifficulty = options.difficulty;
    gm->playerData.orientationMode = options.landscape;
    gm->playerData.selectedBlockID = options.blockID;
    gm->playerData.selectedThemeID = options.themeID;
    gm->playerData.selectedSkinID = options.skinID;
    if (auto block = db->FetchBlockFromDB(options.blockID)) gm->currentBlockType = *block;
    if (auto theme = db->FetchThemeFromDB(options.themeID)) gm->currentTheme = *theme;
    const std::string& groupID = gm->currentBlockType.isGlowing ? gm->currentTheme.glowColorPaletteGroupID
                                                                : gm->currentTheme.colorPaletteGroupID;
    if (auto group = db->FetchColorPaletteGroup(groupID)) gm->currentColorPaletteGroup = *group;
    auto& fog = platform::RenderSettings::of(engine());
    fog.fog = true;
    fog.fogDensity = gm->currentTheme.fogValue;

    gm->mainCamera = options.landscape ? gm->landscapeCamera : gm->portraitCamera;
    if (gm->portraitCamera) gm->portraitCamera->gameObject()->setActive(!options.landscape);
    if (gm->landscapeCamera) gm->landscapeCamera->gameObject()->setActive(options.landscape);

    if (auto* level = gm->levelController.get()) level->SetupLevel();
    if (auto* player = gm->pController.get()) {
      player->SetupPlayer();
      if (auto skin = db->FetchPlayerSkinFromDB(options.skinID)) {
        std::string error;
        if (auto* t = platform::Resources::loadTemplate("Prefabs/PlayerSkins/" + skin->skinSlug, &error)) player->UpdateSkin(*t);
        else platform::Log::error("world scene: " + error);
      }
    }
    gm->currentGameState = GameState::Main;
  }
};

SceneObject* makeCamera(Engine& e, const char* name, const CameraSettings& s) {
  SceneObject* o = e.createObject(name);
  o->setTag("MainCamera");
  o->transform().setPosition(s.menuPosition);
  o->transform().setEulerAngles(s.menuAngle);
  auto* camera = o->addComponent<platform::Camera>();
  camera->fieldOfView = s.fieldOfView;
  auto* follow = o->addComponent<CameraController>();
  follow->smoothSpeed = s.smoothSpeed;
  follow->transitionPosition = s.transitionPosition;
  follow->transitionAngle = s.transitionAngle;
  return o;
}

}  // namespace

void BuildWorldScene(Engine& e, const WorldSceneOptions& options) {
  if (!AudioManager::Instance()) e.createObject("AudioManager")->addComponent<AudioManager>();

  SceneObject* hub = e.createObject("GameManager");
  hub->addComponent<DatabaseManager>();
  auto* gm = hub->addComponent<GameManager>();
  auto* level = hub->addComponent<LevelController>();

  level->holder = e.createObject("Holder");
  // Recycled copies wait at their stack's origin and stay active: keep the stacks well away
  // from the corridor, out of sight and out of the avatar's reach.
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
  std::string error;
  if (!LevelSettings::Apply(options.settingsFile, level, player, &portrait, &landscape, &avatarSettings, &error))
    platform::Log::error("world scene: " + error);
  body->setMass(avatarSettings.mass);
  body->setFreezeRotation(true);
  shape->setRadius(avatarSettings.radius);
  platform::PhysicsWorld::of(e).setGravity(avatarSettings.gravity);

  gm->player = avatar;
  gm->pController = player;
  gm->levelController = level;
  gm->portraitCamera = makeCamera(e, "PortraitCamera", portrait)->getComponent<platform::Camera>();
  gm->landscapeCamera = makeCamera(e, "LandscapeCamera", landscape)->getComponent<platform::Camera>();

  SceneObject* post = e.createObject("PostProcessing");
  auto* volume = post->addComponent<platform::PostProcessVolume>();
  volume->setProfile("Main");
  post->addComponent<platform::BloomEffect>();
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

  auto* setup = e.createObject("WorldSetup")->addComponent<WorldSetup>();
  setup->options = options;
  setup->gameManager = gm;
}

}  // namespace velmora
