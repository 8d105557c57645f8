#include "platform/ui/ui_components.h"

#include "platform/core/templates.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fit_in_parent.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace platform {

void registerUIComponents() {
  ComponentTypes::add<RectTransform>("RectTransform");
  ComponentTypes::add<Canvas>("Canvas");
  ComponentTypes::add<CanvasGroup>("CanvasGroup");
  ComponentTypes::add<RectMask2D>("RectMask2D");
  ComponentTypes::add<Image>("Image");
  ComponentTypes::add<Text>("Text");
  ComponentTypes::add<Button>("Button");
  ComponentTypes::add<Slider>("Slider");
  ComponentTypes::add<Scrollbar>("Scrollbar");
  ComponentTypes::add<ScrollRect>("ScrollRect");
  ComponentTypes::add<LayoutElement>("LayoutElement");
  ComponentTypes::add<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentTypes::add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentTypes::add<GridLayoutGroup>("GridLayoutGroup");
  ComponentTypes::add<ContentSizeFitter>("ContentSizeFitter");
  ComponentTypes::add<FitInParent>("FitInParent");
}

}  // namespace platform
