#include "render_gl/scene_probe.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/automation/ui_dump.h"

namespace velmora::test {

std::vector<DumpedElement> DumpedElements(platform::Engine& engine) {
  const nlohmann::json dump = platform::DumpInterface(engine);
  std::vector<DumpedElement> out;
  for (const auto& e : dump["elements"]) {
    DumpedElement d;
    d.path = e.value("path", "");
    d.kind = e.value("kind", "");
    d.text = e.value("text", "");
    d.fontSize = e.value("resolvedFontSize", 0);
    const auto& r = e["rect"];
    d.x = r["x"], d.y = r["y"], d.width = r["width"], d.height = r["height"];
    const auto& c = e["color"];
    d.color = {c[0], c[1], c[2], c[3]};
    d.alpha = e.value("alpha", 0.0f);
    d.index = static_cast<int>(out.size());
    out.push_back(std::move(d));
  }
  return out;
}

bool UiCovers(const std::vector<DumpedElement>& elements, float px, float py) {
  return std::any_of(elements.begin(), elements.end(),
                     [&](const DumpedElement& e) { return e.alpha > 0.004f && e.contains(px, py); });
}

bool CoveredAbove(const std::vector<DumpedElement>& elements, const DumpedElement& below, float px, float py) {
  for (size_t i = static_cast<size_t>(below.index) + 1; i < elements.size(); ++i)
    if (elements[i].alpha > 0.004f && elements[i].contains(px, py)) return true;
  return false;
}

namespace {

// Whether the segment from a to b (local space) meets the box [-m, m]^3.
bool SegmentMeetsBox(const platform::Vector3& a, const platform::Vector3& b, float m) {
  float t0 = 0, t1 = 1;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = b[axis] - a[axis];
    if (std::fabs(d) < 1e-9f) {
      if (a[axis] < -m || a[axis] > m) return false;
      continue;
    }
    float ta = (-m - a[axis]) / d, tb = (m - a[axis]) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool OnlyBackgroundAt(platform::Engine& engine, int width, int height, float px, float py) {
  platform::RenderWorld& world = platform::RenderWorld::of(engine);
  const platform::Camera* camera = world.mainCamera();
  if (!camera) return false;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const platform::Matrix4 inverse = glm::inverse(camera->projectionMatrix(aspect) * camera->viewMatrix());
  const float nx = (px + 0.5f) / static_cast<float>(width) * 2 - 1;
  const float ny = 1 - (py + 0.5f) / static_cast<float>(height) * 2;
  platform::Vector4 nearPoint = inverse * platform::Vector4(nx, ny, -1, 1);
  platform::Vector4 farPoint = inverse * platform::Vector4(nx, ny, 1, 1);
  const platform::Vector3 a = platform::Vector3(nearPoint) / nearPoint.w;
  const platform::Vector3 b = platform::Vector3(farPoint) / farPoint.w;
  for (const auto& ref : world.renderers()) {
    const platform::MeshRenderer* r = ref.get();
    if (!r || !r->gameObject()->activeInHierarchy()) continue;
    const platform::Matrix4 toLocal = glm::inverse(r->gameObject()->transform().localToWorldMatrix());
    const platform::Vector3 la(toLocal * platform::Vector4(a, 1)), lb(toLocal * platform::Vector4(b, 1));
    // A little larger than the mesh: an edge's soft pixels count as the mesh.
    if (SegmentMeetsBox(la, lb, 0.56f)) return false;
  }
  return true;
}

}  // namespace velmora::test
