#include "platform/automation/ui_dump.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/services/atomic_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

std::string PathOf(const Transform& t) {
  std::string path = t.gameObject()->name();
  for (const Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
  return path;
}

const char* KindOf(const Graphic& g) {
  const SceneObject& o = *g.gameObject();
  if (o.getComponent<Button>()) return "Button";
  if (o.getComponent<Slider>()) return "Slider";
  if (o.getComponent<Scrollbar>()) return "Scrollbar";
  if (dynamic_cast<const Text*>(&g)) return "Text";
  return "Image";
}

// Whether a press at the centre would reach this object's widget (the topmost hit is it or a
// child of it) and the widget would take it.
bool Clickable(UISystem& ui, Graphic& g) {
  auto* selectable = g.gameObject()->getComponent<Selectable>();
  if (!selectable || !selectable->isInteractable()) return false;
  Graphic* hit = ui.raycast(g.rectTransform().worldRect().center());
  return hit && hit->transform().isChildOf(&g.transform());
}

// A widget a press could work: interactable, with its graphic taking the pointer.
bool Pressable(const Graphic& g) {
  auto* selectable = g.gameObject()->getComponent<Selectable>();
  return selectable && selectable->enabled() && selectable->isInteractable() && g.raycastTarget() &&
         CanvasGroup::blocksRaycastsAt(*g.gameObject());
}

// Drawn, or a clear graphic that still takes presses (a tab or a start control drawn by its
// children) on a branch that is not faded out.
bool Listed(const Graphic& g, const Color& drawn) {
  if (drawn.a > 0) return true;
  return Pressable(g) && CanvasGroup::alphaAt(*g.gameObject()) > 0;
}

bool Fits(Text& text) {
  const Vector2 box = text.rectTransform().rect().size();
  const float size = static_cast<float>(text.resolvedFontSize());
  const bool wraps = text.horizontalOverflow() == HorizontalWrapMode::Wrap;
  const Vector2 need = text.measure(text.text(), size, wraps ? box.x : 0);
  constexpr float kSlack = 0.5f;
  return need.x <= box.x + kSlack && need.y <= box.y + kSlack;
}

// The part of a rectangle left visible by the masks above it; false when nothing is.
bool ClipToMasks(const Graphic& g, Rect& r) {
  for (const Transform* t = g.transform().parent(); t; t = t->parent()) {
    auto* mask = t->gameObject()->getComponent<RectMask2D>();
    RectTransform* area = RectTransform::find(t);
    if (!mask || !mask->enabled() || !area) continue;
    const Rect m = area->worldRect();
    const Vector2 lo = glm::max(r.min(), m.min());
    const Vector2 hi = glm::min(r.max(), m.max());
    if (hi.x <= lo.x || hi.y <= lo.y) return false;
    r = Rect::fromMinMax(lo, hi);
  }
  return true;
}

bool Within(const Rect& r, const Rect& area) {
  constexpr float kSlack = 1;
  return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.width <= area.x + area.width + kSlack &&
         r.y + r.height <= area.y + area.height + kSlack;
}

}  // namespace

UiInspector& UiInspector::of(Engine& engine) {
  if (auto* existing = engine.system<UiInspector>()) return *existing;
  return *engine.addSystem(std::make_unique<UiInspector>());
}

void UiInspector::openSections(std::vector<std::string>& out) const {
  if (sections_) sections_(out);
}

nlohmann::json DumpInterface(Engine& engine) {
  UISystem& ui = UISystem::of(engine);
  ui.updateLayout();
  ui.rebuildDrawList();
  const Vector2 screen = ui.screenSize();

  nlohmann::json dump;
  dump["screen"] = {{"width", screen.x}, {"height", screen.y}, {"orientation", screen.x > screen.y ? "landscape" : "portrait"}};
  std::vector<std::string> sections;
  UiInspector::of(engine).openSections(sections);
  dump["sections"] = sections;

  const Selectable* focused = ui.focus().focused();
  if (const Rect ring = ui.focus().ringRect(); ring.width > 0)
    dump["focusRing"] = {{"x", ring.x}, {"y", screen.y - (ring.y + ring.height)}, {"width", ring.width}, {"height", ring.height}};
  nlohmann::json elements = nlohmann::json::array();
  for (const Ref<Graphic>& ref : ui.drawList()) {
    Graphic* g = ref.get();
    if (!g || !g->gameObject()->activeInHierarchy()) continue;
    const Color c = g->drawColor();
    if (!Listed(*g, c)) continue;
    const Rect whole = g->rectTransform().worldRect();
    Rect r = whole;
    if (!ClipToMasks(*g, r)) continue;
    Canvas* canvas = g->canvas() ? g->canvas()->rootCanvas() : nullptr;
    const bool beyondSides = r.x < -0.5f || r.x + r.width > screen.x + 0.5f;
    // A layer larger than the screen shows the part scrolled to; the rest of the layer is
    // reached by scrolling (what lies beyond the layer is reported whole: nothing reaches it).
    if (canvas && canvas->scrollsWhenLarger() && canvas->scrollRange() != Vector2{0, 0} &&
        Within(r, RectTransform::of(*canvas->gameObject()).worldRect())) {
      const Vector2 lo = glm::max(r.min(), Vector2{0, 0});
      const Vector2 hi = glm::min(r.max(), screen);
      if (hi.x <= lo.x || hi.y <= lo.y) continue;
      r = Rect::fromMinMax(lo, hi);
    }
    nlohmann::json e;
    e["path"] = PathOf(g->transform());
    e["kind"] = KindOf(*g);
    e["canvas"] = canvas ? canvas->gameObject()->name() : "";
    e["sortingOrder"] = canvas ? canvas->sortingOrder() : 0;
    e["rect"] = {{"x", r.x}, {"y", screen.y - (r.y + r.height)}, {"width", r.width}, {"height", r.height}};
    e["clipped"] = r.width < whole.width - 0.01f || r.height < whole.height - 0.01f;
    e["beyondSides"] = beyondSides;
    e["color"] = {c.r, c.g, c.b, c.a};
    e["alpha"] = c.a;
    e["pressable"] = Pressable(*g);
    e["clickable"] = Clickable(ui, *g);
    if (focused && g->gameObject() == focused->gameObject()) e["focused"] = true;
    if (auto* text = dynamic_cast<Text*>(g)) {
      e["text"] = text->text();
      e["fontSize"] = text->fontSize();
      e["resolvedFontSize"] = text->resolvedFontSize();
      // Layout units times the scale the text is drawn at: its height on the window.
      e["fontPx"] = static_cast<float>(text->resolvedFontSize()) * std::abs(text->transform().lossyScale().y);
      e["bestFit"] = text->bestFit();
      e["preferredWidth"] = text->preferredWidth();
      e["preferredHeight"] = text->preferredHeight();
      e["fits"] = Fits(*text);
    }
    elements.push_back(std::move(e));
  }
  dump["elements"] = std::move(elements);
  return dump;
}

bool WriteUiDump(Engine& engine, const std::filesystem::path& file, std::string* error) {
  const std::string text = DumpInterface(engine).dump(1) + "\n";
  return WriteFileAtomically(file, text, error);
}

}  // namespace platform
