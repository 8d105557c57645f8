#include "platform/desktop/render/icon_model.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_world.h"

namespace platform::gl {

namespace {

constexpr std::string_view kSkins = "Sprites/Icons/PlayerSkins/";
constexpr std::string_view kBlocks = "Sprites/Icons/Blocks/";
constexpr std::string_view kThemes = "Sprites/Icons/Themes/";

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool glows(const Color& c) { return c.r > 0 || c.g > 0 || c.b > 0; }

struct Palette {
  Color block;
  Color background;
};

// The first palette of a theme's colour group, from the content data.
bool themePalette(std::string_view themeID, Palette& out) {
  std::string error;
  const auto themes = Resources::loadJson("Data/themes.json", &error);
  const auto palettes = themes ? Resources::loadJson("Data/palettes.json", &error) : std::nullopt;
  if (!themes || !palettes) return false;
  std::string group;
  for (const auto& t : themes->value("themes", nlohmann::json::array()))
    if (t.value("themeID", "") == themeID) group = t.value("colorPaletteGroupID", "");
  if (group.empty()) return false;
  for (const auto& g : palettes->value("colorPaletteGroups", nlohmann::json::array())) {
    if (g.value("groupID", "") != group) continue;
    const auto& list = g.value("colorPalettes", nlohmann::json::array());
    if (list.empty()) return false;
    return Color::parseHex(list[0].value("blockColor", ""), out.block) &&
           Color::parseHex(list[0].value("backgroundColor", ""), out.background);
  }
  return false;
}

// Depth 1 are the root's children (a block's outer parts), 2 and more what they hold.
void flatten(Engine& engine, const TemplateNode& node, const Matrix4& parent, int depth, const std::string& file,
             std::vector<WorldPass::StaticMesh>& out, std::vector<int>& depths) {
  if (!node.active) return;
  Matrix4 local = glm::translate(Matrix4(1.0f), depth == 0 ? Vector3(0) : node.position) *
                  glm::mat4_cast(Euler(node.rotation)) * glm::scale(Matrix4(1.0f), node.scale);
  const Matrix4 world = parent * local;
  for (const TemplateComponent& c : node.components) {
    if (c.type != "MeshRenderer") continue;
    try {
      Fields f(c.settings, file + ": " + node.name + " (MeshRenderer)");
      bool enabled = true;
      f.read("enabled", enabled);
      std::string meshName = "Box";
      f.read("mesh", meshName);
      const auto kind = meshKindFromName(meshName);
      const MaterialSpec spec = readMaterialSettings(f);
      if (!enabled || !kind) continue;
      const auto material = RenderWorld::of(engine).resolve(spec);
      WorldPass::StaticMesh m;
      m.kind = *kind;
      m.model = world;
      m.color = material->color;
      m.emission = material->emissionEnabled ? material->emissionColor : Color::black();
      m.metallic = material->metallic;
      m.smoothness = material->smoothness;
      out.push_back(m);
      depths.push_back(depth);
    } catch (const FieldError& e) {
      Log::warning(std::string("icon: ") + e.what());
    }
  }
  for (const TemplateNode& child : node.children) flatten(engine, child, world, depth + 1, file, out, depths);
}

bool loadInto(Engine& engine, std::string_view templatePath, const Matrix4& placement, IconModel& out,
              std::vector<int>& depths) {
  std::string error;
  const ObjectTemplate* t = Resources::loadTemplate(templatePath, &error);
  if (!t) return false;
  flatten(engine, t->root, placement, 0, std::string(templatePath), out.meshes, depths);
  return true;
}

}  // namespace

bool isContentIcon(std::string_view path) {
  return startsWith(path, kSkins) || startsWith(path, kBlocks) || startsWith(path, kThemes);
}

bool buildIconModel(Engine& engine, std::string_view path, IconModel& out) {
  out = {};
  std::vector<int> depths;
  if (startsWith(path, kSkins)) {
    return loadInto(engine, "Prefabs/PlayerSkins/" + std::string(path.substr(kSkins.size())), Matrix4(1.0f), out,
                    depths) &&
           !out.meshes.empty();
  }
  std::string blockID;
  std::string themeID;
  if (startsWith(path, kBlocks)) {
    blockID = path.substr(kBlocks.size());
  } else if (startsWith(path, kThemes)) {
    const std::string_view rest = path.substr(kThemes.size());
    const size_t split = rest.find("__");
    if (split == std::string_view::npos) return false;
    blockID = rest.substr(0, split);
    themeID = rest.substr(split + 2);
  } else {
    return false;
  }
  out.block = true;
  // Three blocks side by side, as the corridor shows them.
  const std::string templatePath = "Prefabs/Blocks/" + blockID + "/BaseBlock";
  for (float x : {-1.15f, 0.0f, 1.15f})
    if (!loadInto(engine, templatePath, glm::translate(Matrix4(1.0f), Vector3(x, 0, 0)), out, depths)) return false;
  if (out.meshes.empty()) return false;
  if (!themeID.empty()) {
    Palette p;
    if (!themePalette(themeID, p)) return false;
    out.background = p.background;
    for (size_t i = 0; i < out.meshes.size(); ++i) {
      WorldPass::StaticMesh& m = out.meshes[i];
      const bool glowing = glows(m.emission);
      m.color = depths[i] <= 1 || glowing ? p.block : p.background;
      if (glowing) m.emission = p.block * kBlockGlowEmission;
    }
  }
  return true;
}

}  // namespace platform::gl
