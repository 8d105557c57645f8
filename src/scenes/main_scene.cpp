#include "scenes/main_scene.h"

#include "data/database_manager.h"
#include "data/game_config.h"
#include "flow/game_manager.h"
#include "flow/game_settings.h"
#include "meta/challenges_manager.h"
#include "meta/shop_manager.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"
#include "scenes/corridor_parts.h"
#include "scenes/handler_bindings.h"
#include "scenes/loading_scene.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "world/level_controller.h"

namespace velmora {

using platform::Engine;
using platform::SceneObject;

void BuildMainScene(Engine& e, const MainSceneOptions& options) {
  GameSettings settings;
  std::string error;
  if (!GameSettings::Load(options.gameSettingsFile, settings, &error)) platform::Log::error("main scene: " + error);
  if (!options.versionURL.empty()) settings.versionCheckURI = options.versionURL;
  if (!options.checkForUpdates) settings.versionCheckURI.clear();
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
  gm->launchOrientation = options.orientation;

  BuildCorridorParts(e, *gm, *level, options.levelSettingsFile, "main scene");

  // The target score of this load sits in the HUD; the end screen marks a run that reached it.
  gm->TargetTxt = ui->targetScoreTextUI;
  gm->SatAnim = ui->targetReachedMark;
}

}  // namespace velmora
