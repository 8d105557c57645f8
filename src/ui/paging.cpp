#include "ui/paging.h"

#include "platform/core/scene_object.h"

namespace velmora {

using platform::SceneObject;

PageStep StepPage(PagerKind kind, int current, int count, bool goBack) {
  const int last = count - 1;
  if (goBack) {
    if (current <= 1) return {0, false, true, false};
    return {current - 1, true, true, false};
  }
  if (current >= last) {
    if (kind == PagerKind::Tutorial) return {last, false, false, true};
    return {last, true, false, false};
  }
  const bool arrivesAtLast = current + 1 == last;
  return {current + 1, true, !(arrivesAtLast && kind == PagerKind::Help), false};
}

// The first active page (0 when none is).
int CurrentPage(SceneObject& holder) {
  const auto& pages = holder.transform().children();
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]->gameObject()->activeSelf()) return static_cast<int>(i);
  return 0;
}

void ShowOnlyPage(SceneObject& holder, int page) {
  const auto& pages = holder.transform().children();
  for (size_t i = 0; i < pages.size(); ++i) pages[i]->gameObject()->setActive(static_cast<int>(i) == page);
}

}  // namespace velmora
