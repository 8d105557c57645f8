// The tutorial and help pages: each shows a drawn scene between its heading and its text, the
// text keeps clear of it and of the buttons, and the page dots follow the page.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ui.h"
#include "screens_fixture.h"
#include "ui/page_dots.h"

namespace {

using platform::FindByPath;
using platform::Rect;
using platform::RectTransform;
using platform::SceneObject;
using platform::Transform;
using velmora::PageDots;
using velmora::UIManager;

// Gives null both when the panel has no PageDots child and when that child lacks the component, so
// callers assert on the result before using it.
PageDots* DotsOf(SceneObject& panel) {
  Transform* t = FindByPath(panel.transform(), "PageDots");
  return t ? t->gameObject()->getComponent<PageDots>() : nullptr;
}

// The dot drawn lit, or -1 when none is shown lit.
int LitDot(PageDots& dots) {
  int lit = -1;
  for (size_t i = 0; i < dots.dots.size(); ++i) {
    platform::Image* d = dots.dots[i].get();
    // A hidden dot may still carry the lit colour, so it is skipped before the colour is compared.
    // This is how a page without dots comes out as -1.
    if (!d || !d->gameObject()->activeInHierarchy()) continue;
    if (d->color() == dots.lit) {
      // A second lit dot records a failure but does not stop the loop, and the later index is then
      // returned.
      EXPECT_EQ(lit, -1) << "two dots lit";
      lit = static_cast<int>(i);
    }
  }
  return lit;
}

// Allows half a pixel of rounding on each side: with an outer span of 0 to 100, an inner one of
// -0.4 to 100.4 still counts as inside.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}
// True only when the two share more than half a pixel on both axes, so touching edges pass as
// separate. If a ends at 100, b starting at 99.6 does not overlap it, while b starting at 99 does.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f && b.y < a.y + a.height - 0.5f;
}

TEST(PageDots, TheHelpDotsFollowThePageBothWays) {
  screens::Screens s;
  UIManager& ui = *s.ui;
  ui.SetupHelpPanel();
  s.t.step();
  PageDots* dots = DotsOf(*ui.helpPanel);
  ASSERT_NE(dots, nullptr);
  // The number of pages is read from the holder, so a page added without a dot of its own fails
  // here.
  const int pages = ui.helpContentHolder->transform().childCount();
  ASSERT_EQ(static_cast<int>(dots->dots.size()), pages) << "one dot a page";
  EXPECT_EQ(LitDot(*dots), 0);
  for (int i = 1; i < pages; ++i) {
    // The argument is the direction: false goes forward, true goes back.
    ui.ScrollHelpContent(false);
    s.t.step();
    EXPECT_EQ(LitDot(*dots), i) << "forward to page " << i;
  }
  ui.ScrollHelpContent(false);  // help stays on its last page
  s.t.step();
  EXPECT_EQ(LitDot(*dots), pages - 1);
  // Going back from the last page lights dot pages - 2, which is then compared in width with dot
  // 0. That needs at least three pages: with two, both would be the same dot and the strict
  // comparison would fail.
  ui.ScrollHelpContent(true);
  s.t.step();
  EXPECT_EQ(LitDot(*dots), pages - 2) << "and back";
  // The lit dot is the wide one.
  EXPECT_GT(dots->dots[static_cast<size_t>(pages - 2)]->rectTransform().sizeDelta().x,
            dots->dots[0]->rectTransform().sizeDelta().x);
}

TEST(PageDots, TheTutorialDotsShowOnlyWithItsPages) {
  screens::Screens s;
  UIManager& ui = *s.ui;
  ui.SetupFirstRunMenu();
  s.t.step();
  PageDots* dots = DotsOf(*ui.firstRunMenu);
  ASSERT_NE(dots, nullptr);
  EXPECT_EQ(LitDot(*dots), -1) << "no dots on the welcome page";
  // Each dot's own flag is checked as well, because LitDot would also return -1 if only a parent
  // were hidden.
  for (const auto& d : dots->dots) EXPECT_FALSE(d->gameObject()->activeSelf());
  ui.EnableTutorialContent();
  s.t.step();
  EXPECT_EQ(LitDot(*dots), 0);
  // Two scrolls with no step between them must both count, taking the dots from 0 to 2.
  ui.ScrollTutorialContent(false);
  ui.ScrollTutorialContent(false);
  s.t.step();
  EXPECT_EQ(LitDot(*dots), 2);
  ui.EnableTutorialEndContent();
  s.t.step();
  EXPECT_EQ(LitDot(*dots), -1) << "none on the closing page";
}

// Every page of both holders, in both orientations: a picture with several drawn parts between
// the heading and the text, the text inside the panel and clear of the buttons and dots.
TEST(PagePictures, EveryPageShowsADrawnSceneAndNothingOverlapsInEitherOrientation) {
  for (bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    screens::Screens s(landscape);
    UIManager& ui = *s.ui;
    // Pairs a page holder with the panel that carries its dots and Next button, so one loop body
    // serves both the help and the tutorial.
    struct Holder {
      const char* name;
      SceneObject* holder;
      SceneObject* panel;
    };
    // Both panels are opened in the same fixture and share one step. Rectangles are compared only
    // within a panel, so it does not matter whether the two lie over each other.
    ui.SetupHelpPanel();
    ui.EnableTutorialContent();
    s.t.step();
    for (const Holder& h : {Holder{"help", ui.helpContentHolder.get(), ui.helpPanel.get()},
                            Holder{"tutorial", ui.tutorialContentHolder.get(), ui.firstRunMenu.get()}}) {
      ASSERT_NE(h.holder, nullptr);
      const Rect panel = RectTransform::of(*h.panel).worldRect();
      const Rect dots = RectTransform::of(*FindByPath(h.panel->transform(), "PageDots")->gameObject()).worldRect();
      const Rect next = RectTransform::of(*FindByPath(h.panel->transform(), "Next")->gameObject()).worldRect();
      // No page is scrolled to: each is measured where it stands in the holder, so the text of
      // every page has to lie within the panel whether or not that page is the current one.
      for (int i = 0; i < h.holder->transform().childCount(); ++i) {
        SCOPED_TRACE(std::string(h.name) + " page " + std::to_string(i + 1));
        Transform& page = *h.holder->transform().child(i);
        Transform* picture = FindByPath(page, "Picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_GE(picture->childCount(), 5) << "a scene of several parts";
        const Rect heading = RectTransform::of(*FindByPath(page, "Heading")->gameObject()).worldRect();
        const Rect area = RectTransform::of(*picture->gameObject()).worldRect();
        const Rect body = RectTransform::of(*FindByPath(page, "Body")->gameObject()).worldRect();
        EXPECT_FALSE(Overlap(heading, area)) << "the picture stands below the heading";
        EXPECT_FALSE(Overlap(area, body)) << "and above the text";
        EXPECT_TRUE(Inside(body, panel));
        EXPECT_FALSE(Overlap(body, dots));
        EXPECT_FALSE(Overlap(body, next));
        // In a panel 1200 high, for example, the picture must be more than 300 high.
        EXPECT_GT(area.height, panel.height * 0.25f) << "the picture fills the panel's middle";
        // Parts are held to the panel, not to the picture's own rectangle, so a part may reach
        // past the picture as long as it stays on the panel.
        for (int c = 0; c < picture->childCount(); ++c)
          EXPECT_TRUE(Inside(RectTransform::of(*picture->child(c)->gameObject()).worldRect(), panel))
              << picture->child(c)->gameObject()->name();
      }
    }
  }
}

}  // namespace
