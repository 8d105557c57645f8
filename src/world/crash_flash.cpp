#include "world/crash_flash.h"

#include <algorithm>

#include "data/comfort_settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace velmora {

void CrashFlash::build() {
  platform::SceneObject* layer = engine().createObject("CrashFlashCanvas");
  platform::RectTransform::of(*layer);
  layer->addComponent<platform::Canvas>()->setSortingOrder(kSortingOrder);
  platform::SceneObject* wash = engine().createObject("Wash", &layer->transform());
  auto& rect = platform::RectTransform::of(*wash);
  rect.setAnchors({0, 0}, {1, 1});
  rect.setSizeDelta({0, 0});
  auto* image = wash->addComponent<platform::Image>();
  image->setRaycastTarget(false);
  layer->setActive(false);
  layer_ = layer;
  image_ = image;
}

void CrashFlash::Play(platform::Color colour) {
  if (!image_) build();
  platform::Image* image = image_.get();
  if (!image) return;
  const bool soft = Comfort().reducedFlashing;
  peak_ = soft ? kReducedPeak : kPeak;
  seconds_ = soft ? kReducedSeconds : kSeconds;
  left_ = seconds_;
  image->setColor({colour.r, colour.g, colour.b, peak_});
  layer_->setActive(true);
}

void CrashFlash::Update() {
  if (left_ <= 0) return;
  platform::Image* image = image_.get();
  // Interface time: a paused or slowed game still lets the flash end.
  left_ = std::max(0.0f, left_ - platform::Time::unscaledDeltaTime());
  if (image) {
    const float k = left_ / seconds_;
    platform::Color c = image->color();
    c.a = peak_ * k * k;
    image->setColor(c);
  }
  if (left_ <= 0)
    if (platform::SceneObject* layer = layer_.get()) layer->setActive(false);
}

const platform::Image* CrashFlash::wash() const {
  const platform::SceneObject* layer = layer_.get();
  return layer && layer->activeSelf() ? image_.get() : nullptr;
}

}  // namespace velmora
