// Screen layers, layout rectangles and layout groups: where things end up on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace platform;
using namespace uitest;

namespace {

void ExpectRect(const Rect& got, const Rect& want, const std::string& label, float tolerance = 0.01f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << label << " x";
  EXPECT_NEAR(got.y, want.y, tolerance) << label << " y";
  EXPECT_NEAR(got.width, want.width, tolerance) << label << " width";
  EXPECT_NEAR(got.height, want.height, tolerance) << label << " height";
}

TEST(CanvasScaling, TheReferenceResolutionIsFittedToTheWindow) {
  struct Case {
    Vector2 reference, screen;
    ScreenMatchMode mode;
    float match;
  };
  const Vector2 portrait{1080, 1920}, landscape{1080, 1400};
  const Vector2 tall{540, 960}, wide{960, 540};
  const Case cases[] = {
      {portrait, tall, ScreenMatchMode::MatchWidthOrHeight, 0},
      {portrait, tall, ScreenMatchMode::MatchWidthOrHeight, 1},
      {portrait, wide, ScreenMatchMode::MatchWidthOrHeight, 0},
      {portrait, wide, ScreenMatchMode::MatchWidthOrHeight, 1},
      {portrait, wide, ScreenMatchMode::MatchWidthOrHeight, 0.5f},
      {landscape, tall, ScreenMatchMode::MatchWidthOrHeight, 0},
      {landscape, tall, ScreenMatchMode::MatchWidthOrHeight, 1},
      {landscape, wide, ScreenMatchMode::MatchWidthOrHeight, 0},
      {landscape, wide, ScreenMatchMode::MatchWidthOrHeight, 1},
      {landscape, wide, ScreenMatchMode::MatchWidthOrHeight, 0.5f},
      {landscape, wide, ScreenMatchMode::Expand, 0},
      {landscape, wide, ScreenMatchMode::Shrink, 0},
  };
  for (const Case& c : cases) {
    float wx = c.screen.x / c.reference.x, wy = c.screen.y / c.reference.y;
    float expected = c.mode == ScreenMatchMode::Expand   ? std::min(wx, wy)
                     : c.mode == ScreenMatchMode::Shrink ? std::max(wx, wy)
                                                         : std::pow(wx, 1 - c.match) * std::pow(wy, c.match);
    std::string label = std::to_string(int(c.reference.x)) + "x" + std::to_string(int(c.reference.y)) + " on " +
                        std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) + " match " +
                        std::to_string(c.match) + " mode " + std::to_string(int(c.mode));
    RectTransform* full = nullptr;
    RectTransform* panel = nullptr;
    UIScreen s(
        [&](Engine& e, Transform& canvas) {
          canvas.gameObject()->getComponent<Canvas>()->setScreenMatchMode(c.mode);
          full = &MakeRect(e, "full", &canvas, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
          panel = &MakeRect(e, "panel", &canvas, {.size = {1080, 100}});
        },
        c.screen, c.reference, c.match);
    EXPECT_NEAR(s.canvas->scale(), expected, 1e-4f) << label;
    EXPECT_NEAR(s.canvas->size().x, c.screen.x / expected, 0.01f) << label;
    EXPECT_NEAR(s.canvas->size().y, c.screen.y / expected, 0.01f) << label;
    ExpectRect(full->worldRect(), {0, 0, c.screen.x, c.screen.y}, label + ": a stretched child covers the window");
    EXPECT_NEAR(panel->worldRect().width, 1080 * expected, 0.01f) << label << ": layout units scale to pixels";
  }
}

TEST(CanvasScaling, ANewWindowSizeOrReferenceAppliesAtOnce) {
  RectTransform* corner = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) {
    corner = &MakeRect(e, "corner", &canvas,
                       {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {0, 0}, .size = {100, 100}});
  });
  s.ui->setScreenSize({540, 960});
  ExpectRect(corner->worldRect(), {490, 910, 50, 50}, "half-size window");
  s.canvas->setReferenceResolution({1080, 1400});
  ExpectRect(corner->worldRect(), {490, 910, 50, 50}, "width matched: same scale");
  s.canvas->setMatchWidthOrHeight(1);
  float scale = 960.0f / 1400.0f;
  ExpectRect(corner->worldRect(), {540 - 100 * scale, 960 - 100 * scale, 100 * scale, 100 * scale}, "height matched");

  // Turning the screen swaps its sides; the canvas follows at the start of the next frame.
  platform::Screen::setOrientation(ScreenOrientation::LandscapeLeft);
  s.t.step();
  scale = 540.0f / 1400.0f;
  EXPECT_NEAR(s.canvas->scale(), scale, 1e-5f);
  ExpectRect(corner->worldRect(), {960 - 100 * scale, 540 - 100 * scale, 100 * scale, 100 * scale}, "landscape");
}

