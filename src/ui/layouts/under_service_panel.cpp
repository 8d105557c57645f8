/*
 * Checks the window's shape and the service panel every frame, acting only when the answer flips.
 * The group is altered rather than the object deactivated, so LateUpdate keeps running and can
 * bring the layer back.
 */
#include "ui/layouts/under_service_panel.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/game_service_panel.h"
#include "platform/ui/ui_system.h"

namespace velmora::layout {

void UnderServicePanel::LateUpdate() {
  const platform::Vector2 screen = platform::UISystem::of(engine()).screenSize();
  const bool aside = screen.x > screen.y && platform::GameServicePanel::isOpen();
  if (aside == aside_) return;
  aside_ = aside;
  auto* group = getComponent<platform::CanvasGroup>();
  if (!group) group = gameObject()->addComponent<platform::CanvasGroup>();
  group->setAlpha(aside ? 0 : 1);
  group->setBlocksRaycasts(!aside);
}

}  // namespace velmora::layout
