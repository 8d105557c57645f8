#include <gtest/gtest.h>

#include "screens_fixture.h"
#include "ui/paging.h"

namespace {

using velmora::PagerKind;
using velmora::PageStep;
using velmora::StepPage;
using velmora::UIManager;

struct Case {
  PagerKind kind;
  int current, count;
  bool goBack;
  PageStep expected;
};

TEST(Paging, StepTable) {
  const auto T = PagerKind::Tutorial;
  const auto H = PagerKind::Help;
  const Case cases[] = {
      // back: pages 0 and 1 go to 0 with previous hidden; later pages step back with both shown
      {T, 0, 4, true, {0, false, true, false}},
      {T, 1, 4, true, {0, false, true, false}},
      {T, 3, 4, true, {2, true, true, false}},
      {H, 1, 4, true, {0, false, true, false}},
      {H, 2, 4, true, {1, true, true, false}},
      // forward before the last but one
      {T, 0, 4, false, {1, true, true, false}},
      {H, 0, 4, false, {1, true, true, false}},
      // forward from the last but one: help hides next on arrival, the tutorial keeps it
      {T, 2, 4, false, {3, true, true, false}},
      {H, 2, 4, false, {3, true, false, false}},
      // forward on the last page: the tutorial's end page; help stays
      {T, 3, 4, false, {3, false, false, true}},
      {H, 3, 4, false, {3, true, false, false}},
      // a single page
      {T, 0, 1, false, {0, false, false, true}},
      {H, 0, 1, false, {0, true, false, false}},
      {H, 0, 1, true, {0, false, true, false}},
      // two pages: forward from page 0 arrives at the last
      {H, 0, 2, false, {1, true, false, false}},
      {T, 0, 2, false, {1, true, true, false}},
  };
  for (const Case& c : cases) {
    const PageStep s = StepPage(c.kind, c.current, c.count, c.goBack);
    const std::string row = std::string(c.kind == T ? "tutorial" : "help") + " page " + std::to_string(c.current) +
                            " of " + std::to_string(c.count) + (c.goBack ? " back" : " forward");
    EXPECT_EQ(s.page, c.expected.page) << row;
    EXPECT_EQ(s.previousShown, c.expected.previousShown) << row;
    EXPECT_EQ(s.nextShown, c.expected.nextShown) << row;
    EXPECT_EQ(s.toEndPage, c.expected.toEndPage) << row;
  }
}

int ShownPage(screens::Screens& s, const platform::Ref<platform::SceneObject>& holder) {
  int shown = -1;
  for (int i = 0; i < holder->transform().childCount(); ++i)
    if (holder->transform().child(i)->gameObject()->activeSelf()) {
      EXPECT_EQ(shown, -1) << "two pages shown";
      shown = i;
    }
  (void)s;
  return shown;
}

TEST(Paging, TutorialWalksToItsEndPageAndKeepsTheLastPageActive) {
  screens::Screens s;
  UIManager& ui = *s.ui;
  ui.SetupFirstRunMenu();
  ui.EnableTutorialContent();
  EXPECT_EQ(ShownPage(s, ui.tutorialContentHolder), 0);
  EXPECT_FALSE(s.active(ui.previousButton));
  EXPECT_TRUE(s.active(ui.nextButton));
  const int pages = ui.tutorialContentHolder->transform().childCount();
  for (int i = 1; i < pages; ++i) ui.ScrollTutorialContent(false);
  EXPECT_EQ(ShownPage(s, ui.tutorialContentHolder), pages - 1);
  EXPECT_TRUE(s.active(ui.nextButton));
  ui.ScrollTutorialContent(false);
  EXPECT_TRUE(s.active(ui.tutorialEndSection));
  EXPECT_FALSE(s.active(ui.tutorialContentHolder));
  EXPECT_FALSE(s.active(ui.nextButton));
  EXPECT_FALSE(s.active(ui.previousButton));
  EXPECT_EQ(ShownPage(s, ui.tutorialContentHolder), pages - 1);
}

TEST(Paging, SinglePageHolders) {
  screens::Screens s;
  UIManager& ui = *s.ui;
  for (auto* holder : {&ui.tutorialContentHolder, &ui.helpContentHolder})
    while ((*holder)->transform().childCount() > 1)
      s.t->detachAndDestroy((*holder)->transform().child(1)->gameObject());

  ui.SetupFirstRunMenu();
  ui.EnableTutorialContent();
  ui.ScrollTutorialContent(false);
  EXPECT_TRUE(s.active(ui.tutorialEndSection)) << "one tutorial page: next goes to the end page";

  ui.SetupHelpPanel();
  ui.ScrollHelpContent(false);
  EXPECT_EQ(ShownPage(s, ui.helpContentHolder), 0);
  EXPECT_TRUE(s.active(ui.helpPanelPreviousButton));
  EXPECT_FALSE(s.active(ui.helpPanelNextButton));
  ui.ScrollHelpContent(true);
  EXPECT_EQ(ShownPage(s, ui.helpContentHolder), 0);
  EXPECT_FALSE(s.active(ui.helpPanelPreviousButton));
  EXPECT_TRUE(s.active(ui.helpPanelNextButton));
}

TEST(Paging, HelpHidesNextOnArrivalAtItsLastPage) {
  screens::Screens s;
  UIManager& ui = *s.ui;
  ui.SetupHelpPanel();
  const int pages = ui.helpContentHolder->transform().childCount();
  ASSERT_GE(pages, 2);
  for (int i = 1; i < pages; ++i) ui.ScrollHelpContent(false);
  EXPECT_EQ(ShownPage(s, ui.helpContentHolder), pages - 1);
  EXPECT_FALSE(s.active(ui.helpPanelNextButton));
  ui.ScrollHelpContent(false);
  EXPECT_EQ(ShownPage(s, ui.helpContentHolder), pages - 1);
  ui.ScrollHelpContent(true);
  EXPECT_EQ(ShownPage(s, ui.helpContentHolder), pages - 2);
  EXPECT_TRUE(s.active(ui.helpPanelNextButton));
}

}  // namespace
