#pragma once
// A headless screen with one canvas, and helpers to place rectangles and press the pointer.

#include <functional>
#include <string>

#include "platform/input/input.h"
#include "platform/core/screen.h"
#include "platform/ui/ui.h"
#include "support/test_engine.h"

namespace uitest {

using namespace platform;

struct RectPlacement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0, 0};
  Vector2 size{100, 100};
};

inline RectTransform& MakeRect(Engine& e, const std::string& name, Transform* parent, const RectPlacement& s = {}) {
  SceneObject* o = e.createObject(name, parent);
  RectTransform& rt = RectTransform::of(*o);
  rt.setAnchors(s.anchorMin, s.anchorMax);
  rt.setPivot(s.pivot);
  rt.setSizeDelta(s.size);
  rt.setAnchoredPosition(s.position);
  return rt;
}

// A button with an image, centred at `position` (layout units from the parent's centre).
inline Button& MakeButton(Engine& e, const std::string& name, Transform* parent, Vector2 position,
                          Vector2 size = {200, 100}) {
  RectTransform& rt = MakeRect(e, name, parent, {.position = position, .size = size});
  rt.gameObject()->addComponent<Image>();
  return *rt.gameObject()->addComponent<Button>();
}

struct UIScreen {
  using Builder = std::function<void(Engine&, Transform& canvas)>;

  explicit UIScreen(Builder build, Vector2 screen = {1080, 1920}, Vector2 reference = {1080, 1920}, float match = 0)
      : t([this, build, screen, reference, match](Engine& e) {
          platform::Screen::reset();
          ui = &UISystem::of(e);
          ui->setScreenSize(screen);
          SceneObject* root = e.createObject("Canvas");
          canvas = root->addComponent<Canvas>();
          canvas->setReferenceResolution(reference);
          canvas->setMatchWidthOrHeight(match);
          if (build) build(e, root->transform());
        }) {
    t.step();
  }
  ~UIScreen() { platform::Screen::reset(); }

  InputState& input() { return InputState::of(t.engine()); }
  // Press and release the mouse at a screen point, one frame each.
  void click(Vector2 at) {
    input().mouseMove(at);
    input().mouseButton(0, true);
    t.step();
    input().mouseButton(0, false);
    t.step();
  }
  void press(Vector2 at) {
    input().mouseMove(at);
    input().mouseButton(0, true);
    t.step();
  }
  void moveTo(Vector2 at) {
    input().mouseMove(at);
    t.step();
  }
  void release() {
    input().mouseButton(0, false);
    t.step();
  }

  UISystem* ui = nullptr;
  Canvas* canvas = nullptr;
  velmora::test::TestEngine t;
};

}  // namespace uitest
