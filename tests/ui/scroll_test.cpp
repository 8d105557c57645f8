// Scroll views: dragging, inertia, the mouse wheel, the scroll bar link, and showing one row.
#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

using namespace platform;
using namespace uitest;

namespace {

const Vector2 kCentre{540, 960};

// A 600 × 800 view in the middle of the screen over a 2000-unit tall list with a button in
// the middle of its first screenful, and a top-down scroll bar.
struct List {
  ScrollRect* view = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
  Button* row = nullptr;
  int clicks = 0;
  UIScreen screen;

  explicit List(MovementType movement = MovementType::Elastic)
      : screen([this, movement](Engine& e, Transform& canvas) {
          RectTransform& v = MakeRect(e, "view", &canvas, {.size = {600, 800}});
          v.gameObject()->addComponent<Image>();
          v.gameObject()->addComponent<RectMask2D>();
          content = &MakeRect(e, "content", &v.transform(),
                              {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 2000}});
          row = &MakeButton(e, "row", &content->transform(), {0, 0});
          RectTransform::of(*row->gameObject()).setAnchors({0.5f, 1}, {0.5f, 1});
          RectTransform::of(*row->gameObject()).setAnchoredPosition({0, -400});
          row->onClick.addListener([this] { ++clicks; });
          RectTransform& track = MakeRect(e, "bar", &canvas, {.position = {320, 0}, .size = {20, 800}});
          RectTransform& handle = MakeRect(e, "handle", &track.transform(), {.size = {0, 0}});
          bar = track.gameObject()->addComponent<Scrollbar>();
          bar->setDirection(SliderDirection::TopToBottom);
          bar->setHandleRect(&handle);
          view = v.gameObject()->addComponent<ScrollRect>();
          view->setContent(content);
          view->setMovementType(movement);
          view->setVerticalScrollbar(bar);
        }) {}
};

TEST(ScrollDrag, ADragScrollsTheListAndDoesNotClickTheRowUnderIt) {
  List l;
  l.screen.press(kCentre);
  for (int i = 1; i <= 3; ++i) l.screen.moveTo(kCentre + Vector2(0, 100.0f * i));
  EXPECT_NEAR(l.content->anchoredPosition().y, 300, 0.01f) << "the content stays under the finger";
  EXPECT_TRUE(l.view->isDragging());
  l.screen.release();
  EXPECT_EQ(l.clicks, 0);
  EXPECT_FALSE(l.row->isPressed());
  float atRelease = l.content->anchoredPosition().y;
  EXPECT_GT(l.view->velocity().y, 0) << "a flick keeps going";
  l.screen.t.advance(5);
  EXPECT_GT(l.content->anchoredPosition().y, atRelease);
  EXPECT_LE(l.content->anchoredPosition().y, 1200.01f) << "and stays within the list";
  EXPECT_EQ(l.view->velocity(), Vector2(0, 0)) << "until it stops";
}

TEST(ScrollDrag, AMoveShorterThanTheThresholdStillClicks) {
  List l;
  l.screen.press(kCentre);
  l.screen.moveTo(kCentre + Vector2(0, 6));
  l.screen.release();
  EXPECT_EQ(l.clicks, 1);
  EXPECT_EQ(l.content->anchoredPosition().y, 0);
}

TEST(ScrollDrag, RowsScrolledOutOfTheViewCannotBePressed) {
  List l;
  l.content->setAnchoredPosition({0, 500});  // the row now sits 100 units above the view
  l.screen.click(kCentre + Vector2(0, 500));
  EXPECT_EQ(l.clicks, 0) << "the view's mask hides it from the pointer";
  l.content->setAnchoredPosition({0, 300});
  l.screen.click(kCentre + Vector2(0, 300));
  EXPECT_EQ(l.clicks, 1);
}

