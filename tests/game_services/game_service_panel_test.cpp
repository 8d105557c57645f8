/*
 * Drives a local game service on a test engine and reads the panel it opens straight from the
 * scene: label texts, rectangles, and what a click would hit. A test reports scores or progress,
 * opens a screen through the service and steps the engine before it looks at the result. The open
 * panel is found through the static GameServicePanel::current(), so every test has to leave it
 * closed, which the fixture's TearDown sees to. The last test goes round the service and opens the
 * panel with boards built by hand, to check the layout of long lists.
 */
#include <memory>
#include <string>

#include "game_services_fixture.h"
#include "platform/core/engine.h"
#include "platform/services/local_game_service.h"
#include "platform/core/screen.h"
#include "platform/ui/game_service_panel.h"
#include "platform/ui/ui.h"

using namespace platform;
using velmora::test::GameServicesTest;
using velmora::test::TestEngine;

namespace {

// Keeps an engine and a service for one test. The service works on the base fixture's
// configuration and clock, so a test can move time forward through now_.
class GameServicePanelTest : public GameServicesTest {
 protected:
  void SetUp() override {
    GameServicesTest::SetUp();
    Screen::reset();
    // The size is set before any panel opens, so tests that choose none are laid out on a portrait
    // screen of 1080 by 1920.
    UISystem::of(t.engine()).setScreenSize({1080, 1920});
    t.step();
    service = std::make_unique<LocalGameService>(LocalGameServiceSettings{.config = config(), .clock = clock()});
    t.step();
  }
  void TearDown() override {
    // Closed first and followed by a step, because the panel's objects leave the scene only with
    // the frame; the service goes after them, and the base fixture last.
    GameServicePanel::close();
    t.step();
    service.reset();
    Screen::reset();
    GameServicesTest::TearDown();
  }

  // Finds a label by row and part; a row that is itself the label needs no part. What is missing
  // comes back as a text in brackets and not as a crash, so the tests can also assert that a row
  // does not exist.
  std::string text(const std::string& row, const std::string& part = "") {
    GameServicePanel* panel = GameServicePanel::current();
    if (!panel) return "(no panel)";
    const Text* label = panel->label(row, part);
    return label ? label->text() : "(no label " + row + "/" + part + ")";
  }

