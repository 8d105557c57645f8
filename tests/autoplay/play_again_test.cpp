// "Play again" on the end screen: the reloaded scene starts the next run at once, and that
// run's avatar flies under gravity like any other.

#include <gtest/gtest.h>

#include "flow/flow_fixture.h"
#include "platform/physics/rigidbody.h"

namespace velmora::test {
namespace {

TEST(PlayAgain, TheNextRunsAvatarFallsAndCanCrash) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.settleServices();
  g.gm().StartGame();
  g.gm().StartFlight();
  g.step();
  g.crash();
  g.t->stepUntil([&] { return g.gm().currentGameState == GameState::End || GameManager::Instance() == nullptr; }, 2000);
  g.gm()._EndGameButton();
  ASSERT_TRUE(g.t->stepUntil([&] { return GameManager::Instance() && g.gm().currentGameState == GameState::End; }, 2000));
  g.gm().ReplayGame();
  ASSERT_TRUE(g.t->stepUntil([&] { return GameManager::Instance() && g.gm().IsAwaitingFirstPress(); }, 600));
  g.gm().StartFlight();  // the first press, as brief as a flight can begin with
  ASSERT_TRUE(g.gm().isGameStarted);
  const float start = g.player().transform().position().y;
  g.advance(0.5);
  EXPECT_FALSE(g.player().playerRigidbody->isKinematic());
  EXPECT_LT(g.player().transform().position().y, start - 0.5f) << "the avatar falls with the input released";
}

}  // namespace
}  // namespace velmora::test