TEST(RectLayout, AnchorsPivotPositionAndSizePlaceTheRectangle) {
  struct Case {
    const char* name;
    RectPlacement placement;
    Rect inCanvasUnits;  // on the 1080 × 1920 reference, origin bottom left
  };
  const Case cases[] = {
      {"centred panel moved down", {.position = {0, -90}, .size = {1004.695f, 1658.686f}},
       {540 - 502.3475f, 960 - 90 - 829.343f, 1004.695f, 1658.686f}},
      {"top left corner", {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .position = {20, -30}, .size = {100, 50}},
       {20, 1920 - 30 - 50, 100, 50}},
      {"stretched with an inset", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -40}}, {20, 20, 1040, 1880}},
      {"bottom right corner",
       {.anchorMin = {1, 0}, .anchorMax = {1, 0}, .pivot = {1, 0}, .position = {-10, 10}, .size = {200, 100}},
       {1080 - 210, 10, 200, 100}},
      {"stretched across the top",
       {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -5}, .size = {0, 150}},
       {0, 1920 - 155, 1080, 150}},
  };
  for (const Case& c : cases) {
    RectTransform* rect = nullptr;
    // A 540 × 960 window: half scale, so the screen rectangle is half the canvas one.
    UIScreen s([&](Engine& e, Transform& canvas) { rect = &MakeRect(e, "r", &canvas, c.placement); }, {540, 960});
    const Rect& r = c.inCanvasUnits;
    ExpectRect(rect->worldRect(), {r.x / 2, r.y / 2, r.width / 2, r.height / 2}, c.name);
    EXPECT_NEAR(rect->anchoredPosition().x, c.placement.position.x, 1e-3f) << c.name;
    EXPECT_NEAR(rect->anchoredPosition().y, c.placement.position.y, 1e-3f) << c.name;
  }
}

TEST(RectLayout, ChildrenKeepTheirAnchoredPositionsWhenTheParentChanges) {
  RectTransform* panel = nullptr;
  RectTransform* title = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) {
    panel = &MakeRect(e, "panel", &canvas, {.size = {1000, 1400}});
    title = &MakeRect(e, "title", &panel->transform(),
                      {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .position = {0, -50}, .size = {-100, 120}});
  });
  panel->setSizeDelta({1000, 1319.5f});
  EXPECT_NEAR(title->anchoredPosition().y, -50, 1e-3f);
  ExpectRect(title->worldRect(), {90, 960 + 659.75f - 50 - 120, 900, 120}, "title follows the top edge");
  panel->setPivot({0.5f, 1});
  EXPECT_NEAR(panel->anchoredPosition().y, 0, 1e-3f) << "a pivot change keeps the anchored position";

  // A world move (as a tween to a button does) reads back as an anchored position.
  panel->transform().setPosition({640, 1000, 0});
  EXPECT_NEAR(panel->anchoredPosition().x, 100, 1e-3f);
  EXPECT_NEAR(panel->anchoredPosition().y, 40, 1e-3f);
}

struct Row {
  Vector2 anchored;
  Vector2 size;
};

