#include "scenes/world_scene.h"

#include "data/database_manager.h"
#include "flow/audio_manager.h"
#include "flow/game_manager.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "scenes/corridor_parts.h"
#include "world/level_controller.h"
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

}  // namespace

void BuildWorldScene(Engine& e, const WorldSceneOptions& options) {
  if (!AudioManager::Instance()) e.createObject("AudioManager")->addComponent<AudioManager>();

  SceneObject* hub = e.createObject("GameManager");
  hub->addComponent<DatabaseManager>();
  auto* gm = hub->addComponent<GameManager>();
  auto* level = hub->addComponent<LevelController>();

  BuildCorridorParts(e, *gm, *level, options.settingsFile, "world scene");

  auto* setup = e.createObject("WorldSetup")->addComponent<WorldSetup>();
  setup->options = options;
  setup->gameManager = gm;
}

}  // namespace velmora
