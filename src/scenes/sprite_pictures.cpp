#include "scenes/sprite_pictures.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "data/catalogue.h"
#include "data/content_paths.h"
#include "platform/render/icon_scenes.h"
#include "platform/render/material.h"
#include "platform/ui/sprite_looks.h"

namespace velmora {

namespace {

using platform::Color;
using platform::IconScene;
using platform::SpriteLook;
using platform::SpriteShape;

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string_view lastPart(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// A bright, fairly saturated colour that stays the same for a name between runs: the stand-in
// of a content icon not baked yet.
Color colourOfName(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  const float s = 0.6f, v = 0.92f;
  const float c = v * s;
  const float x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1));
  const float m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, 1};
}

void registerSpriteLooks() {
  using platform::SpriteLooks;
  SpriteLooks::setPath("Sprites/UI/RoundedPanel", {SpriteShape::Rect, 48});
  SpriteLooks::setPath("Sprites/UI/RoundedButton", {SpriteShape::Rect, 40});
  SpriteLooks::setPath("Sprites/UI/Ring", {SpriteShape::Ring});
  SpriteLooks::setPath("Sprites/UI/Disc", {SpriteShape::Disc});
  // The settings' switches ("MusicOn", "MusicOff"); their other icons go by name.
  SpriteLooks::setFamily("Sprites/Icons/Settings/", [](std::string_view path) -> std::optional<SpriteLook> {
    if (endsWith(path, "On")) return SpriteLook{SpriteShape::ToggleOn};
    if (endsWith(path, "Off")) return SpriteLook{SpriteShape::ToggleOff};
    return std::nullopt;
  });
  const auto tinted = [](SpriteShape shape) {
    return [shape](std::string_view path) -> std::optional<SpriteLook> {
      return SpriteLook{shape, 0, colourOfName(lastPart(path))};
    };
  };
  SpriteLooks::setFamily(std::string(kBlockIconsFolder), tinted(SpriteShape::Cube));
  SpriteLooks::setFamily(std::string(kThemeIconsFolder), tinted(SpriteShape::Cube));
  SpriteLooks::setFamily(std::string(kSkinIconsFolder), tinted(SpriteShape::Ball));
  SpriteLooks::setName("Coin", {SpriteShape::Coin});
  SpriteLooks::setName("Heart", {SpriteShape::Heart});
  SpriteLooks::setName("Check", {SpriteShape::Check});
  SpriteLooks::setName("Lock", {SpriteShape::Padlock});
  SpriteLooks::setName("Key", {SpriteShape::Key});
  SpriteLooks::setName("Shield", {SpriteShape::Shield});
  SpriteLooks::setName("Score2x", {SpriteShape::Coin, 0, Color::white(), "2x"});
}

// The first palette of a theme's own colour group.
struct ThemeIconColours {
  Color block;
  Color background;
};
std::optional<ThemeIconColours> ThemeIconColoursOf(std::string_view themeID) {
  const Catalogue* catalogue = Catalogue::shared();
  if (!catalogue) return std::nullopt;
  const Theme* theme = nullptr;
  for (const Theme& t : catalogue->themes.themes)
    if (t.themeID == themeID) theme = &t;
  if (!theme) return std::nullopt;
  for (const ColorPaletteGroup& g : catalogue->colorPaletteGroups) {
    if (g.groupID != theme->colorPaletteGroupID) continue;
    if (g.colorPalettes.empty()) return std::nullopt;
    return ThemeIconColours{g.colorPalettes[0].blockColor, g.colorPalettes[0].backgroundColor};
  }
  return std::nullopt;
}

// Three blocks side by side, as the corridor shows them.
void blockRow(std::string_view blockID, IconScene& out) {
  const std::string templatePath = BlockTemplatePath(blockID, "BaseBlock");
  for (float x : {-1.15f, 0.0f, 1.15f}) out.parts.push_back({templatePath, {x, 0, 0}});
  out.frameGap = true;
}

void registerIconScenes() {
  using platform::IconScenes;
  IconScenes::setFamily(std::string(kSkinIconsFolder), [](std::string_view path, IconScene& out) {
    out.parts.push_back({SkinTemplatePath(path.substr(kSkinIconsFolder.size()))});
    return true;
  });
  IconScenes::setFamily(std::string(kBlockIconsFolder), [](std::string_view path, IconScene& out) {
    blockRow(path.substr(kBlockIconsFolder.size()), out);
    return true;
  });
  IconScenes::setFamily(std::string(kThemeIconsFolder), [](std::string_view path, IconScene& out) {
    const std::string_view rest = path.substr(kThemeIconsFolder.size());
    const size_t split = rest.find(kThemeIconSeparator);
    if (split == std::string_view::npos) return false;
    const auto colours = ThemeIconColoursOf(rest.substr(split + kThemeIconSeparator.size()));
    if (!colours) return false;
    blockRow(rest.substr(0, split), out);
    out.recolour = IconScene::Recolour{colours->block, colours->background, platform::kBlockGlowEmission};
    out.background = colours->background;
    return true;
  });
}

}  // namespace

void RegisterSpritePictures() {
  registerSpriteLooks();
  registerIconScenes();
}

}  // namespace velmora
