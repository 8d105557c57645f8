// Pointer input on the UI: which button a press reaches, drags, the selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui_fixture.h"

using namespace platform;
using namespace uitest;

namespace {

// Two buttons of 200 × 100 that overlap in the middle of a 1080 × 1920 screen; `top` is the
// later sibling, so it is drawn over `bottom`.
struct Overlap {
  Button* bottom = nullptr;
  Button* top = nullptr;
  int bottomClicks = 0, topClicks = 0;
  std::unique_ptr<UIScreen> screen;

  explicit Overlap(std::function<void(Engine&, Overlap&)> tweak = {}) {
    screen = std::make_unique<UIScreen>([this, tweak](Engine& e, Transform& canvas) {
      bottom = &MakeButton(e, "bottom", &canvas, {0, 0});
      top = &MakeButton(e, "top", &canvas, {50, 0});
      bottom->onClick.addListener([this] { ++bottomClicks; });
      top->onClick.addListener([this] { ++topClicks; });
      if (tweak) tweak(e, *this);
    });
  }
};

const Vector2 kCentre{540, 960};

TEST(Clicks, OnlyTheTopmostHitIsClicked) {
  struct Case {
    const char* name;
    std::function<void(Engine&, Overlap&)> tweak;
    int bottom, top;
  };
  const Case cases[] = {
      {"both interactable: the later sibling", {}, 0, 1},
      {"the top one not interactable: it still takes the press",
       [](Engine&, Overlap& o) { o.top->setInteractable(false); }, 0, 0},
      {"the top one ignores the pointer", [](Engine&, Overlap& o) { o.top->getComponent<Image>()->setRaycastTarget(false); }, 1, 0},
      {"the top one inactive", [](Engine&, Overlap& o) { o.top->gameObject()->setActive(false); }, 1, 0},
      {"a group above the top one lets raycasts through",
       [](Engine&, Overlap& o) { o.top->gameObject()->addComponent<CanvasGroup>()->setBlocksRaycasts(false); }, 1, 0},
      {"a group above the top one is not interactable",
       [](Engine&, Overlap& o) { o.top->gameObject()->addComponent<CanvasGroup>()->setInteractable(false); }, 0, 0},
      {"the bottom one on a canvas sorted above",
       [](Engine& e, Overlap& o) {
         SceneObject* layer = e.createObject("Popup");
         layer->addComponent<Canvas>()->setSortingOrder(5);
         o.bottom->transform().setParent(&layer->transform(), false);
       },
       1, 0},
  };
  for (const Case& c : cases) {
    Overlap o(c.tweak);
    o.screen->click(kCentre + Vector2(0, 0));
    EXPECT_EQ(o.bottomClicks, c.bottom) << c.name;
    EXPECT_EQ(o.topClicks, c.top) << c.name;
  }
}

TEST(Clicks, APressAndReleaseMustBothBeOnTheButton) {
  struct Case {
    const char* name;
    Vector2 press, release;
    int clicks;
  };
  const Case cases[] = {
      {"inside, inside", kCentre, kCentre + Vector2(40, 20), 1},
      {"inside, released outside", kCentre, kCentre + Vector2(400, 0), 0},
      {"outside, released inside", kCentre + Vector2(400, 0), kCentre, 0},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    UIScreen s([&](Engine& e, Transform& canvas) { MakeButton(e, "b", &canvas, {0, 0}).onClick.addListener([&] { ++clicks; }); });
    s.press(c.press);
    s.moveTo(c.release);
    s.release();
    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

TEST(Clicks, ATouchClicksLikeTheMouse) {
  int clicks = 0;
  UIScreen s([&](Engine& e, Transform& canvas) { MakeButton(e, "b", &canvas, {0, 0}).onClick.addListener([&] { ++clicks; }); });
  s.input().touchDown(3, kCentre);
  s.t.step();
  EXPECT_EQ(clicks, 0) << "not before it lifts";
  EXPECT_TRUE(s.ui->pointerCapturedByUI());
  s.input().touchUp(3);
  s.t.step();
  EXPECT_EQ(clicks, 1);
  s.input().touchDown(4, kCentre);
  s.t.step();
  s.input().touchCancel(4);
  s.t.step();
  EXPECT_EQ(clicks, 1) << "a cancelled touch does not click";
}

TEST(Clicks, AHandlerMayDestroyOrHideTheWidgetsItStandsOn) {
  struct Case {
    const char* name;
    std::function<void(Button&)> handler;
  };
  const Case cases[] = {
      {"destroys its button", [](Button& b) { Destroy(b.gameObject()); }},
      {"hides its canvas", [](Button& b) { b.transform().parent()->gameObject()->setActive(false); }},
      {"destroys its canvas", [](Button& b) { Destroy(b.transform().parent()->gameObject()); }},
      {"clears its own handlers", [](Button& b) { b.onClick.removeAllListeners(); }},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    Button* button = nullptr;
    UIScreen s([&](Engine& e, Transform& canvas) {
      button = &MakeButton(e, "b", &canvas, {0, 0});
      button->onClick.addListener([&] {
        ++clicks;
        c.handler(*button);
      });
    });
    s.click(kCentre);
    s.click(kCentre);
    s.t.step(2);
    EXPECT_GE(clicks, 1) << c.name;
    EXPECT_LE(clicks, 1) << c.name << ": nothing is left to click";
  }
}

TEST(Selection, TheLastPressedButtonIsSelected) {
  Button* a = nullptr;
  Button* b = nullptr;
  Button* off = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) {
    MakeRect(e, "background", &canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}})
        .gameObject()->addComponent<Image>();
    a = &MakeButton(e, "a", &canvas, {0, 300});
    b = &MakeButton(e, "b", &canvas, {0, 0});
    off = &MakeButton(e, "off", &canvas, {0, -300});
    off->setInteractable(false);
  });
  struct Step {
    const char* name;
    Vector2 at;
    std::function<SceneObject*()> selected;
  };
  const Step steps[] = {
      {"a", kCentre + Vector2(0, 300), [&] { return a->gameObject(); }},
      {"b", kCentre, [&] { return b->gameObject(); }},
      {"the background", {20, 20}, [] { return static_cast<SceneObject*>(nullptr); }},
      {"a again", kCentre + Vector2(0, 300), [&] { return a->gameObject(); }},
      {"a button that is not interactable", kCentre + Vector2(0, -300), [] { return static_cast<SceneObject*>(nullptr); }},
  };
  EXPECT_EQ(s.ui->currentSelectedGameObject(), nullptr) << "nothing before the first press";
  for (const Step& step : steps) {
    s.press(step.at);
    EXPECT_EQ(s.ui->currentSelectedGameObject(), step.selected()) << step.name;
    s.release();
    EXPECT_EQ(s.ui->currentSelectedGameObject(), step.selected()) << step.name << ", after the release";
  }
}