TEST(ScrollDrag, PulledPastItsEndTheListSpringsBackOrStops) {
  struct Case {
    MovementType movement;
    float duringDrag;  // content y while pulled 300 px down at the top
  };
  const Case cases[] = {{MovementType::Elastic, -1}, {MovementType::Clamped, 0}};
  for (const Case& c : cases) {
    List l(c.movement);
    l.screen.press(kCentre);
    l.screen.moveTo(kCentre - Vector2(0, 300));
    float y = l.content->anchoredPosition().y;
    if (c.duringDrag < 0) {
      EXPECT_LT(y, 0) << "elastic: it gives a little";
      EXPECT_GT(y, -300) << "but less than the pull";
    } else {
      EXPECT_EQ(y, c.duringDrag) << "clamped: not at all";
    }
    l.screen.release();
    l.screen.t.advance(2);
    EXPECT_NEAR(l.content->anchoredPosition().y, 0, 0.5f) << "back at the top";
  }
}

TEST(ScrollBar, TheBarMovesTheListAndFollowsIt) {
  List l;
  EXPECT_NEAR(l.bar->size(), 800.0f / 2000.0f, 1e-4f);
  struct Case {
    float value;
    float contentY;
  };
  const Case cases[] = {{1, 1200}, {0, 0}, {0.5f, 600}, {0.5f, 600}};
  for (const Case& c : cases) {
    l.bar->setValue(c.value);
    EXPECT_NEAR(l.content->anchoredPosition().y, c.contentY, 0.02f) << "bar at " << c.value;
  }
  EXPECT_NEAR(l.view->verticalNormalizedPosition(), 0.5f, 1e-4f);
  // The same value again still moves a list that was moved behind the bar's back.
  l.content->setAnchoredPosition({0, 100});
  l.bar->setValue(0.5f);
  EXPECT_NEAR(l.content->anchoredPosition().y, 600, 0.02f);

  l.content->setAnchoredPosition({0, 300});
  l.screen.t.step();
  EXPECT_NEAR(l.bar->value(), 0.25f, 1e-4f) << "top-down bar: 0 at the start of the list";
  EXPECT_NEAR(l.view->verticalNormalizedPosition(), 0.75f, 1e-4f) << "normalized: 1 at the top";
  RectTransform* handle = l.bar->handleRect();
  EXPECT_NEAR(handle->anchorMax().y, 1 - 0.25f * 0.6f, 1e-4f);
  EXPECT_NEAR(handle->anchorMin().y, 1 - 0.25f * 0.6f - 0.4f, 1e-4f);
}

TEST(ScrollBar, TheBarShowsOnlyWhileTheListHasSomethingToScroll) {
  List l;
  SceneObject* bar = l.bar->gameObject();
  EXPECT_TRUE(bar->activeSelf()) << "2000 units in an 800-unit view";
  struct Case {
    float height;
    bool shown;
  };
  // Shorter, equal, a hair longer (rounding), longer again, and back.
  const Case cases[] = {{300, false}, {800, false}, {800.2f, false}, {801, true}, {2000, true}, {500, false}};
  for (const Case& c : cases) {
    l.content->setSizeDelta({0, c.height});
    l.screen.t.step();
    EXPECT_EQ(bar->activeSelf(), c.shown) << "content " << c.height;
    EXPECT_EQ(l.view->scrolls(1), c.shown) << "content " << c.height;
  }
  // A new content takes effect at once, without waiting for a frame.
  RectTransform& tall = MakeRect(l.screen.t.engine(), "tall", &l.view->transform(),
                                 {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 1600}});
  l.view->setContent(&tall);
  EXPECT_TRUE(bar->activeSelf());
  // A permanent bar is never switched.
  l.view->setContent(l.content);
  EXPECT_FALSE(bar->activeSelf());
  l.view->setVerticalScrollbarVisibility(ScrollbarVisibility::Permanent);
  l.bar->gameObject()->setActive(true);
  l.content->setSizeDelta({0, 200});
  l.screen.t.step();
  EXPECT_TRUE(bar->activeSelf()) << "a permanent bar stays";
}

