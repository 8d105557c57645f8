// Block colours, the background and fog fade, and the block-colour transitions of a run.
#include <algorithm>

#include "data/comfort_settings.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_settings.h"
#include "world/level_controller.h"

namespace velmora {

using platform::Color;
using platform::MeshRenderer;
using platform::SceneObject;
using platform::Transform;

namespace {
bool contains(const std::vector<Color>& colors, const Color& c) {
  return std::find(colors.begin(), colors.end(), c) != colors.end();
}

// A glowing block's emission. A pale colour has little room left above its lit faces: its
// full share would clip them to plain white, so it glows only as far as its palest channel
// leaves room.
Color GlowOf(const Color& block) {
  constexpr float kPale = 0.7f;
  const float palest = std::min({block.r, block.g, block.b});
  const float share = palest <= kPale ? 1.0f : std::max(0.0f, (1.0f - palest) / (1.0f - kPale));
  return block * (platform::kBlockGlowEmission * share);
}
}  // namespace

ColorSet LevelController::GetColorFromPalette() {
  const RunHost* gm = gameManager.get();
  if (!gm || gm->CurrentColorPaletteGroup().colorPalettes.empty()) return {};
  const auto& palettes = gm->CurrentColorPaletteGroup().colorPalettes;
  const auto& p = palettes[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(palettes.size())))];
  return {p.blockColor, p.backgroundColor, p.colorGradingColor};
}

void LevelController::SetBlockColor(SceneObject* block) {
  if (!block) return;
  colorMV = colorMV == maxColorMV ? minColorMV : maxColorMV;
  const RunHost* gm = gameManager.get();
  const bool glowing = gm && gm->CurrentBlockType().isGlowing;
  const bool innerInBlockColour = gm && gm->CurrentTheme().themeID == "c_3";
  for (Transform* child : block->transform().children()) {
    auto* renderer = child->gameObject()->getComponent<MeshRenderer>();
    if (!renderer) continue;
    propBLock.setColor("_Color", currentSet.blockColor);
    propBLock.setFloat("_Metallic", colorMV);
    if (glowing) propBLock.setColor("_EmissionColor", GlowOf(currentSet.blockColor));
    renderer->setPropertyBlock(propBLock);
    if (child->childCount() == 0) continue;
    if (!glowing && !innerInBlockColour) propBLock.setColor("_Color", currentSet.backgroundColor);
    for (Transform* inner : child->children())
      if (auto* r = inner->gameObject()->getComponent<MeshRenderer>()) r->setPropertyBlock(propBLock);
  }
}

void LevelController::ChangeAmbientColor() {
  startRoutine(ChangeAmbience());
  const RunHost* gm = gameManager.get();
  if (!gm || !gm->IsRunGoing()) return;
  // One transition at a time: one handle is all that PauseLevel stops. A block armed before a
  // spare life's restart can still be passed while the restart's transition runs.
  if (engine().routines().isRunning(colorModifierInstance)) return;
  colorModifierInstance = startRoutine(ColorModifierOnTrigger());
}

platform::Routine LevelController::ChangeAmbience() {
  RunHost* gm = gameManager.get();
  platform::Ref<platform::Camera> camera = gm ? gm->MainCamera() : nullptr;
  // Before the first set-up (the orientation is set first) there are no colours to show yet.
  if (!camera || !colorSetChosen) co_return;
  const Color prev = camera->backgroundColor;
  float t = 0;
  const float duration = comfort::ColourFadeSeconds(0.5f);
  // A camera that has not shown this scene's theme yet starts on it: no fade from its own
  // colour on the first frames after a load.
  const bool fade = camera.get() == ambienceCamera.get();
  ambienceCamera = camera;
  platform::Ref<platform::PostProcessVolume> volume = gm->Volume();
  auto grading = [&]() -> platform::ColorGrading* {
    return volume && volume->profile() ? &volume->profile()->colorGrading : nullptr;
  };
  colorGrading = grading();
  if (!fade) {
    camera->backgroundColor = currentSet.backgroundColor;
    platform::RenderSettings::of(engine()).fogColor = currentSet.backgroundColor;
  }
  while (camera && !ColorsEqual(camera->backgroundColor, currentSet.backgroundColor)) {
    Color background = platform::Lerp(prev, currentSet.backgroundColor, t / duration);
    camera->backgroundColor = background;
    platform::RenderSettings::of(engine()).fogColor = background;
    if (platform::ColorGrading* g = grading()) g->colorFilter = platform::Lerp(g->colorFilter, currentSet.foregroundColor, t / duration);
    t += platform::Time::deltaTime();
    co_await platform::NextFrame{};
  }
  if (platform::ColorGrading* g = grading()) g->colorFilter = currentSet.foregroundColor;
  if (platform::ParticleSystem* particles = ambienceEffectRenderer.get()) {
    const RunHost* now = gameManager.get();
    bool white = now && now->CurrentTheme().themeID == "c_1";
    particles->setMaterialEmission(white ? Color::white() : currentSet.blockColor);
  }
}

platform::Routine LevelController::ColorModifierOnTrigger() {
  while (pauseColorModifier) co_await platform::NextFrame{};
  co_await platform::WaitSeconds{2.0f};
  while (pauseColorModifier) co_await platform::NextFrame{};

  previousSet = currentSet;
  const RunHost* gm = gameManager.get();
  const size_t paletteCount = gm ? gm->CurrentColorPaletteGroup().colorPalettes.size() : 0;
  if (usedColors.size() >= paletteCount) {
    usedColors.clear();
    usedColors.push_back(currentSet.blockColor);
  }
  // A group without a block colour left to use takes any palette instead of drawing forever.
  bool anyUnused = false;
  if (gm)
    for (const auto& p : gm->CurrentColorPaletteGroup().colorPalettes) anyUnused = anyUnused || !contains(usedColors, p.blockColor);
  if (anyUnused) {
    while (contains(usedColors, nextSet.blockColor)) nextSet = GetColorFromPalette();
  } else if (contains(usedColors, nextSet.blockColor)) {
    nextSet = GetColorFromPalette();
  }
  usedColors.push_back(nextSet.blockColor);

  float t = 0;
  const float duration = comfort::ColourFadeSeconds(0.1f);
  for (;;) {
    if (ColorsEqual(currentSet.blockColor, nextSet.blockColor)) {
      currentSet = nextSet;
      enableColorChangeTrigger = true;
      co_return;
    }
    while (pauseColorModifier) co_await platform::NextFrame{};
    currentSet.blockColor = platform::Lerp(previousSet.blockColor, nextSet.blockColor, t / duration);
    t += platform::Time::deltaTime();
    co_await platform::NextFrame{};
  }
}

}  // namespace velmora
