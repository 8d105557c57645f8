#include "platform/ui/ui_helpers.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_rect.h"

namespace platform {

ScrollList MakeScrollList(Engine& engine, Transform& parent, std::string name, float spacing, float inset) {
  SceneObject* view = engine.createObject(std::move(name), &parent);
  RectTransform& area = RectTransform::of(*view);
  area.setAnchors({0, 0}, {1, 1});
  area.setSizeDelta({-2 * inset, -2 * inset});
  area.setAnchoredPosition({0, 0});
  auto* scroll = view->addComponent<ScrollRect>();
  scroll->setHorizontal(false);
  scroll->setMovementType(MovementType::Clamped);

  SceneObject* port = engine.createObject("Viewport", &view->transform());
  RectTransform& viewport = RectTransform::of(*port);
  viewport.setAnchors({0, 0}, {1, 1});
  viewport.setSizeDelta({0, 0});
  viewport.setAnchoredPosition({0, 0});
  // Clear, but it takes the presses between rows, so a drag anywhere in the view scrolls.
  port->addComponent<Image>()->setColor({0, 0, 0, 0});
  port->addComponent<RectMask2D>();

  SceneObject* rows = engine.createObject("Content", &port->transform());
  RectTransform& content = RectTransform::of(*rows);
  content.setAnchors({0, 1}, {1, 1});
  content.setPivot({0.5f, 1});
  content.setSizeDelta({0, 0});
  content.setAnchoredPosition({0, 0});
  auto* stack = rows->addComponent<VerticalLayoutGroup>();
  stack->setSpacing(spacing);
  stack->setChildControlSize(true, false);
  stack->setChildForceExpand(true, false);
  rows->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);

  scroll->setViewport(&viewport);
  scroll->setContent(&content);
  return {scroll, &viewport, &content};
}

void SnapChildIntoView(ScrollRect& scrollRect, RectTransform& child, float padding) {
  RectTransform* content = scrollRect.content();
  if (!content) {
    Log::warning("SnapChildIntoView: the scroll view \"" + scrollRect.gameObject()->name() + "\" has no content");
    return;
  }
  float viewportHeight = scrollRect.viewRect().rect().height;
  Vector2 contentPos = content->anchoredPosition();
  float childTop = child.anchoredPosition().y;
  float childHeight = child.rect().height;

  float top = -contentPos.y - padding;
  float delta = 0;
  if (childTop > top) {
    delta = top - childTop;
  } else {
    float childBottom = childTop - childHeight;
    float limit = -contentPos.y - viewportHeight + padding;
    if (childBottom < limit) delta = limit - childBottom;
  }
  content->setAnchoredPosition({contentPos.x, contentPos.y + delta});
}

Transform* FindByPath(Transform& from, std::string_view path) {
  Transform* at = &from;
  while (at && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    at = name.empty() ? at : at->find(name);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

}  // namespace platform