TEST(LayoutGroups, AVerticalGroupStacksItsChildren) {
  struct Case {
    const char* name;
    TextAnchor alignment;
    bool controlHeight, expandHeight;
    Row rows[3];
  };
  // Group 400 × 600, padding 10 / 10 / 20 / 20, spacing 5; children 200 wide, 100, 50, 100 tall.
  const Case cases[] = {
      {"upper left", TextAnchor::UpperLeft, false, false,
       {{{110, -70}, {200, 100}}, {{110, -150}, {200, 50}}, {{110, -230}, {200, 100}}}},
      {"upper centre", TextAnchor::UpperCenter, false, false,
       {{{200, -70}, {200, 100}}, {{200, -150}, {200, 50}}, {{200, -230}, {200, 100}}}},
      {"middle right", TextAnchor::MiddleRight, false, false,
       {{{290, -220}, {200, 100}}, {{290, -300}, {200, 50}}, {{290, -380}, {200, 100}}}},
      {"heights controlled and expanded", TextAnchor::UpperLeft, true, true,
       {{{110, -20 - 550.0f / 6}, {200, 550.0f / 3}},
        {{110, -20 - 550.0f / 3 - 5 - 550.0f / 6}, {200, 550.0f / 3}},
        {{110, -20 - 2 * 550.0f / 3 - 10 - 550.0f / 6}, {200, 550.0f / 3}}}},
  };
  for (const Case& c : cases) {
    RectTransform* rows[3] = {};
    UIScreen s([&](Engine& e, Transform& canvas) {
      RectTransform& group = MakeRect(e, "list", &canvas, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {400, 600}});
      auto* v = group.gameObject()->addComponent<VerticalLayoutGroup>();
      v->setPadding({10, 10, 20, 20});
      v->setSpacing(5);
      v->setChildAlignment(c.alignment);
      v->setChildControlSize(false, c.controlHeight);
      v->setChildForceExpand(false, c.expandHeight);
      const float heights[] = {100, 50, 100};
      for (int i = 0; i < 3; ++i) rows[i] = &MakeRect(e, "row" + std::to_string(i), &group.transform(), {.size = {200, heights[i]}});
    });
    for (int i = 0; i < 3; ++i) {
      std::string label = std::string(c.name) + " row " + std::to_string(i);
      EXPECT_NEAR(rows[i]->anchoredPosition().x, c.rows[i].anchored.x, 0.01f) << label;
      EXPECT_NEAR(rows[i]->anchoredPosition().y, c.rows[i].anchored.y, 0.01f) << label;
      EXPECT_NEAR(rows[i]->size().x, c.rows[i].size.x, 0.01f) << label;
      EXPECT_NEAR(rows[i]->size().y, c.rows[i].size.y, 0.01f) << label;
    }
  }
}

TEST(LayoutGroups, AChangedChildIsLaidOutAgainOnTheNextFrameAndAFitterFollows) {
  RectTransform* group = nullptr;
  RectTransform* rows[3] = {};
  UIScreen s([&](Engine& e, Transform& canvas) {
    group = &MakeRect(e, "list", &canvas, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {400, 10}});
    auto* v = group->gameObject()->addComponent<VerticalLayoutGroup>();
    v->setPadding({0, 0, 20, 20});
    v->setSpacing(5);
    group->gameObject()->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 3; ++i) rows[i] = &MakeRect(e, "row" + std::to_string(i), &group->transform(), {.size = {200, 100}});
  });
  EXPECT_NEAR(group->size().y, 20 + 100 + 5 + 100 + 5 + 100 + 20, 0.01f);
  rows[1]->gameObject()->setActive(false);
  s.t.step();
  EXPECT_NEAR(rows[2]->anchoredPosition().y, -(20 + 100 + 5) - 50, 0.01f) << "the last row moves up";
  EXPECT_NEAR(group->size().y, 20 + 100 + 5 + 100 + 20, 0.01f) << "and the list shrinks";
  rows[0]->setSizeDelta({200, 40});
  s.t.step();
  EXPECT_NEAR(rows[2]->anchoredPosition().y, -(20 + 40 + 5) - 50, 0.01f) << "a resized row counts too";
}

