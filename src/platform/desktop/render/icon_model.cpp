#include "platform/desktop/render/icon_model.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/templates.h"
#include "platform/render/icon_scenes.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_world.h"

namespace platform::gl {

namespace {

bool glows(const Color& c) { return c.r > 0 || c.g > 0 || c.b > 0; }

// Depth 1 are the root's children (a block's outer parts), 2 and more what they hold.
struct Flattening {
  const std::string& file;
  bool liftInner;
  std::vector<WorldPass::StaticMesh>& out;
  std::vector<int>& depths;
};

void flatten(Engine& engine, const TemplateNode& node, const Matrix4& parent, int depth, Flattening& f) {
  if (!node.active) return;
  Vector3 position = depth == 0 ? Vector3(0) : node.position;
  // The parent's front face is at -0.5 of its own (unit) mesh.
  if (f.liftInner && depth >= 2) position.z = -0.5f - 0.25f * node.scale.z;
  Matrix4 local = glm::translate(Matrix4(1.0f), position) *
                  glm::mat4_cast(Euler(node.rotation)) * glm::scale(Matrix4(1.0f), node.scale);
  const Matrix4 world = parent * local;
  for (const TemplateComponent& c : node.components) {
    if (c.type != "MeshRenderer") continue;
    try {
      Fields fields(c.settings, f.file + ": " + node.name + " (MeshRenderer)");
      bool enabled = true;
      fields.read("enabled", enabled);
      std::string meshName = "Box";
      fields.read("mesh", meshName);
      const auto kind = meshKindFromName(meshName);
      const MaterialSpec spec = readMaterialSettings(fields);
      if (!enabled || !kind) continue;
      const auto material = RenderWorld::of(engine).resolve(spec);
      WorldPass::StaticMesh m;
      m.kind = *kind;
      m.model = world;
      m.color = material->color;
      m.emission = material->emissionEnabled ? material->emissionColor : Color::black();
      m.metallic = material->metallic;
      m.smoothness = material->smoothness;
      f.out.push_back(m);
      f.depths.push_back(depth);
    } catch (const FieldError& e) {
      Log::warning(std::string("icon: ") + e.what());
    }
  }
  for (const TemplateNode& child : node.children) flatten(engine, child, world, depth + 1, f);
}

bool loadInto(Engine& engine, std::string_view templatePath, const Matrix4& placement, bool liftInner, IconModel& out,
              std::vector<int>& depths) {
  std::string error;
  const ObjectTemplate* t = Resources::loadTemplate(templatePath, &error);
  if (!t) return false;
  const std::string file(templatePath);
  Flattening f{file, liftInner, out.meshes, depths};
  flatten(engine, t->root, placement, 0, f);
  return true;
}

}  // namespace

bool buildIconModel(Engine& engine, std::string_view path, IconModel& out) {
  out = {};
  IconScene scene;
  if (!IconScenes::describe(path, scene)) return false;
  std::vector<int> depths;
  for (const IconScene::Part& part : scene.parts)
    if (!loadInto(engine, part.templatePath, glm::translate(Matrix4(1.0f), part.position), scene.liftInner, out, depths))
      return false;
  if (out.meshes.empty()) return false;
  out.block = scene.frameGap;
  out.frameCentreY = scene.frameCentreY;
  out.frameHalf = scene.frameHalf;
  out.background = scene.background;
  if (scene.recolour) {
    const IconScene::Recolour& p = *scene.recolour;
    for (size_t i = 0; i < out.meshes.size(); ++i) {
      WorldPass::StaticMesh& m = out.meshes[i];
      const bool glowing = glows(m.emission);
      m.color = depths[i] <= 1 || glowing ? p.outer : p.inner;
      if (glowing) m.emission = p.outer * p.glow;
    }
  }
  return true;
}

}  // namespace platform::gl
