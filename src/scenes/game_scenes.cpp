#include "scenes/game_scenes.h"

#include "data/game_config.h"
#include "data/register_data_components.h"
#include "platform/core/execution_order.h"
#include "platform/engine.h"
#include "platform/register_engine_components.h"
#include "flow/android_manager.h"
#include "flow/audio_manager.h"
#include "flow/firebase_tools_manager.h"
#include "flow/game_settings.h"
#include "flow/loading.h"
#include "flow/menu.h"
#include "meta/notifications_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "scenes/loading_scene.h"
#include "scenes/main_scene.h"
#include "scenes/service_screen_looks.h"
#include "scenes/sprite_pictures.h"
#include "ui/ui_builder.h"
#include "ui/ui_manager.h"
#include "world/bundle_collectible.h"
#include "world/camera_controller.h"
#include "world/powerup_collectible.h"
#include "world/rotate.h"
#include "world/temp_collectible.h"

namespace velmora {

void RegisterGameComponents() {
  // The interface's first frame clears every running animation; the hub's first frame then
  // starts its own (the tap-to-start pulse, the free-rewards fold).
  platform::ExecutionOrder::set<UIManager>(kUIManagerExecutionOrder);
  platform::registerEngineComponents();
  registerDataComponents();
  registerGameConfigComponents();
  platform::ComponentTypes::add<BundleCollectible>("BundleCollectible");
  platform::ComponentTypes::add<PowerupCollectible>("PowerupCollectible");
  platform::ComponentTypes::add<TempCollectible>("TempCollectible");
  platform::ComponentTypes::add<Rotate>("Rotate");
  platform::ComponentTypes::add<CameraController>("CameraController");
  platform::ComponentTypes::add<AudioManager>("AudioManager");
  platform::ComponentTypes::add<AndroidManager>("AndroidManager");
  platform::ComponentTypes::add<FirebaseToolsManager>("FirebaseToolsManager");
  platform::ComponentTypes::add<PlayServicesGameCenterManager>("PlayServicesGameCenterManager");
  platform::ComponentTypes::add<NotificationsManager>("NotificationsManager");
  platform::ComponentTypes::add<Loading>("Loading");
  platform::ComponentTypes::add<menu>("menu");
  RegisterSpritePictures();
  RegisterServiceScreenLooks();
}

void RegisterGameScenes(platform::Engine& engine, const GameSceneOptions& options) {
  engine.scenes().addScene("Loading", [](platform::Engine& e) {
    GameSettings settings;
    std::string error;
    if (!GameSettings::Load("Settings/game.json", settings, &error)) platform::Log::error("loading scene: " + error);
    BuildLoadingScene(e, settings);
  });
  MainSceneOptions main;
  main.versionURL = options.versionURL;
  main.checkForUpdates = options.checkForUpdates;
  main.orientation = options.orientation;
  engine.scenes().addScene("Main", [main](platform::Engine& e) mutable {
    BuildMainScene(e, main);
    // A launch option: later loads keep what the player has chosen in the settings since.
    main.orientation = -1;
  });
  engine.setLaunchScene("Main");
}

}  // namespace velmora