TEST(LayoutGroups, AGridFillsItsCells) {
  struct Case {
    const char* name;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    int cells[5][2];  // column, row of each child
  };
  using G = GridLayoutGroup;
  const Case cases[] = {
      {"two columns", G::Constraint::FixedColumnCount, 2, G::Corner::UpperLeft, G::Axis::Horizontal,
       {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
      {"as many columns as fit (3)", G::Constraint::Flexible, 1, G::Corner::UpperLeft, G::Axis::Horizontal,
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
      {"two columns from the right", G::Constraint::FixedColumnCount, 2, G::Corner::UpperRight, G::Axis::Horizontal,
       {{1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 2}}},
      {"two rows, column by column", G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Vertical,
       {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
      {"at most two columns where three fit", G::Constraint::MaxColumnCount, 2, G::Corner::UpperLeft,
       G::Axis::Horizontal, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
      {"at most four columns where three fit", G::Constraint::MaxColumnCount, 4, G::Corner::UpperLeft,
       G::Axis::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    RectTransform* cells[5] = {};
    UIScreen s([&](Engine& e, Transform& canvas) {
      RectTransform& group = MakeRect(e, "grid", &canvas, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {330, 500}});
      auto* g = group.gameObject()->addComponent<GridLayoutGroup>();
      g->setPadding({5, 5, 5, 5});
      g->setCellSize({100, 50});
      g->setSpacing({10, 10});
      g->setConstraint(c.constraint);
      g->setConstraintCount(c.count);
      g->setStartCorner(c.corner);
      g->setStartAxis(c.axis);
      for (int i = 0; i < 5; ++i) cells[i] = &MakeRect(e, "card" + std::to_string(i), &group.transform(), {.size = {7, 7}});
    });
    // With the block aligned to the upper left, column k starts at 5 + 110 k, row k at 5 + 60 k.
    for (int i = 0; i < 5; ++i) {
      std::string label = std::string(c.name) + " card " + std::to_string(i);
      EXPECT_NEAR(cells[i]->anchoredPosition().x, 5 + 110 * c.cells[i][0] + 50, 0.01f) << label;
      EXPECT_NEAR(cells[i]->anchoredPosition().y, -(5 + 60 * c.cells[i][1] + 25), 0.01f) << label;
      EXPECT_EQ(cells[i]->size(), Vector2(100, 50)) << label;
    }
  }
}

TEST(LayoutGroups, AnImmediateRebuildPlacesNewChildrenWithoutAFrame) {
  RectTransform* grid = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) {
    grid = &MakeRect(e, "grid", &canvas, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {220, 0}});
    auto* g = grid->gameObject()->addComponent<GridLayoutGroup>();
    g->setCellSize({100, 100});
    g->setSpacing({20, 20});
    g->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->gameObject()->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  });
  std::vector<RectTransform*> cards;
  for (int i = 0; i < 5; ++i) cards.push_back(&MakeRect(s.t.engine(), "card", &grid->transform()));
  LayoutRebuilder::forceRebuildLayoutImmediate(*grid);
  EXPECT_NEAR(grid->size().y, 3 * 100 + 2 * 20, 0.01f) << "three rows";
  EXPECT_NEAR(cards[4]->anchoredPosition().y, -(2 * 120 + 50), 0.01f);
  EXPECT_NEAR(cards[3]->anchoredPosition().x, 120 + 50, 0.01f);
}

}  // namespace

TEST(LayoutGroups, AGridWithAColumnCeilingDropsColumnsAsItNarrowsAndItsFitterFollows) {
  RectTransform* grid = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) {
    grid = &MakeRect(e, "grid", &canvas, {.anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {340, 0}});
    auto* g = grid->gameObject()->addComponent<GridLayoutGroup>();
    g->setCellSize({100, 100});
    g->setSpacing({20, 20});
    g->setConstraint(GridLayoutGroup::Constraint::MaxColumnCount);
    g->setConstraintCount(3);
    grid->gameObject()->addComponent<ContentSizeFitter>()->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < 6; ++i) MakeRect(e, "card", &grid->transform());
  });
  struct Case {
    float width;
    float height;  // rows × 100 + gaps
  };
  for (const Case c : {Case{340, 220}, Case{339, 340}, Case{220, 340}, Case{219, 700}, Case{50, 700}, Case{900, 220}}) {
    grid->setSizeWithCurrentAnchors(0, c.width);
    s.t.step();
    EXPECT_FLOAT_EQ(grid->size().y, c.height) << "width " << c.width;
  }
}