  TestEngine t;
  std::unique_ptr<LocalGameService> service;
};

TEST_F(GameServicePanelTest, ShowsTheThreeBestsAndTheNineAchievementsWithTheirState) {
  const auto ids = config();
  // Scores are reported in tenths: 572 is shown as 57.2 and 12345 as 1234.5. The middle board gets
  // none, which brings out its "No score yet".
  service->reportScore(ids.leaderboards[0].id, 572);
  service->reportScore(ids.leaderboards[2].id, 12345);
  service->reportProgress(ids.achievements[0].id, 100);
  // Eight days in seconds. The first achievement is unlocked on 2026-12-24 and the fifth on
  // 2027-01-01, so each row must show its own day and not the day the panel is opened.
  now_ += 86400 * 8;  // 2027-01-01
  service->reportProgress(ids.achievements[4].id, 100);
  // Progress of 60 out of 100 must neither unlock the row nor count in the summary, which
  // therefore stays at 2 of 9.
  service->reportProgress(ids.achievements[5].id, 60);

  service->showLeaderboardsUI();
  ASSERT_TRUE(service->isUIOpen());
  t.step();
  EXPECT_EQ(text("BestsHeading"), "Best scores");
  const std::pair<const char*, const char*> bests[] = {{"Easy", "57.2"}, {"Normal", "No score yet"}, {"Hard", "1234.5"}};
  for (int i = 0; i < 3; ++i) {
    const std::string row = "Best_" + std::to_string(i);
    EXPECT_EQ(text(row, "Title"), bests[i].first) << row;
    EXPECT_EQ(text(row, "Value"), bests[i].second) << row;
  }
  EXPECT_EQ(text("Best_3", "Title"), "(no label Best_3/Title)") << "a row too many";
  EXPECT_EQ(text("Achievement_0", "Title"), "(no label Achievement_0/Title)") << "the leaderboards are a screen of their own";

  // Opened while the leaderboards are still showing; the check on Best_0 at the end proves that
  // none of their rows are left over.
  service->showAchievementsUI();
  t.step();
  Transform* title = FindByPath(GameServicePanel::current()->transform(), "Window/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject()->getComponent<Text>()->text(), "Achievements");
  Transform* summary = FindByPath(GameServicePanel::current()->transform(), "Window/Summary");
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->gameObject()->getComponent<Text>()->text(), "2 of 9 unlocked");
  for (int i = 0; i < 9; ++i) {
    const std::string row = "Achievement_" + std::to_string(i);
    EXPECT_EQ(text(row, "Title"), ids.achievements[static_cast<size_t>(i)].title) << row;
    const char* state = i == 0 ? "Unlocked 2026-12-24" : i == 4 ? "Unlocked 2027-01-01" : "Locked";
    EXPECT_EQ(text(row, "State"), state) << row << ": partial progress is still locked";
  }
  EXPECT_EQ(text("Achievement_9", "Title"), "(no label Achievement_9/Title)");
  EXPECT_EQ(text("Best_0", "Title"), "(no label Best_0/Title)") << "the achievements are a screen of their own";
}

TEST_F(GameServicePanelTest, EitherCallOpensOnePanelOverTheGameThatItsCloseButtonCloses) {
  service->showAchievementsUI();
  service->showLeaderboardsUI();  // replaces the first
  t.step();
  // Collected from the scene's root objects by name, because current() returns a single panel and
  // could not reveal a second one left behind.
  std::vector<SceneObject*> panels;
  for (Transform* r : t->roots())
    if (r->gameObject()->name() == "GameServicePanel") panels.push_back(r->gameObject());
  ASSERT_EQ(panels.size(), 1u) << "a second open must replace the panel";
  SceneObject* panel = panels[0];
  Transform* title = FindByPath(panel->transform(), "Window/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->gameObject()->getComponent<Text>()->text(), "Leaderboards");

  // The close button is what a click at its centre reaches, above any game layer.
  Transform* closeT = FindByPath(panel->transform(), "Window/CloseButton");
  ASSERT_NE(closeT, nullptr);
  EXPECT_EQ(FindByPath(*closeT, "Label")->gameObject()->getComponent<Text>()->text(), "Close");
  // The centre is taken after the step that laid the window out. The raycast then answers with the
  // topmost graphic there, so anything covering the button would fail the next check.
  Vector2 centre = RectTransform::find(closeT)->worldRect().center();
  Graphic* hit = UISystem::of(t.engine()).raycast(centre);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject(), closeT->gameObject());
  EXPECT_GT(panel->getComponent<Canvas>()->sortingOrder(), 100);

  // The service reports the panel closed at once, while its objects remain until the end of the
  // frame; that is why the scene is searched only after another step.
  closeT->gameObject()->getComponent<Button>()->press();
  EXPECT_FALSE(service->isUIOpen()) << "closed at once";
  t.step();
  bool left = false;
  for (Transform* r : t->roots()) left |= r->gameObject()->name() == "GameServicePanel";
  EXPECT_FALSE(left) << "the panel's objects must be gone after the frame";
}

// Each round sets the screen size before opening, and the new panel replaces the last one, so
// every size gets a fresh layout. The half unit of tolerance on each side absorbs rounding.
TEST_F(GameServicePanelTest, TheWholeWindowStaysOnScreenInEitherOrientation) {
  for (Vector2 screen : {Vector2{1080, 1920}, Vector2{1920, 1080}, Vector2{800, 600}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    UISystem::of(t.engine()).setScreenSize(screen);
    service->showAchievementsUI();
    t.step();
    GameServicePanel* panel = GameServicePanel::current();
    ASSERT_NE(panel, nullptr);
    Rect window = RectTransform::find(FindByPath(panel->transform(), "Window"))->worldRect();
    EXPECT_GE(window.x, -0.5f);
    EXPECT_GE(window.y, -0.5f);
    EXPECT_LE(window.x + window.width, screen.x + 0.5f);
    EXPECT_LE(window.y + window.height, screen.y + 0.5f);
  }
}

// Both calls are made while signed out, and neither may leave a panel: the service's own answer
// and the static current() have to agree.
TEST_F(GameServicePanelTest, SignedOutOpensNothing) {
  service->signOut();
  service->showAchievementsUI();
  service->showLeaderboardsUI();
  EXPECT_FALSE(service->isUIOpen());
  EXPECT_EQ(GameServicePanel::current(), nullptr);
}

}  // namespace

namespace {

// A board as the online service fills it: the top, a gap, the player among its neighbours.
GameServicePanelContent globalBoards() {
  GameServicePanelContent c;
  c.status = "Online: global boards";
  for (const char* title : {"Easy", "Normal", "Hard"}) {
    GameServicePanelContent::Board b{title, "Your rank: 1234", {}};
    // The 0 stands for the gap and becomes the row of dots. Counted from zero, the gap is row 3
    // and the player's rank 1234 is row 7, the numbers used by the test below. Name and value are
    // long on purpose, to strain the width of the columns.
    for (int rank : {1, 2, 3, 0, 1231, 1232, 1233, 1234, 1235})
      b.rows.push_back(rank == 0 ? GameServicePanelContent::BoardRow{"", "...", "", false, true}
                                 : GameServicePanelContent::BoardRow{std::to_string(rank), "Twenty-char-name-abc (offline)",
                                                                     "123456.7", rank == 1234, false});
    c.boards.push_back(std::move(b));
  }
  return c;
}

TEST_F(GameServicePanelTest, TheGlobalBoardsAndTheirStatusStayInsideTheWindowInEitherOrientation) {
  for (Vector2 screen : {Vector2{1080, 1920}, Vector2{1920, 1080}, Vector2{800, 600}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    UISystem::of(t.engine()).setScreenSize(screen);
    // Opened with ready-made content, so the layout is tested without any service supplying the
    // boards.
    GameServicePanel::open(t.engine(), globalBoards());
    t.step();
    GameServicePanel* panel = GameServicePanel::current();
    ASSERT_NE(panel, nullptr);
    const Rect window = RectTransform::find(FindByPath(panel->transform(), "Window"))->worldRect();
    const Rect list = RectTransform::find(FindByPath(panel->transform(), "Window/List/Viewport"))->worldRect();
    Transform* status = FindByPath(panel->transform(), "Window/Status");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->gameObject()->getComponent<Text>()->text(), "Online: global boards");
    const Rect s = RectTransform::find(status)->worldRect();
    const Rect title = RectTransform::find(FindByPath(panel->transform(), "Window/Title"))->worldRect();
    // World y grows upwards: the status line lies under the title and over the list.
    EXPECT_LE(s.y + s.height, title.y + title.height * 0.5f + 0.5f) << "under the title";
    EXPECT_GE(s.y + 0.5f, list.y + list.height) << "over the list, not on its first row";
    // Board_1 is the second board, Normal. Row 7 is the player's and row 3 the gap, whose dots
    // stand in the name column.
    EXPECT_EQ(text("Board_1_Row_7", "Rank"), "1234");
    EXPECT_EQ(text("Board_1_Row_3", "Name"), "...");
    for (const char* part : {"Rank", "Name", "Value"}) {
      // Each column of the player's row is compared with the window's left and right edges only;
      // how far down the row lies in the list's content is not checked.
      const Rect r = RectTransform::find(FindByPath(panel->transform(), std::string("Window/List/Viewport/Content/Board_1_Row_7/") + part))
                         ->worldRect();
      EXPECT_GE(r.x, window.x - 0.5f) << part;
      EXPECT_LE(r.x + r.width, window.x + window.width + 0.5f) << part;
    }
  }
}

}  // namespace
