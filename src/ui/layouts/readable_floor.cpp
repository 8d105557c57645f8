#include "ui/layouts/readable_floor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/scene_object.h"
#include "platform/core/scene_version.h"
#include "platform/core/transform.h"
#include "platform/tween/shortcuts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/slider.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace velmora::layout {

namespace {

struct Smallest {
  float text = std::numeric_limits<float>::infinity();
  float target = std::numeric_limits<float>::infinity();
};

// Pixels, as the interface dump reads them: a drawn text's height, a pressable's short side.
void Visit(platform::SceneObject& object, Smallest& out) {
  if (!object.activeSelf() || object.isDestroying()) return;
  if (auto* text = object.getComponent<platform::Text>();
      text && text->enabled() && !text->text().empty() && text->drawColor().a > 0)
    out.text = std::min(out.text, static_cast<float>(text->resolvedFontSize()) * std::abs(text->transform().lossyScale().y));
  auto* selectable = object.getComponent<platform::Selectable>();
  auto* graphic = object.getComponent<platform::Graphic>();
  // A scroll bar only shows where a list stands: the list itself is dragged.
  if (selectable && selectable->enabled() && selectable->isInteractable() && graphic && graphic->raycastTarget() &&
      !object.getComponent<platform::Scrollbar>() && platform::CanvasGroup::blocksRaycastsAt(object)) {
    const platform::Vector2 size = graphic->rectTransform().worldRect().size();
    out.target = std::min(out.target, std::min(size.x, size.y));
  }
  for (platform::Transform* child : object.transform().children()) Visit(*child->gameObject(), out);
}

}  // namespace

float LeastReadableScale(platform::SceneObject& layer, float scale) {
  if (!(scale > 0)) return 0;
  Smallest pixels;
  for (platform::Transform* child : layer.transform().children()) Visit(*child->gameObject(), pixels);
  float least = 0;
  // In units: the pixels measured at `scale`, divided by it.
  if (std::isfinite(pixels.text) && pixels.text > 0) least = std::max(least, readable::kTextPixels * scale / pixels.text);
  if (std::isfinite(pixels.target) && pixels.target > 0)
    least = std::max(least, readable::kTargetPixels * scale / pixels.target);
  return least;
}

void ReadableFloor::LateUpdate() {
  auto* canvas = getComponent<platform::Canvas>();
  if (!canvas) return;
  platform::UISystem& ui = platform::UISystem::of(engine());
  if (ui.interfaceScale() >= 1) {
    canvas->setLeastScale(0);
    measured_ = {};
    return;
  }
  const Measured now{ui.screenSize(), ui.interfaceScale(), platform::SceneVersion::marked()};
  // An opening or closing panel is scaled by its animation: it is measured once at rest.
  if (now == measured_ || platform::Tweens::isTweening(*gameObject())) return;
  // Measured at the designed scale: a smaller one only gives the layer more room, so nothing
  // that fits there shrinks below what is measured.
  canvas->setLeastScale(std::numeric_limits<float>::max());
  ui.updateLayout();
  canvas->setLeastScale(LeastReadableScale(*gameObject(), canvas->scale()));
  // Laid out at the new scale now, so what that layout switches (a reflow) is no new shape.
  ui.updateLayout();
  measured_ = {now.screen, now.interfaceScale, platform::SceneVersion::marked()};
}

void ReadableFloor::OnDisable() { measured_ = {}; }

}  // namespace velmora::layout