TEST(FitInParent, ARectangleKeepsItsDesignWhereItFitsAndShrinksInsideWhereItDoesNot) {
  struct Case {
    const char* name;
    Vector2 layer;
    Vector2 size, position;  // of the fitted rectangle, centred in the layer
  };
  const Case cases[] = {
      {"room enough: as designed", {1080, 1920}, {800, 1200}, {0, -90}},
      {"too short: shrinks to the layer less the margins, centred", {1080, 1000}, {800, 960}, {0, 0}},
      {"too narrow and short", {600, 1000}, {560, 960}, {0, 0}},
      {"shorter but for the offset: shrunk and moved inside", {1080, 1230}, {800, 1190}, {0, 0}},
      {"room for the size: left where designed, as a popup sliding in", {1080, 1300}, {800, 1200}, {0, -90}},
      {"no room at all", {30, 30}, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    RectTransform* panel = nullptr;
    UIScreen s(
        [&](Engine& e, Transform& canvas) {
          panel = &MakeRect(e, "panel", &canvas, {.position = {0, -90}, .size = {800, 1200}});
          panel->gameObject()->addComponent<FitInParent>()->setMargin(20);
        },
        c.layer, c.layer);
    s.t.step();
    EXPECT_NEAR(panel->size().x, c.size.x, 0.01f) << c.name;
    EXPECT_NEAR(panel->size().y, c.size.y, 0.01f) << c.name;
    EXPECT_NEAR(panel->anchoredPosition().x, c.position.x, 0.01f) << c.name;
    EXPECT_NEAR(panel->anchoredPosition().y, c.position.y, 0.01f) << c.name;
  }
}

TEST(FitInParent, ItFollowsTheWindowBothWaysAndANewSizeIsANewDesign) {
  RectTransform* panel = nullptr;
  RectTransform* list = nullptr;
  FitInParent* fit = nullptr;
  UIScreen s([&](Engine& e, Transform& canvas) {
    panel = &MakeRect(e, "panel", &canvas, {.size = {800, 1200}});
    fit = panel->gameObject()->addComponent<FitInParent>();
    list = &MakeRect(e, "list", &panel->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -40}});
  });
  s.ui->setInterfaceScale(2);  // the layer: 540 × 960 units
  s.t.step();
  EXPECT_EQ(panel->size(), Vector2(540, 960));
  EXPECT_TRUE(fit->shrunk());
  EXPECT_EQ(list->size(), Vector2(500, 920)) << "what the panel holds follows it";
  s.ui->setInterfaceScale(1);
  s.t.step();
  EXPECT_EQ(panel->size(), Vector2(800, 1200)) << "back to the design when there is room again";
  EXPECT_FALSE(fit->shrunk());
  panel->setSizeDelta({1000, 1000});
  s.t.step();
  EXPECT_EQ(fit->designedSize(), Vector2(1000, 1000));
  s.ui->setScreenSize({1080, 900});  // fitted by its width: 1080 × 900 units
  s.t.step();
  EXPECT_EQ(panel->size(), Vector2(1000, 900));
  s.ui->setScreenSize({1080, 1920});
  s.t.step();
  EXPECT_EQ(panel->size(), Vector2(1000, 1000));
}

// A column that counts its passes, to tell a layout redone from one left standing.
class CountingColumn final : public HorizontalOrVerticalLayoutGroup {
 public:
  CountingColumn() : HorizontalOrVerticalLayoutGroup(true) {}
  int passes = 0;

 protected:
  void layoutAxis(int axis) override {
    ++passes;
    HorizontalOrVerticalLayoutGroup::layoutAxis(axis);
  }
};

