// The load's target score as the player sees it: a line under the score during a run (never
// over the avatar, never on the menus) and a mark on the end screen of a run that reached it.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/automation/ui_dump.h"

namespace velmora::test {
namespace {

// The drawn element whose path ends with `tail`, or null.
const nlohmann::json* Drawn(const nlohmann::json& dump, const std::string& tail) {
  for (const auto& e : dump["elements"])
    if (e["path"].get<std::string>().ends_with(tail)) return &e;
  return nullptr;
}

struct TargetScore : LaterStart {
  void SetUp() override {
    LaterStart::SetUp();
    g->step(2);
  }
  nlohmann::json dump() {
    g->advance(0.6);  // opening animations done
    return platform::DumpInterface(g->engine());
  }
  void endRunWithScore(float score) {
    g->startRun();
    g->crash();
    gm().currentScore = score;
    gm()._EndGameButton();
  }
};

TEST_F(TargetScore, ShowsUnderTheScoreDuringARunAndNotOnTheMenu) {
  EXPECT_EQ(Drawn(dump(), "/TargetTxt"), nullptr) << "the main menu shows no target";
  g->startRun();
  const nlohmann::json run = dump();
  const nlohmann::json* number = Drawn(run, "/Target/TargetTxt");
  const nlohmann::json* caption = Drawn(run, "/Target/Caption");
  const nlohmann::json* score = Drawn(run, "/GameHUD/Score");
  ASSERT_TRUE(number && caption && score);
  EXPECT_EQ((*number)["text"], std::to_string(static_cast<int>(gm().Target)));
  EXPECT_EQ((*caption)["text"], "Target");
  const float height = run["screen"]["height"].get<float>();
  const float top = (*number)["rect"]["y"].get<float>();
  EXPECT_GE(top, (*score)["rect"]["y"].get<float>() + (*score)["rect"]["height"].get<float>() - 1) << "below the score";
  EXPECT_LT(top + (*number)["rect"]["height"].get<float>(), height * 0.25f) << "in the top band, clear of the avatar";
}

TEST_F(TargetScore, TheEndScreenMarksOnlyARunThatReachedIt) {
  endRunWithScore(gm().Target - 0.5f);
  EXPECT_TRUE(Drawn(dump(), "/EndScreenPanel/Score"));
  EXPECT_EQ(Drawn(dump(), "/TargetReached"), nullptr);
  gm().ResetGame();
  g->step(2);
  endRunWithScore(gm().Target);
  const nlohmann::json reached = dump();
  const nlohmann::json* mark = Drawn(reached, "/EndScreenPanel/TargetReached");
  ASSERT_TRUE(mark);
  EXPECT_EQ((*mark)["text"], "Target reached!");
}

// Each way the end screen is drawn again after EndGame: the rating prompt's three answers and
// the extra reward. The mark follows the run, not the first drawing.
struct RedrawCase {
  const char* what;
  bool rating;  // the run ends in the rating prompt, answered by `redraw`
  void (GameManager::*redraw)();
};

TEST_F(TargetScore, ARedrawOfTheEndScreenKeepsTheMarkOfARunThatReachedIt) {
  const RedrawCase cases[] = {
      {"rating: later", true, &GameManager::_AskRatingsLater},
      {"rating: never", true, &GameManager::_NeverRate},
      {"rating: rate", true, &GameManager::_RateGame},
      {"extra reward", false, &GameManager::EndScreenExtraRewards},
  };
  for (const RedrawCase& c : cases) {
    for (bool reached : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (reached ? ", target reached" : ", target missed"));
      g->config().SetRateGameTracker(c.rating ? 0 : -1);
      g->config().SetCurrentSessionGames(5);
      gm().playerData.totalGamesPlayed = 9;
      endRunWithScore(reached ? gm().Target + 1 : gm().Target - 1);
      ASSERT_EQ(gm().currentGameState, c.rating ? GameState::Pre_End : GameState::End);
      (gm().*c.redraw)();
      EXPECT_EQ(gm().currentGameState, GameState::End);
      const nlohmann::json shown = dump();
      EXPECT_TRUE(Drawn(shown, "/EndScreenPanel/Score"));
      EXPECT_EQ(Drawn(shown, "/EndScreenPanel/TargetReached") != nullptr, reached);
      gm().ResetGame();
      g->step(2);
    }
  }
}

}  // namespace
}  // namespace velmora::test