TEST(SnapChildIntoView, TheListMovesJustEnoughToShowTheRow) {
  struct Case {
    const char* name;
    float contentY, childTop, childHeight;
    float expected;
  };
  // Viewport 500 tall, padding 10.
  const Case cases[] = {
      {"already inside", 0, -100, 100, 0},
      {"above the view", 300, -100, 100, 90},
      {"below the view", 0, -600, 100, 210},
      {"exactly at the top padding", 90, -100, 100, 90},
      {"exactly at the bottom padding", 210, -600, 100, 210},
      {"taller than the view: its bottom is shown", 0, -50, 800, 360},
  };
  for (const Case& c : cases) {
    ScrollRect* view = nullptr;
    RectTransform* content = nullptr;
    RectTransform* row = nullptr;
    UIScreen s([&](Engine& e, Transform& canvas) {
      RectTransform& v = MakeRect(e, "view", &canvas, {.size = {600, 500}});
      content = &MakeRect(e, "content", &v.transform(),
                          {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 3000}});
      row = &MakeRect(e, "row", &content->transform(),
                      {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, c.childTop},
                       .size = {500, c.childHeight}});
      view = v.gameObject()->addComponent<ScrollRect>();
      view->setContent(content);
      view->setMovementType(MovementType::Unrestricted);
    });
    content->setAnchoredPosition({7, c.contentY});
    SnapChildIntoView(*view, *row, 10);
    EXPECT_NEAR(content->anchoredPosition().y, c.expected, 1e-3f) << c.name;
    EXPECT_EQ(content->anchoredPosition().x, 7) << c.name;
  }

  UIScreen s([](Engine& e, Transform& canvas) { MakeRect(e, "empty", &canvas).gameObject()->addComponent<ScrollRect>(); });
  RectTransform& row = MakeRect(s.t.engine(), "row", nullptr);
  SnapChildIntoView(*s.t->find("empty")->getComponent<ScrollRect>(), row, 10);  // no content: no change, no crash
}

// The wheel: 120 layout units a notch on this 1:1 screen; turned towards the player (y < 0)
// it goes down the list. The list holds 1200 units more than the view shows.
TEST(ScrollWheel, TheWheelScrollsTheListAndStopsAtBothEnds) {
  for (MovementType movement : {MovementType::Elastic, MovementType::Clamped}) {
    SCOPED_TRACE(movement == MovementType::Elastic ? "elastic" : "clamped");
    List l(movement);
    l.screen.input().mouseMove(kCentre);
    l.screen.input().mouseWheel({0, -1});
    l.screen.t.step();
    EXPECT_NEAR(l.content->anchoredPosition().y, 120, 0.01f);
    EXPECT_NEAR(l.bar->value(), 0.1f, 1e-3f) << "the bar follows";

    l.screen.input().mouseWheel({0, -30});
    l.screen.t.step();
    EXPECT_NEAR(l.content->anchoredPosition().y, 1200, 0.01f) << "stops at the last row";
    l.screen.t.advance(1);
    EXPECT_NEAR(l.content->anchoredPosition().y, 1200, 0.01f) << "and stays there";

    l.screen.input().mouseWheel({0, 0.5f});
    l.screen.t.step();
    EXPECT_NEAR(l.content->anchoredPosition().y, 1140, 0.01f) << "half a notch from a touchpad";
    l.screen.input().mouseWheel({0, 40});
    l.screen.t.step();
    EXPECT_NEAR(l.content->anchoredPosition().y, 0, 0.01f) << "stops at the first row";
    EXPECT_EQ(l.clicks, 0) << "scrolling presses nothing";
  }
}

