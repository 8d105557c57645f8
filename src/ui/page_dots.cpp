/*
 * Start and Update both run Refresh, which reads the active page from the holder and restyles the
 * dots to match; a null or hidden holder gives page -1, which no dot's index equals.
 */
#include "ui/page_dots.h"

#include "platform/ui/graphic.h"
#include "ui/paging.h"

namespace velmora {

int PageDots::Refresh() {
  platform::SceneObject* pages = holder.get();
  const bool shown = pages && pages->activeSelf();
  const int page = shown ? CurrentPage(*pages) : -1;
  for (size_t i = 0; i < dots.size(); ++i) {
    platform::Image* dot = dots[i].get();
    if (!dot) continue;
    if (dot->gameObject()->activeSelf() != shown) dot->gameObject()->setActive(shown);
    const bool on = static_cast<int>(i) == page;
    dot->setColor(on ? lit : unlit);
    dot->rectTransform().setSizeDelta({on ? litWidth : size, size});
  }
  return page;
}

}  // namespace velmora
