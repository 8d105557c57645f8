#include "scenes/loading_scene.h"

#include "flow/android_manager.h"
#include "flow/audio_manager.h"
#include "flow/firebase_tools_manager.h"
#include "flow/game_settings.h"
#include "flow/loading.h"
#include "meta/gpgs_ids.h"
#include "meta/notifications_manager.h"
#include "meta/play_services_game_center_manager.h"
#include "platform/audio/audio.h"
#include "platform/engine.h"
#include "platform/ui/ui.h"

namespace velmora {

using platform::Engine;
using platform::SceneObject;

void BuildSurvivingManagers(Engine& e, const GameSettings& settings) {
  if (!AudioManager::Instance()) {
    SceneObject* audio = e.createObject("AudioManager");
    audio->addComponent<platform::AudioListener>();
    auto* source = audio->addComponent<platform::AudioSource>();
    source->setVolume(settings.audioVolume);
    source->setLoop(settings.loopMusic);
    audio->addComponent<AudioManager>();
  }
  if (!AndroidManager::Instance()) e.createObject("AndroidManager")->addComponent<AndroidManager>();
  if (!FirebaseToolsManager::Instance()) e.createObject("FirebaseToolsManager")->addComponent<FirebaseToolsManager>();
  if (!PlayServicesGameCenterManager::Instance()) {
    // Before the service's first use: it takes its identifiers when it is created.
    platform::GameServices::configure(GPGSIds::ServiceConfig());
    auto* services = e.createObject("PlayServicesGameCenterManager")->addComponent<PlayServicesGameCenterManager>();
    services->storePackageID = settings.ratingPackageID;
  }
  if (!NotificationsManager::Instance()) e.createObject("NotificationsManager")->addComponent<NotificationsManager>();
}

void BuildLoadingScene(Engine& e, const GameSettings& settings) {
  BuildSurvivingManagers(e, settings);

  SceneObject* canvasObject = e.createObject("LoadingCanvas");
  auto* canvas = canvasObject->addComponent<platform::Canvas>();
  canvas->setReferenceResolution({1080, 1920});
  canvas->setMatchWidthOrHeight(0.5f);

  auto rect = [&](const char* name, platform::Transform* parent, platform::Vector2 position, platform::Vector2 size) {
    SceneObject* o = e.createObject(name, parent);
    auto& rt = platform::RectTransform::of(*o);
    rt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return o;
  };
  SceneObject* back = rect("BarBack", &canvasObject->transform(), {0, -300}, {700, 40});
  back->addComponent<platform::Image>()->setColor({1, 1, 1, 0.15f});
  SceneObject* fill = rect("Bar", &back->transform(), {0, 0}, {700, 40});
  auto* bar = fill->addComponent<platform::Image>();
  bar->setColor({1.0f, 0.706f, 0.235f, 1});  // the interface's amber
  bar->setType(platform::ImageType::Filled);
  bar->setFillMethod(platform::FillMethod::Horizontal);
  bar->setFillAmount(0);
  SceneObject* label = rect("BarText", &canvasObject->transform(), {0, -240}, {300, 60});
  auto* text = label->addComponent<platform::Text>();
  text->setFontSize(36);
  text->setAlignment(platform::TextAnchor::MiddleCenter);

  auto* loading = e.createObject("Loading")->addComponent<Loading>();
  loading->bar = bar;
  loading->barText = text;
  loading->sceneName = "Main";
  loading->loadDelay = settings.loadDelay;
  loading->fillDuration = settings.fillDuration;
}

}  // namespace velmora