TEST(ScrollWheel, OnlyTheInnermostViewUnderTheMouseMoves) {
  // A vertical list on the left holding a horizontal strip, and a second list on the right.
  ScrollRect *left = nullptr, *strip = nullptr, *right = nullptr;
  auto list = [](Engine& e, Transform& parent, const char* name, RectPlacement at, bool horizontal, ScrollRect*& out) {
    RectTransform& v = MakeRect(e, name, &parent, at);
    v.gameObject()->addComponent<Image>();
    v.gameObject()->addComponent<RectMask2D>();
    RectTransform& c = MakeRect(e, std::string(name) + "Content", &v.transform(),
                                {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {1000, 1000}});
    out = v.gameObject()->addComponent<ScrollRect>();
    out->setHorizontal(horizontal);
    out->setVertical(!horizontal);
    out->setMovementType(MovementType::Clamped);
    out->setContent(&c);
    return &c;
  };
  UIScreen s([&](Engine& e, Transform& canvas) {
    RectTransform* leftContent = list(e, canvas, "left", {.position = {-250, 0}, .size = {400, 400}}, false, left);
    list(e, canvas, "right", {.position = {250, 0}, .size = {400, 400}}, false, right);
    list(e, leftContent->transform(), "strip",
         {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = {0, -50}, .size = {400, 100}}, true, strip);
  });
  auto positions = [&] {
    return std::vector<Vector2>{left->content()->anchoredPosition(), strip->content()->anchoredPosition(),
                                right->content()->anchoredPosition()};
  };
  struct Case {
    const char* name;
    Vector2 mouse;
    Vector2 notches;
    std::vector<Vector2> moved;  // left, strip, right
  };
  // Screen centre (540, 960); the left list spans x 90..490, the strip y 1010..1110 of it.
  const Case cases[] = {
      {"over the left list", {150, 800}, {0, -1}, {{0, 120}, {0, 0}, {0, 0}}},
      {"over the right list", {700, 800}, {0, -1}, {{0, 0}, {0, 0}, {0, 120}}},
      {"over the strip: the vertical wheel turns it sideways", {200, 1060}, {0, -1}, {{0, 0}, {-120, 0}, {0, 0}}},
      {"over the strip, a sideways swipe", {200, 1060}, {1, 0}, {{0, 0}, {-120, 0}, {0, 0}}},
      {"over nothing", {540, 200}, {0, -1}, {{0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    for (ScrollRect* v : {left, strip, right}) v->content()->setAnchoredPosition({0, 0});
    s.input().mouseMove(c.mouse);
    s.input().mouseWheel(c.notches);
    s.t.step();
    EXPECT_EQ(positions(), c.moved) << c.name;
  }
}

TEST(ScrollWheel, TheWheelWaitsWhileTheListIsDragged) {
  List l;
  l.screen.press(kCentre);
  l.screen.moveTo(kCentre + Vector2(0, 100));
  ASSERT_TRUE(l.view->isDragging());
  l.screen.input().mouseWheel({0, -3});
  l.screen.t.step();
  EXPECT_NEAR(l.content->anchoredPosition().y, 100, 0.01f) << "the finger holds the content";
  l.screen.release();
}

}  // namespace

TEST(ScrollList, RowsStackAcrossTheWidthAndScrollOnceTheyOutgrowTheShrunkPanel) {
  ScrollList list;
  RectTransform* panel = nullptr;
  std::vector<RectTransform*> rows;
  UIScreen s([&](Engine& e, Transform& canvas) {
    panel = &MakeRect(e, "panel", &canvas, {.size = {600, 1000}});
    panel->gameObject()->addComponent<FitInParent>();
    list = MakeScrollList(e, panel->transform(), "List", 20, 10);
    for (int i = 0; i < 4; ++i) {
      RectTransform& row = MakeRect(e, "row" + std::to_string(i), &list.content->transform(), {.size = {50, 200}});
      row.gameObject()->addComponent<Image>();
      rows.push_back(&row);
    }
  });
  EXPECT_EQ(list.viewport->size(), Vector2(580, 980));
  EXPECT_EQ(list.content->size(), Vector2(580, 4 * 200 + 3 * 20)) << "as tall as its rows";
  EXPECT_EQ(rows[2]->size(), Vector2(580, 200)) << "rows take the list's width, keep their height";
  EXPECT_NEAR(rows[1]->anchoredPosition().y, -(220 + 100), 0.01f);
  ASSERT_EQ(list.scroll->content(), list.content);

  s.ui->setInterfaceScale(2);  // the layer: 540 × 960 units, the panel shrinks to it
  s.t.step();
  EXPECT_EQ(panel->size(), Vector2(540, 960));
  EXPECT_EQ(list.viewport->size(), Vector2(520, 940));
  EXPECT_EQ(list.content->size(), Vector2(520, 860)) << "still fits: nothing to scroll";
  for (RectTransform* row : rows) row->setSizeWithCurrentAnchors(1, 300);
  s.t.step();
  list.scroll->setVerticalNormalizedPosition(0);  // to the end
  s.t.step();
  const Rect view = list.viewport->worldRect(), last = rows[3]->worldRect();
  EXPECT_NEAR(last.y, view.y, 0.5f) << "the last row is brought to the view's bottom";
}