TEST(PointerOverUI, TheGameCanTellAPressOnTheInterfaceFromOneOnTheWorld) {
  UIScreen s([&](Engine& e, Transform& canvas) { MakeButton(e, "b", &canvas, {0, 0}); });
  s.press(kCentre);
  EXPECT_TRUE(s.ui->isPointerOverUI());
  EXPECT_TRUE(s.ui->pointerCapturedByUI());
  s.moveTo({10, 10});
  EXPECT_FALSE(s.ui->isPointerOverUI());
  EXPECT_TRUE(s.ui->pointerCapturedByUI()) << "the press began on the interface";
  s.release();
  EXPECT_FALSE(s.ui->pointerCapturedByUI());
  s.press({10, 10});
  EXPECT_FALSE(s.ui->pointerCapturedByUI()) << "a press on the world is the game's";
}

TEST(PressedLook, ThePressedTintShowsWhileThePointerHoldsTheButton) {
  Button* b = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) { b = &MakeButton(e, "b", &canvas, {0, 0}); });
  Image* image = b->getComponent<Image>();
  EXPECT_EQ(image->tint(), b->colors().normal);
  s.press(kCentre);
  EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
  EXPECT_EQ(image->tint(), b->colors().pressed);
  s.moveTo(kCentre + Vector2(500, 0));
  EXPECT_EQ(image->tint(), b->colors().selected) << "off the button while held";
  s.release();
  b->setInteractable(false);
  EXPECT_EQ(image->tint(), b->colors().disabled);
  EXPECT_EQ(image->drawColor().a, b->colors().disabled.a);
}

// The look goes to the graphic the button's object holds now, also when it gained, lost or
// changed its graphic since the last frame.
TEST(PressedLook, TheTintGoesToTheGraphicTheObjectHoldsNow) {
  Button* b = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) {
    b = MakeRect(e, "b", &canvas).gameObject()->addComponent<Button>();
    ColorBlock colors;
    colors.normal = {0.2f, 0.4f, 0.6f, 1};
    colors.colorMultiplier = 1.5f;
    b->setColors(colors);
  });
  const Color normal = b->colors().normal * b->colors().colorMultiplier;
  const Color disabled = b->colors().disabled * b->colors().colorMultiplier;
  EXPECT_EQ(b->targetGraphic(), nullptr);

  Image* first = b->gameObject()->addComponent<Image>();
  s.t.step();
  EXPECT_EQ(b->targetGraphic(), first);
  EXPECT_EQ(first->tint(), normal) << "gained after the button";

  Destroy(first);
  s.t.step();
  EXPECT_EQ(b->targetGraphic(), nullptr);
  Image* second = b->gameObject()->addComponent<Image>();
  b->setInteractable(false);
  EXPECT_EQ(b->targetGraphic(), second);
  EXPECT_EQ(second->tint(), disabled) << "at once, in the frame it was added";
  b->setInteractable(true);
  s.t.step();
  EXPECT_EQ(second->tint(), normal);

  Image* other = MakeRect(s.t.engine(), "other", &b->transform()).gameObject()->addComponent<Image>();
  b->setTargetGraphic(other);
  s.t.step();
  EXPECT_EQ(other->tint(), normal);
  EXPECT_EQ(second->tint(), Color::white()) << "the old target lets go";
  b->setTargetGraphic(nullptr);
  s.t.step();
  EXPECT_EQ(b->targetGraphic(), second);
  EXPECT_EQ(second->tint(), normal);
}

}  // namespace
