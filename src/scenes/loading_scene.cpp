#include "scenes/loading_scene.h"

#include "flow/android_manager.h"
#include "flow/audio_manager.h"
#include "flow/firebase_tools_manager.h"
#include "flow/game_settings.h"
#include "flow/loading.h"
#include "flow/loading_fade.h"
#include "data/catalogue.h"
#include "data/content_paths.h"
#include "ui/layouts/layout_kit.h"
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

namespace {

using platform::Color;
using platform::Vector2;

// The colours of the first theme's first palette, the ones a new player flies in.
struct LoadingColours {
  Color background{0.05f, 0.05f, 0.07f, 1};
  Color block{0.35f, 0.35f, 0.4f, 1};
};

LoadingColours ThemeColours() {
  LoadingColours out;
  const Catalogue* catalogue = Catalogue::shared();
  if (!catalogue || catalogue->themes.themes.empty()) return out;
  const std::string& group = catalogue->themes.themes.front().colorPaletteGroupID;
  for (const ColorPaletteGroup& g : catalogue->colorPaletteGroups) {
    if (g.groupID != group || g.colorPalettes.empty()) continue;
    out.background = g.colorPalettes.front().backgroundColor;
    out.block = g.colorPalettes.front().blockColor;
  }
  out.background.a = out.block.a = 1;
  return out;
}

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

std::string FirstSkinSlug() {
  const Catalogue* catalogue = Catalogue::shared();
  if (!catalogue || catalogue->playerSkins.playerSkins.empty()) return "Comet";
  return catalogue->playerSkins.playerSkins.front().skinSlug;
}

}  // namespace

