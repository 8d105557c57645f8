// Keyboard and controller focus in the toolkit: where the arrows, Tab and the d-pad take it,
// what it skips, what a press does, and when its ring shows.

#include <gtest/gtest.h>

#include <string>

#include "ui_fixture.h"

namespace {

using namespace uitest;

// A 3 x 2 grid of buttons on a 1080 x 1920 canvas, rows 300 units apart:
//   A B C
//   D E F
void Grid(Engine& e, Transform& canvas) {
  const char* names = "ABCDEF";
  for (int i = 0; i < 6; ++i)
    MakeButton(e, std::string(1, names[i]), &canvas, {static_cast<float>(i % 3 - 1) * 300, i < 3 ? 300.0f : 0.0f});
}

struct Focus {
  UIScreen s;
  explicit Focus(UIScreen::Builder build, Vector2 screen = {1080, 1920}) : s(std::move(build), screen) {}
  FocusNavigator& nav() { return s.ui->focus(); }
  std::string focused() {
    Selectable* f = nav().focused();
    return f ? f->gameObject()->name() : "-";
  }
  void key(Key k) {
    s.input().keyDown(k);
    s.t.step();
    s.input().keyUp(k);
    s.t.step();
  }
  void pad(PadButton b) {
    s.input().padButton(b, true);
    s.t.step();
    s.input().padButton(b, false);
    s.t.step();
  }
  Button* button(const char* name) { return s.t->find(name)->getComponent<Button>(); }
};

TEST(FocusNavigation, ArrowsAndTheDPadMoveToTheNearestInTheirDirection) {
  struct Case {
    const char* from;
    Key key;
    PadButton pad;
    const char* to;
  };
  const Case cases[] = {
      {"A", Key::Right, PadButton::DPadRight, "B"}, {"B", Key::Right, PadButton::DPadRight, "C"},
      {"C", Key::Right, PadButton::DPadRight, "C"},  // the end of a row: it stays
      {"B", Key::Down, PadButton::DPadDown, "E"},   {"F", Key::Up, PadButton::DPadUp, "C"},
      {"E", Key::Left, PadButton::DPadLeft, "D"},   {"A", Key::Up, PadButton::DPadUp, "A"},
  };
  for (bool byPad : {false, true}) {
    Focus f(Grid);
    f.key(Key::Down);  // the first key shows the focus where it starts
    ASSERT_TRUE(f.nav().ringShown());
    ASSERT_EQ(f.focused(), "A") << "the first in reading order";
    for (const Case& c : cases) {
      f.nav().focus(f.button(c.from));
      byPad ? f.pad(c.pad) : f.key(c.key);
      EXPECT_EQ(f.focused(), c.to) << c.from << (byPad ? " by the d-pad" : " by the arrows");
    }
  }
}

TEST(FocusNavigation, AWideBarAboveARowIsNotBesideItsFirstTile) {
  // A bar wider than the tiles just above them: its centre is right of the left tile's, but it
  // is above, so Right goes along the row and Up to the bar.
  Focus f([](Engine& e, Transform& canvas) {
    MakeButton(e, "Bar", &canvas, {0, 124}, {420, 75});
    MakeButton(e, "Left", &canvas, {-95, 0}, {172, 157});
    MakeButton(e, "Right", &canvas, {95, 0}, {172, 157});
  });
  f.key(Key::Down);
  f.nav().focus(f.button("Left"));
  f.key(Key::Right);
  EXPECT_EQ(f.focused(), "Right");
  f.key(Key::Up);
  EXPECT_EQ(f.focused(), "Bar");
}

TEST(FocusNavigation, TabStepsInReadingOrderRoundTheEnds) {
  Focus f(Grid);
  f.key(Key::Tab);
  std::string seen = f.focused();
  for (int i = 0; i < 6; ++i) {
    f.key(Key::Tab);
    seen += f.focused();
  }
  EXPECT_EQ(seen, "ABCDEFA");
  f.s.input().keyDown(Key::LeftShift);
  f.key(Key::Tab);
  f.key(Key::Tab);
  EXPECT_EQ(f.focused(), "E") << "Shift+Tab goes back, round the start";
}

TEST(FocusNavigation, TabHeldStepsOnAfterAPauseAsADirectionDoes) {
  Focus f(Grid);
  f.key(Key::Tab);
  ASSERT_EQ(f.focused(), "A");
  f.s.input().keyDown(Key::Tab);
  f.s.t.step();
  EXPECT_EQ(f.focused(), "B") << "the press itself";
  f.s.t.step(20);
  EXPECT_EQ(f.focused(), "B") << "no repeat before 0.4 s";
  f.s.t.step(18);  // 0.63 s held
  EXPECT_EQ(f.focused(), "E") << "then one step each 0.1 s";
  f.s.input().keyDown(Key::LeftShift);
  f.s.t.step(6);
  EXPECT_EQ(f.focused(), "D") << "Shift held with it steps back";
  f.s.input().keyUp(Key::Tab);
  f.s.t.step(30);
  EXPECT_EQ(f.focused(), "D") << "and none once let go";
}

TEST(FocusNavigation, OnlyWhatTakesInputNowOnTheTopLayerTakesTheFocus) {
  // B is hidden, C disabled, D covered by a panel, E under a group that takes no presses, F
  // not navigable: from A, Tab finds only A... unless a layer above has buttons of its own.
  struct Case {
    const char* name;
    std::function<void(Engine&, Transform&)> spoil;
  };
  const Case cases[] = {
      {"hidden", [](Engine& e, Transform&) { e.find("B")->setActive(false); }},
      {"disabled", [](Engine& e, Transform&) { e.find("B")->getComponent<Button>()->setInteractable(false); }},
      {"covered",
       [](Engine& e, Transform& canvas) {
         RectTransform& cover = MakeRect(e, "Cover", &canvas, {.position = {0, 300}, .size = {200, 200}});
         cover.gameObject()->addComponent<Image>();
       }},
      {"not navigable", [](Engine& e, Transform&) { e.find("B")->getComponent<Button>()->setNavigable(false); }},
      {"no presses", [](Engine& e, Transform&) { e.find("B")->addComponent<CanvasGroup>()->setBlocksRaycasts(false); }},
      {"off the screen", [](Engine& e, Transform&) { RectTransform::of(*e.find("B")).setAnchoredPosition({0, 2000}); }},
  };
  for (const Case& c : cases) {
    Focus f([&](Engine& e, Transform& canvas) {
      Grid(e, canvas);
      c.spoil(e, canvas);
    });
    f.key(Key::Right);
    f.key(Key::Right);
    EXPECT_EQ(f.focused(), "C") << c.name << ": B is passed over";
    std::string seen;
    for (int i = 0; i < 6; ++i) {
      f.key(Key::Tab);
      seen += f.focused();
    }
    EXPECT_EQ(seen.find('B'), std::string::npos) << c.name << ": " << seen;
  }
  // A dialog's layer above, its backdrop over the screen: the layer below takes no focus; a
  // strip above that covers nothing leaves it in reach.
  for (bool backdrop : {true, false}) {
    Focus f([backdrop](Engine& e, Transform& canvas) {
      Grid(e, canvas);
      SceneObject* top = e.createObject("Dialog");
      top->addComponent<Canvas>()->setSortingOrder(10);
      if (backdrop) MakeRect(e, "Backdrop", &top->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
                        .gameObject()->addComponent<Image>();
      MakeButton(e, "Ok", &top->transform(), {0, -600}).setFirstFocus(true);
    });
    f.key(Key::Tab);
    EXPECT_EQ(f.focused(), "Ok");
    std::string seen;
    for (int i = 0; i < 7; ++i) {
      f.key(Key::Tab);
      seen += f.focused();
    }
    EXPECT_EQ(seen, backdrop ? "OkOkOkOkOkOkOk" : "ABCDEFOk") << (backdrop ? "a dialog" : "a strip");
  }
}

// A layer larger than the window (a large interface): rows R0..R4 from its top to its bottom,
// 400 units apart, on a window half its height; "Far" lies beyond where the layer scrolls.
void TallLayer(Engine& e, Transform& canvas) {
  auto* layer = canvas.gameObject()->getComponent<Canvas>();
  layer->setMinimumLayoutSize({1080, 1920});
  layer->setScrollsWhenLarger(true);
  UISystem::of(e).setInterfaceScale(1.5f);
  for (int i = 0; i < 5; ++i)
    MakeButton(e, "R" + std::to_string(i), &canvas, {0, 800 - 400 * static_cast<float>(i)}, {600, 150});
  MakeButton(e, "Far", &canvas, {0, -3000}, {600, 150});
}

TEST(FocusNavigation, ALayerLargerThanTheWindowScrollsToTheFocusedRingAndAll) {
  Focus f(TallLayer, {1080, 960});
  auto* layer = f.s.canvas;
  ASSERT_GT(layer->scrollRange().y, 0);
  const Vector2 opened = layer->scrollOffset();
  f.key(Key::Down);
  ASSERT_EQ(f.focused(), "R0");
  EXPECT_EQ(layer->scrollOffset(), opened) << "the first key only shows the focus, on screen already";
  std::string seen;
  for (int i = 0; i < 5; ++i) {
    f.key(Key::Down);
    seen += f.focused();
    const Rect ring = f.nav().ringRect();
    const float pad = f.nav().ringLook().padding;
    EXPECT_GE(ring.y - pad, -0.5f) << f.focused();
    EXPECT_LE(ring.y + ring.height + pad, 960.5f) << f.focused();
  }
  EXPECT_EQ(seen, "R1R2R3R4R4") << "the rows below the fold, never what scrolling cannot reach";
  f.key(Key::Up);
  EXPECT_EQ(f.focused(), "R3");
  for (int i = 0; i < 6; ++i) f.key(Key::Tab);
  EXPECT_EQ(f.nav().focused()->gameObject()->name().find("Far"), std::string::npos);

  // The pointer's player keeps the layer where they left it: a screen opening on a row below
  // the fold does not scroll to it until a key is used.
  Focus p(
      [](Engine& e, Transform& canvas) {
        TallLayer(e, canvas);
        e.find("R4")->getComponent<Button>()->setFirstFocus(true);
      },
      {1080, 960});
  p.s.t.step(3);
  EXPECT_EQ(p.focused(), "R4");
  EXPECT_EQ(p.s.canvas->scrollOffset(), opened);
  p.key(Key::Down);
  EXPECT_GE(RectTransform::of(*p.s.t->find("R4")).worldRect().y, 0) << "the first key brings it into view";
  // Moved after the focus landed (a panel growing in), it is followed while the keys lead.
  RectTransform::of(*p.s.t->find("R4")).setAnchoredPosition({0, -870});
  p.s.t.step();
  EXPECT_GE(RectTransform::of(*p.s.t->find("R4")).worldRect().y, 0) << "followed";
  EXPECT_GE(p.nav().ringRect().y - p.nav().ringLook().padding, -0.5f);

  // Under a dialog's backdrop nothing of the layer takes the focus, beyond the window neither.
  Focus d(
      [](Engine& e, Transform& canvas) {
        TallLayer(e, canvas);
        SceneObject* top = e.createObject("Dialog");
        top->addComponent<Canvas>()->setSortingOrder(10);
        MakeRect(e, "Backdrop", &top->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
            .gameObject()->addComponent<Image>();
        MakeButton(e, "Ok", &top->transform(), {0, 0});
      },
      {1080, 960});
  seen.clear();
  for (int i = 0; i < 4; ++i) {
    d.key(Key::Tab);
    seen += d.focused();
  }
  EXPECT_EQ(seen, "OkOkOkOk");
}

TEST(FocusNavigation, AScreenOpensOnItsFirstFocusAndTheFocusFollowsWhenItCloses) {
  Focus f([](Engine& e, Transform& canvas) {
    Grid(e, canvas);
    e.find("E")->getComponent<Button>()->setFirstFocus(true);
  });
  f.key(Key::Up);
  EXPECT_EQ(f.focused(), "E") << "the first key lands on the first focus without moving";
  f.key(Key::Left);
  EXPECT_EQ(f.focused(), "D");
  f.s.t->find("D")->setActive(false);
  f.s.t.step(2);
  EXPECT_EQ(f.focused(), "E") << "its element gone, the focus starts again where the screen starts it";

  // A first focus that cannot take input yet ("Loading..."): the focus takes it once it can,
  // unless the player moved on meanwhile.
  for (bool moved : {false, true}) {
    Focus g([](Engine& e, Transform& canvas) {
      Grid(e, canvas);
      Button* start = e.find("E")->getComponent<Button>();
      start->setFirstFocus(true);
      start->setInteractable(false);
    });
    g.key(Key::Down);
    ASSERT_EQ(g.focused(), "A");
    if (moved) g.key(Key::Right);
    g.button("E")->setInteractable(true);
    g.s.t.step(2);
    EXPECT_EQ(g.focused(), moved ? "B" : "E") << (moved ? "moved by the player" : "left where it fell");
  }
}

TEST(FocusNavigation, ADialogThatClosesGivesTheFocusBackToTheElementItCovered) {
  SceneObject* dialog = nullptr;
  Focus f([&dialog](Engine& e, Transform& canvas) {
    Grid(e, canvas);
    dialog = e.createObject("Dialog");
    dialog->addComponent<Canvas>()->setSortingOrder(10);
    MakeRect(e, "Backdrop", &dialog->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
        .gameObject()->addComponent<Image>();
    MakeButton(e, "Ok", &dialog->transform(), {0, -600});
    dialog->setActive(false);
  });
  f.key(Key::Down);
  f.key(Key::Right);
  f.key(Key::Down);
  ASSERT_EQ(f.focused(), "E");
  dialog->setActive(true);
  f.s.t.step(2);
  EXPECT_EQ(f.focused(), "Ok");
  dialog->setActive(false);
  f.s.t.step(2);
  EXPECT_EQ(f.focused(), "E") << "where the player left it";
}

TEST(FocusNavigation, ReturnSpaceAndPadAPressTheFocusAndTheFlightNeverSeesThem) {
  struct Case {
    const char* name;
    Key key;
    PadButton pad;
  };
  const Case cases[] = {{"return", Key::Return, PadButton::Count},
                        {"space", Key::Space, PadButton::Count},
                        {"keypad enter", Key::KeypadEnter, PadButton::Count},
                        {"pad a", Key::Count, PadButton::A}};
  for (const Case& c : cases) {
    Focus f(Grid);
    int clicks = 0;
    f.button("A")->onClick.addListener([&] { ++clicks; });
    if (c.key != Key::Count) f.s.input().keyDown(c.key);
    else f.s.input().padButton(c.pad, true);
    f.s.t.step();
    EXPECT_EQ(clicks, 1) << c.name << ": the press with no focus yet presses the first focus";
    EXPECT_FALSE(f.s.input().actionHeld(InputAction::Climb)) << c.name << ": still held, yet no climb";
    f.s.t.step(3);
    EXPECT_EQ(clicks, 1) << c.name << ": a hold is one press";
  }
  // With nothing to focus the same keys are the flight's.
  Focus empty([](Engine&, Transform&) {});
  empty.s.input().keyDown(Key::Space);
  empty.s.t.step();
  EXPECT_TRUE(empty.s.input().actionHeld(InputAction::Climb));
  EXPECT_EQ(empty.focused(), "-");
  EXPECT_FALSE(empty.nav().ringShown());
}

TEST(FocusNavigation, ASliderStepsByLeftAndRightAndUpLeavesIt) {
  Slider* slider = nullptr;
  Focus f([&](Engine& e, Transform& canvas) {
    RectTransform& rt = MakeRect(e, "Volume", &canvas, {.position = {0, 0}, .size = {600, 80}});
    rt.gameObject()->addComponent<Image>();
    slider = rt.gameObject()->addComponent<Slider>();
    slider->setMaxValue(10);
    slider->setWholeNumbers(true);
    slider->setValue(5);
    MakeButton(e, "Above", &canvas, {0, 300});
  });
  f.nav().focus(slider);
  f.key(Key::Down);  // shows the ring
  f.key(Key::Right);
  f.key(Key::Right);
  EXPECT_EQ(slider->value(), 7);
  f.pad(PadButton::DPadLeft);
  EXPECT_EQ(slider->value(), 6);
  EXPECT_EQ(f.focused(), "Volume");
  f.key(Key::Up);
  EXPECT_EQ(f.focused(), "Above");
}

TEST(FocusNavigation, TheRingShowsForKeysHidesForThePointerAndGlides) {
  Focus f(Grid);
  EXPECT_FALSE(f.nav().ringShown()) << "nothing shows before a key";
  f.key(Key::Down);
  ASSERT_TRUE(f.nav().ringShown());
  const Rect a = RectTransform::of(*f.s.t->find("A")).worldRect();
  EXPECT_EQ(f.nav().ringRect(), a);
  f.s.input().keyDown(Key::Right);
  f.s.t.step();
  f.s.input().keyUp(Key::Right);
  const Rect b = RectTransform::of(*f.s.t->find("B")).worldRect();
  const Rect between = f.nav().ringRect();
  EXPECT_GT(between.x, a.x) << "on its way";
  EXPECT_LT(between.x, b.x) << "not there at once";
  f.s.t.step(30);
  EXPECT_EQ(f.nav().ringRect(), b) << "and there in the end";
  f.s.click({5, 5});
  EXPECT_FALSE(f.nav().ringShown()) << "the mouse hides it";
  EXPECT_EQ(f.nav().ringRect(), Rect{});
}

TEST(FocusNavigation, AScrollViewScrollsToKeepTheFocusedInView) {
  ScrollRect* scroll = nullptr;
  Focus f([&](Engine& e, Transform& canvas) {
    RectTransform& view = MakeRect(e, "View", &canvas, {.size = {400, 400}});
    view.gameObject()->addComponent<Image>();
    view.gameObject()->addComponent<RectMask2D>();
    scroll = view.gameObject()->addComponent<ScrollRect>();
    scroll->setMovementType(MovementType::Clamped);
    RectTransform& content =
        MakeRect(e, "Content", &view.transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1200}});
    scroll->setContent(&content);
    for (int i = 0; i < 6; ++i)
      MakeButton(e, "Row" + std::to_string(i), &content.transform(), {0, 0}, {300, 150});
    for (int i = 0; i < 6; ++i) {
      RectTransform& row = RectTransform::of(*e.find("Row" + std::to_string(i)));
      row.setAnchors({0.5f, 1}, {0.5f, 1});
      row.setAnchoredPosition({0, -100 - 200 * static_cast<float>(i)});
    }
  });
  f.key(Key::Down);
  ASSERT_EQ(f.focused(), "Row0");
  for (int i = 1; i < 6; ++i) f.key(Key::Down);
  EXPECT_EQ(f.focused(), "Row5") << "rows below the fold take the focus";
  const Rect view = RectTransform::of(*f.s.t->find("View")).worldRect();
  const Rect row = RectTransform::of(*f.s.t->find("Row5")).worldRect();
  EXPECT_GE(row.y, view.y - 0.5f) << "scrolled into the view";
  EXPECT_LE(row.y + row.height, view.y + view.height + 0.5f);
  // Held, a direction repeats after a pause: up four rows in 0.63 s of frames.
  f.s.input().padButton(PadButton::DPadUp, true);
  f.s.t.step();
  EXPECT_EQ(f.focused(), "Row4") << "the press itself";
  f.s.t.step(20);
  EXPECT_EQ(f.focused(), "Row4") << "no repeat before 0.4 s";
  f.s.t.step(18);  // 0.63 s held
  EXPECT_EQ(f.focused(), "Row1") << "then one row each 0.1 s";
  f.s.input().padButton(PadButton::DPadUp, false);
  f.s.t.step(30);
  EXPECT_EQ(f.focused(), "Row1") << "and none once let go";
}

}  // namespace
