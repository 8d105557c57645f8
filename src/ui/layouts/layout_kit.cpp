#include "ui/layouts/layout_kit.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fit_in_parent.h"
#include "ui/ui_manager.h"

namespace velmora::layout {

namespace {

constexpr Vector2 kLayerReference{1080, 1920};
constexpr float kPanelMargin = grid::Steps(5);

platform::RectTransform& Placed(SceneObject& object, const Place& place) {
  auto& rect = platform::RectTransform::of(object);
  rect.setAnchors(place.anchorMin, place.anchorMax);
  rect.setPivot(place.pivot);
  rect.setSizeDelta(place.size);
  rect.setAnchoredPosition(place.position);
  return rect;
}

}  // namespace

SceneObject* Kit::layer(std::string name, int sortingOrder, bool backdrop) {
  SceneObject* root = engine_.createObject(std::move(name));
  platform::RectTransform::of(*root);
  auto* canvas = root->addComponent<platform::Canvas>();
  canvas->setSortingOrder(sortingOrder);
  canvas->setScreenMatchMode(platform::ScreenMatchMode::Expand);
  canvas->setReferenceResolution(kLayerReference);
  // A larger interface must not push the design off the screen; panels narrow this down.
  canvas->setMinimumLayoutSize(kLayerReference);
  if (backdrop) image(root, "Backdrop", Fill(), palette::kClear);
  root->setActive(false);
  return root;
}

void Kit::relocate(SceneObject* object, const Place& place) {
  if (object) Placed(*object, place);
}

SceneObject* Kit::node(SceneObject* parent, std::string name, const Place& place) {
  SceneObject* object = engine_.createObject(std::move(name), parent ? &parent->transform() : nullptr);
  Placed(*object, place);
  return object;
}

platform::Image* Kit::image(SceneObject* parent, std::string name, const Place& place, Color color,
                            std::string sprite) {
  SceneObject* object = node(parent, std::move(name), place);
  auto* img = object->addComponent<platform::Image>();
  img->setColor(color);
  if (!sprite.empty()) img->setSprite(std::move(sprite));
  return img;
}

SceneObject* Kit::panel(SceneObject* parent, std::string name, const Place& place) {
  platform::Image* body = image(parent, std::move(name), place, palette::kPanel, "Sprites/UI/RoundedPanel");
  body->setType(platform::ImageType::Sliced);
  // On a short window or a large interface the dialog shrinks to the layer; its content reflows.
  body->gameObject()->addComponent<platform::FitInParent>()->setMargin(grid::Steps(2));
  // A dialog on its own layer is what that layer must keep on screen (with a small margin).
  if (auto* canvas = parent ? parent->getComponent<platform::Canvas>() : nullptr) {
    const Vector2 need = place.size + 2.0f * glm::abs(place.position) + Vector2{kPanelMargin * 2, kPanelMargin * 2};
    const Vector2 now = canvas->minimumLayoutSize();
    canvas->setMinimumLayoutSize(now == kLayerReference ? need : glm::max(now, need));
  }
  return body->gameObject();
}

void Kit::keepOnScreen(SceneObject* layer, Vector2 units) {
  if (auto* canvas = layer ? layer->getComponent<platform::Canvas>() : nullptr) canvas->setMinimumLayoutSize(units);
}

void Kit::cover(SceneObject* menu) {
  platform::Image* img = image(menu, "Cover", Fill(), palette::kPanel, "Sprites/UI/RoundedPanel");
  img->setType(platform::ImageType::Sliced);
  img->gameObject()->setActive(false);
}

platform::Text* Kit::text(SceneObject* parent, std::string name, const Place& place, std::string value, int fontSize,
                          platform::TextAnchor alignment, Color color) {
  SceneObject* object = node(parent, std::move(name), place);
  auto* label = object->addComponent<platform::Text>();
  label->setText(std::move(value));
  label->setFontSize(fontSize);
  label->setAlignment(alignment);
  label->setColor(color);
  label->setRaycastTarget(false);
  return label;
}

platform::Text* Kit::title(SceneObject* parent, std::string name, const Place& place, std::string value, int fontSize,
                           Color color) {
  platform::Text* label =
      text(parent, std::move(name), place, std::move(value), fontSize, platform::TextAnchor::MiddleCenter, color);
  if (auto face = DisplayFace()) label->setFont(std::move(face));
  return label;
}

platform::Text* Kit::paragraph(SceneObject* parent, std::string name, const Place& place, std::string value,
                               int fontSize) {
  platform::Text* label = text(parent, std::move(name), place, std::move(value), fontSize,
                               platform::TextAnchor::UpperLeft, palette::kText);
  label->setHorizontalOverflow(platform::HorizontalWrapMode::Wrap);
  label->setLineSpacing(1.1f);
  return label;
}

platform::Button* Kit::button(SceneObject* parent, std::string name, const Place& place, std::string label,
                              std::string_view handler, Look look, int fontSize) {
  const Color body = look == Look::Accent ? palette::kAccent : look == Look::Plain ? palette::kRow : palette::kClear;
  platform::Image* img = image(parent, std::move(name), place, body, look == Look::Clear ? "" : "Sprites/UI/RoundedButton");
  if (look != Look::Clear) img->setType(platform::ImageType::Sliced);
  auto* b = img->gameObject()->addComponent<platform::Button>();
  if (!label.empty()) {
    const Color ink = look == Look::Accent ? palette::kDark : palette::kText;
    platform::Text* t =
        text(img->gameObject(), "Label", Fill(grid::kInset, grid::kInset, grid::Steps(1), grid::Steps(1)),
             std::move(label), fontSize, platform::TextAnchor::MiddleCenter, ink);
    t->setBestFit(true);
    t->setBestFitSizes(std::max(18, fontSize / 2), fontSize);
  }
  bind(handler, b);
  return b;
}

void Kit::bind(std::string_view handler, platform::Button* button) {
  if (!handler.empty() && button) ui_.handlerButtons.push_back({std::string(handler), button});
}

}  // namespace velmora::layout