void BuildLoadingScene(Engine& e, const GameSettings& settings) {
  BuildSurvivingManagers(e, settings);
  const LoadingColours colours = ThemeColours();
  // Ink that reads on the background: the interface's dark grey on a pale sky, white on a dark one.
  const bool pale = Luminance(colours.background) > 0.5f;
  const Color ink = pale ? layout::palette::kPanel : layout::palette::kText;

  SceneObject* canvasObject = e.createObject("LoadingCanvas");
  auto* canvas = canvasObject->addComponent<platform::Canvas>();
  canvas->setReferenceResolution({1080, 1920});
  canvas->setMatchWidthOrHeight(0.5f);
  // Above the next scene's layers while it fades out over them.
  canvas->setSortingOrder(kLoadingSortingOrder);
  auto* group = canvasObject->addComponent<platform::CanvasGroup>();
  group->setBlocksRaycasts(false);
  group->setInteractable(false);
  platform::Transform* top = &canvasObject->transform();

  auto node = [&](const char* name, platform::Transform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    SceneObject* o = e.createObject(name, parent);
    auto& rt = platform::RectTransform::of(*o);
    rt.setAnchors(anchor, anchor);
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(position);
    return o;
  };
  auto image = [&](const char* name, platform::Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   Color color, std::string sprite = {}) {
    auto* img = node(name, parent, anchor, position, size)->addComponent<platform::Image>();
    img->setColor(color);
    img->setRaycastTarget(false);
    if (!sprite.empty()) {
      img->setSprite(std::move(sprite));
      img->setType(platform::ImageType::Sliced);
    }
    return img;
  };
  auto rect = [&](const char* name, platform::Transform* parent, Vector2 position, Vector2 size) {
    return node(name, parent, {0.5f, 0.5f}, position, size);
  };

  // The theme's sky, and a stretch of its corridor along the top and bottom edges.
  SceneObject* sky = image("Background", top, {0.5f, 0.5f}, {0, 0}, {0, 0}, colours.background)->gameObject();
  platform::RectTransform::of(*sky).setAnchors({0, 0}, {1, 1});

  // The logo: the first skin's avatar in a soft glow, over the title lettering.
  SceneObject* logo = rect("Logo", top, {0, 170}, {900, 560});
  image("Glow", &logo->transform(), {0.5f, 1}, {0, -170}, {400, 400}, {1, 1, 1, pale ? 0.55f : 0.12f}, "")
      ->setSprite("Sprites/UI/Disc");
  image("Avatar", &logo->transform(), {0.5f, 1}, {0, -170}, {300, 300}, Color::white(), "")
      ->setSprite(SkinIconPath(FirstSkinSlug()));
  auto* title = node("Title", &logo->transform(), {0.5f, 0}, {0, 90}, {900, 180})->addComponent<platform::Text>();
  title->setText("VELMORA");
  title->setFontSize(150);
  if (auto face = layout::DisplayFace()) title->setFont(std::move(face));  // the menu's title lettering
  title->setAlignment(platform::TextAnchor::MiddleCenter);
  title->setColor(ink);
  title->setOutline(pale ? Color{1, 1, 1, 0.6f} : layout::palette::kHalo);
  title->setRaycastTarget(false);
  image("Rule", &logo->transform(), {0.5f, 0}, {0, -6}, {220, 12}, layout::palette::kAccent, "Sprites/UI/RoundedButton");

  // Drawn after the logo, so where a short window brings them close the blocks pass in front of
  // its glow. Heights are shares of the layer's height, so that the blocks keep clear of the logo and
  // the bar in either orientation.
  constexpr float kBlockHeights[] = {0.09f, 0.13f, 0.1f, 0.14f, 0.08f, 0.12f, 0.1f};
  constexpr int kBlocks = 7;
  const Color shade{colours.block.r * 0.85f, colours.block.g * 0.85f, colours.block.b * 0.85f, 1};
  for (int i = 0; i < kBlocks; ++i) {
    const float x0 = static_cast<float>(i) / kBlocks, x1 = static_cast<float>(i + 1) / kBlocks;
    const float up = kBlockHeights[i], down = kBlockHeights[(i + 3) % kBlocks];
    // Each runs 80 units past its edge, so only its inner end shows rounded.
    auto* upper = image("BlockTop", top, {0, 0}, {0, 40}, {-14, 80}, i % 2 ? colours.block : shade, "Sprites/UI/RoundedButton");
    platform::RectTransform::of(*upper->gameObject()).setAnchors({x0, 1 - up}, {x1, 1});
    auto* lower = image("BlockBottom", top, {0, 0}, {0, -40}, {-14, 80}, i % 2 ? shade : colours.block, "Sprites/UI/RoundedButton");
    platform::RectTransform::of(*lower->gameObject()).setAnchors({x0, 0}, {x1, down});
  }

  // The bar: a rounded dark track with the accent filling it.
  SceneObject* back = rect("BarBack", top, {0, -300}, {700, 40});
  auto* track = back->addComponent<platform::Image>();
  track->setColor({layout::palette::kPanel.r, layout::palette::kPanel.g, layout::palette::kPanel.b, 0.85f});
  track->setSprite("Sprites/UI/RoundedButton");
  track->setType(platform::ImageType::Sliced);
  track->setRaycastTarget(false);
  SceneObject* fill = rect("Bar", &back->transform(), {0, 0}, {700, 40});
  auto* bar = fill->addComponent<platform::Image>();
  bar->setColor(layout::palette::kAccent);  // the interface's amber
  bar->setSprite("Sprites/UI/RoundedButton");
  bar->setType(platform::ImageType::Filled);
  bar->setFillMethod(platform::FillMethod::Horizontal);
  bar->setFillAmount(0);
  bar->setRaycastTarget(false);
  SceneObject* label = rect("BarText", top, {0, -240}, {300, 60});
  auto* text = label->addComponent<platform::Text>();
  text->setFontSize(36);
  text->setAlignment(platform::TextAnchor::MiddleCenter);
  text->setColor(ink);
  text->setRaycastTarget(false);

  auto* loading = e.createObject("Loading")->addComponent<Loading>();
  loading->bar = bar;
  loading->barText = text;
  loading->sceneName = "Main";
  loading->loadDelay = settings.loadDelay;
  loading->fillDuration = settings.fillDuration;

  auto* fade = canvasObject->addComponent<LoadingFade>();
  fade->group = group;
  fade->sceneName = loading->sceneName;
}

}  // namespace velmora
