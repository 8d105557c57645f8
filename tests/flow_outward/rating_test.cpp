// The rating prompt's answers through the real end of a run, over two application starts, and
// the store links of the settings menu.

#include <gtest/gtest.h>

#include "outward_fixture.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// Ends a run from the main menu the way the player does: a crash, then "no thanks".
void EndRun(Game& g) {
  g.startRun();
  g.crash();
  g.gm()._EndGameButton();
  g.step();
}

// A missing manager or panel counts as not showing, so the helper needs no check before it.
bool RatingPanelShows() {
  UIManager* ui = UIManager::Instance();
  return ui && ui->rateUsPanel && ui->rateUsPanel->activeSelf();
}

// One answer to the prompt and what must follow from it. The links are compared as a whole list,
// so an empty one demands that nothing was opened.
struct AnswerCase {
  const char* what;
  void (GameManager::*answer)();
  int tracker;              // after the answer, with the prompt shown at 20 games
  bool promptsLaterStart;   // at 40 games, in a later start
  std::vector<std::string> links;
};

TEST(Rating, EachAnswerSetsTheTrackerAndDecidesWhetherThePromptReturns) {
  const AnswerCase cases[] = {
      {"later", &GameManager::_AskRatingsLater, 20, true, {}},
      {"never", &GameManager::_NeverRate, -1, false, {}},
      {"rate", &GameManager::_RateGame, -1, false, {"market://details?id=org.velmora.game"}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FirstStartDone(dir.path());
    {
      Game g(dir.path());
      g.config().SetRateGameTracker(0);
      g.config().SetCurrentSessionGames(5);
      // The run adds one, so it ends at 20 games and the prompt is due; the tracker then holds 20
      // until the answer keeps it or turns it into -1.
      g.gm().playerData.totalGamesPlayed = 19;
      EndRun(g);
      ASSERT_EQ(g.gm().currentGameState, GameState::Pre_End);
      EXPECT_TRUE(RatingPanelShows());
      EXPECT_EQ(g.config().GetRateGameTracker(), 20) << "the prompt marks when it was shown";
      // Opened links are recorded outside the game object, so those of earlier cases are dropped
      // first.
      platform::Application::clearOpenedURLs();
      (g.gm().*c.answer)();
      g.step();
      EXPECT_EQ(g.config().GetRateGameTracker(), c.tracker);
      EXPECT_EQ(g.gm().currentGameState, GameState::End);
      EXPECT_EQ(platform::Application::openedURLs(), c.links);
      EXPECT_EQ(g.saved().totalGamesPlayed, 20) << "saved";
      g.gm().ResetGame();
      g.step(2);
      // This run reaches 40 games, where the answer "later" would bring the prompt back, so only
      // the memory of this start can hold it off.
      g.gm().playerData.totalGamesPlayed = 39;
      EndRun(g);
      EXPECT_EQ(g.gm().currentGameState, GameState::End) << "not again in the same start";
    }
    Game g(dir.path());
    EXPECT_EQ(g.config().GetRateGameTracker(), c.tracker) << "kept over the restart";
    // A launch sets the session counter to 0, so it is raised again to give the prompt the same
    // conditions as in the first start.
    g.config().SetCurrentSessionGames(5);
    g.gm().playerData.totalGamesPlayed = 39;
    EndRun(g);
    EXPECT_EQ(g.gm().currentGameState, c.promptsLaterStart ? GameState::Pre_End : GameState::End);
    EXPECT_EQ(RatingPanelShows(), c.promptsLaterStart);
  }
}

struct LinkCase {
  const char* host;
  const char* package;
  const char* developer;
  std::vector<std::string> links;
};

TEST(StoreLinks, TheSettingsLinksOpenTheConfiguredStorePagesWithOneQueryValueEach) {
  const LinkCase cases[] = {
      {"play.google.com", "org.velmora.game", "Velmora",
       {"https://play.google.com/store/apps/details?id=org.velmora.game",
        "https://play.google.com/store/apps/developer?id=Velmora"}},
      {"store.example.org", "org.velmora.game&x=1", "Velmora Games & Co",
       {"https://store.example.org/store/apps/details?id=org.velmora.game%26x%3D1",
        "https://store.example.org/store/apps/developer?id=Velmora%20Games%20%26%20Co"}},
  };
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  // One game serves both cases, since the links are built from these fields at the time of the
  // call. In the second case & and = become %26 and %3D and a space %20; unescaped, the & would
  // begin a second query parameter.
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.host);
    g.gm().storeHost = c.host;
    g.gm().ratingPackageID = c.package;
    g.gm().developerStoreName = c.developer;
    platform::Application::clearOpenedURLs();
    g.gm()._Setting_Rate();
    g.gm()._Setting_MoreGames();
    EXPECT_EQ(platform::Application::openedURLs(), c.links);
  }
}

}  // namespace
}  // namespace velmora::test
