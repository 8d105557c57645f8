#include "ui/layouts/stays_in_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace velmora::layout {

void StaysInView::LateUpdate() {
  auto* rect = getComponent<platform::RectTransform>();
  platform::Transform* parent = transform().parent();
  auto* panel = parent ? parent->gameObject()->getComponent<platform::RectTransform>() : nullptr;
  if (!rect || !panel) return;
  const platform::Vector2 now = rect->anchoredPosition();
  if (!captured_ || now != applied_) placed_ = now, captured_ = true;
  // Panel units per pixel: the panel's own scale (its open animation) and its layer's.
  const float scale = std::abs(parent->lossyScale().y);
  if (!(scale > 0)) return;
  const platform::Rect body = panel->worldRect();
  const float above = std::max(0.0f, body.max().y - platform::UISystem::of(engine()).screenSize().y) / scale;
  // Down to the panel's lower edge, as far in from it as it was placed from the top.
  const float room = std::max(0.0f, body.height / scale - rect->sizeDelta().y + 2 * placed_.y);
  const platform::Vector2 want{placed_.x, placed_.y - std::min(above, room)};
  if (want != now) rect->setAnchoredPosition(want);
  applied_ = want;
}

void KeepCloseInView(platform::SceneObject& panel) {
  platform::Transform& body = panel.transform();
  for (int i = 0; i < body.childCount(); ++i) {
    platform::SceneObject* child = body.child(i)->gameObject();
    if (child->name() != "Close") continue;
    if (!child->getComponent<StaysInView>()) child->addComponent<StaysInView>();
    const int last = body.childCount() - 1;
    const bool covered = body.child(last)->gameObject()->name() == "Cover";
    child->transform().setSiblingIndex(covered ? last - 1 : last);
    return;
  }
}

}  // namespace velmora::layout
