#include "ui/layouts/layout_kit.h"

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fit_in_parent.h"
#include "ui/layouts/readable_floor.h"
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

SceneObject* LayerOf(SceneObject* object) {
  SceneObject* layer = nullptr;
  for (platform::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (t->gameObject()->getComponent<platform::Canvas>()) layer = t->gameObject();
  return layer;
}

SceneObject* Kit::layer(std::string name, int sortingOrder, bool backdrop) {
  SceneObject* root = engine_.createObject(std::move(name));
  platform::RectTransform::of(*root);
  auto* canvas = root->addComponent<platform::Canvas>();
  canvas->setSortingOrder(sortingOrder);
  canvas->setScreenMatchMode(platform::ScreenMatchMode::Expand);
  canvas->setReferenceResolution(kLayerReference);
  // A larger interface must not push the design off the screen; panels narrow this down.
  canvas->setMinimumLayoutSize(kLayerReference);
  root->addComponent<ReadableFloor>();
  // A larger interface than fits scrolls the layer rather than refusing to grow.
  canvas->setScrollsWhenLarger(true);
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

void Kit::neverScrolls(SceneObject* layer) {
  if (auto* canvas = layer ? layer->getComponent<platform::Canvas>() : nullptr) canvas->setScrollsWhenLarger(false);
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

namespace {

// A button is grown by sizing it and its parts up, not by scaling it: the press feedback
// animates a button's scale from 1.
struct MadePart {
  platform::Ref<SceneObject> object;
  Vector2 position, size;
  platform::Ref<platform::Text> text;
  int font = 0, fitMin = 0, fitMax = 0;
};

void CollectParts(SceneObject& object, std::vector<MadePart>& out) {
  auto& rect = platform::RectTransform::of(object);
  MadePart part{platform::Ref<SceneObject>(&object), rect.anchoredPosition(), rect.sizeDelta(), {}, 0, 0, 0};
  if (auto* text = object.getComponent<platform::Text>())
    part.text = text, part.font = text->fontSize(), part.fitMin = text->bestFitMinSize(), part.fitMax = text->bestFitMaxSize();
  out.push_back(std::move(part));
  for (platform::Transform* child : object.transform().children()) CollectParts(*child->gameObject(), out);
}

int Times(int size, float scale) { return static_cast<int>(std::lround(static_cast<float>(size) * scale)); }

}  // namespace

void Kit::landscape(SceneObject* object, const Place& place, float scale) {
  if (!object) return;
  const auto& rect = platform::RectTransform::of(*object);
  const Place made{rect.anchorMin(), rect.anchorMax(), rect.pivot(), rect.anchoredPosition(), rect.sizeDelta()};
  if (scale != 1 && object->getComponent<platform::Selectable>()) {
    std::vector<MadePart> parts;
    CollectParts(*object, parts);
    onOrientation([parts, made, place, scale](bool landscapeMode) {
      for (size_t i = 0; i < parts.size(); ++i) {
        const MadePart& p = parts[i];
        SceneObject* o = p.object.get();
        if (!o) continue;
        auto& r = platform::RectTransform::of(*o);
        if (i == 0) {
          Placed(*o, landscapeMode ? place : made);
          if (landscapeMode) r.setSizeDelta(place.size * scale);
        } else {
          r.setAnchoredPosition(landscapeMode ? p.position * scale : p.position);
          r.setSizeDelta(landscapeMode ? p.size * scale : p.size);
        }
        if (platform::Text* t = p.text.get()) {
          const float k = landscapeMode ? scale : 1;
          t->setFontSize(Times(p.font, k));
          t->setBestFitSizes(Times(p.fitMin, k), Times(p.fitMax, k));
        }
      }
    }, object);
    return;
  }
  const platform::Vector3 madeScale = object->transform().localScale();
  platform::Ref<SceneObject> ref(object);
  onOrientation([ref, made, madeScale, place, scale](bool landscapeMode) {
    SceneObject* o = ref.get();
    if (!o) return;
    Placed(*o, landscapeMode ? place : made);
    o->transform().setLocalScale(landscapeMode ? platform::Vector3{scale, scale, 1} : madeScale);
  }, object);
}

void Kit::landscapeFont(platform::Text* text, int fontSize) {
  if (!text) return;
  const int made = text->fontSize(), madeMin = text->bestFitMinSize(), madeMax = text->bestFitMaxSize();
  const float ratio = static_cast<float>(fontSize) / static_cast<float>(std::max(1, made));
  platform::Ref<platform::Text> ref(text);
  onOrientation([ref, made, madeMin, madeMax, fontSize, ratio](bool landscapeMode) {
    platform::Text* t = ref.get();
    if (!t) return;
    t->setFontSize(landscapeMode ? fontSize : made);
    if (landscapeMode)
      t->setBestFitSizes(static_cast<int>(static_cast<float>(madeMin) * ratio), static_cast<int>(static_cast<float>(madeMax) * ratio));
    else
      t->setBestFitSizes(madeMin, madeMax);
  }, text->gameObject());
}

void Kit::onOrientation(std::function<void(bool)> arrange, SceneObject* on) {
  ui_.panelArrangements.push_back({platform::Ref<SceneObject>(LayerOf(on)), std::move(arrange)});
}

void Kit::bind(std::string_view handler, platform::Button* button) {
  if (!handler.empty() && button) ui_.handlerButtons.push_back({std::string(handler), button});
}

}  // namespace velmora::layout