TEST(FitInParent, APanelSlidingAcrossItsLayerLaysOutWhatItHoldsOnlyWhenThatChangesToo) {
  struct Case {
    const char* name;
    // Done in the third frame of the slide, beside the move.
    std::function<void(UIScreen&, RectTransform& column, Engine&)> alongside;
    bool relaid;  // whether the column is laid out again
    Vector2 panelSize;
  };
  const Case cases[] = {
      {"the slide alone", nullptr, false, {800, 1200}},
      {"a row added to the column", [](UIScreen&, RectTransform& column, Engine& e) {
         MakeRect(e, "row", &column.transform(), {.size = {700, 100}});
       }, true, {800, 1200}},
      {"the layer too small for the panel", [](UIScreen& s, RectTransform&, Engine&) { s.ui->setInterfaceScale(2); },
       true, {540, 960}},
  };
  for (const Case& c : cases) {
    RectTransform* panel = nullptr;
    RectTransform* column = nullptr;
    CountingColumn* counting = nullptr;
    std::vector<RectTransform*> rows;
    UIScreen s([&](Engine& e, Transform& canvas) {
      panel = &MakeRect(e, "panel", &canvas, {.position = {0, -600}, .size = {800, 1200}});
      panel->gameObject()->addComponent<FitInParent>();
      column = &MakeRect(e, "column", &panel->transform(), {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-40, -40}});
      counting = column->gameObject()->addComponent<CountingColumn>();
      counting->setSpacing(10);
      for (int i = 0; i < 3; ++i) rows.push_back(&MakeRect(e, "row", &column->transform(), {.size = {700, 100}}));
    });
    s.t.step();
    const int passesBefore = counting->passes;
    for (int frame = 0; frame < 6; ++frame) {
      // Slides up into the middle, as a popup does.
      panel->setAnchoredPosition({0, -600 + 100.0f * static_cast<float>(frame + 1)});
      if (frame == 2 && c.alongside) c.alongside(s, *column, s.t.engine());
      s.t.step();
    }
    EXPECT_EQ(counting->passes > passesBefore, c.relaid) << c.name;
    EXPECT_EQ(panel->size(), c.panelSize) << c.name;
    // What stands is what laying out the whole panel again gives.
    std::vector<Vector2> placed;
    for (Transform* row : column->transform().children()) placed.push_back(RectTransform::of(*row->gameObject()).anchoredPosition());
    const Vector2 panelAt = panel->anchoredPosition(), columnSize = column->size();
    LayoutRebuilder::forceRebuildLayoutImmediate(*panel);
    EXPECT_EQ(panel->anchoredPosition(), panelAt) << c.name;
    EXPECT_EQ(column->size(), columnSize) << c.name;
    size_t i = 0;
    for (Transform* row : column->transform().children())
      EXPECT_EQ(RectTransform::of(*row->gameObject()).anchoredPosition(), placed[i++]) << c.name << ": row " << i;
    EXPECT_EQ(placed.size(), c.relaid && c.panelSize == Vector2(800, 1200) ? 4u : 3u) << c.name;
  }
}

TEST(Reflow, ALayoutRearrangesWhenItsRoomChangesAndTheNewArrangementShowsInTheSameFrame) {
  RectTransform* panel = nullptr;
  GridLayoutGroup* grid = nullptr;
  std::vector<RectTransform*> cards;
  std::vector<Vector2> calls;
  UIScreen s([&](Engine& e, Transform& canvas) {
    panel = &MakeRect(e, "panel", &canvas, {.size = {1000, 800}});
    panel->gameObject()->addComponent<FitInParent>();
    RectTransform& holder = MakeRect(e, "grid", &panel->transform(), {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .size = {0, 0}});
    grid = holder.gameObject()->addComponent<GridLayoutGroup>();
    grid->setCellSize({200, 200});
    grid->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    for (int i = 0; i < 4; ++i) cards.push_back(&MakeRect(e, "card", &holder.transform()));
    panel->gameObject()->addComponent<Reflow>()->setArrange([&](Vector2 size) {
      calls.push_back(size);
      grid->setConstraintCount(size.x >= 800 ? 4 : 2);  // one row when wide, two when narrow
    });
  });
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], Vector2(1000, 800));
  EXPECT_NEAR(cards[3]->anchoredPosition().x, 700, 0.01f) << "four across";
  s.ui->setInterfaceScale(1.5f);  // 720 units across: the panel shrinks to them
  s.ui->updateLayout();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], Vector2(720, 800));
  EXPECT_NEAR(cards[3]->anchoredPosition().x, 300, 0.01f) << "two across, already placed";
  EXPECT_NEAR(cards[3]->anchoredPosition().y, -300, 0.01f);
  s.t.step();
  EXPECT_EQ(calls.size(), 2u) << "the same room arranges nothing again";
}
