// The first moment of a run, after its start and after a continue's countdown: the run waits for
// the player's first press (the avatar hovers, the corridor, its timers and the score wait,
// "Hold to climb" shows); that press starts the flight, and a press already held counts at once.

#include <gtest/gtest.h>

#include <algorithm>

#include "flow_fixture.h"
#include "platform/physics/rigidbody.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

struct Moment {
  float avatarY, blockX, score, levelSpeed;
};

// The block followed: one in the middle of the corridor, which no recycling takes in a second.
platform::Ref<platform::SceneObject> Followed(Game& g) {
  const auto& blocks = g.level().holderBlocks;
  return blocks.empty() ? nullptr : blocks[blocks.size() / 2].get();
}

Moment Now(Game& g, const platform::Ref<platform::SceneObject>& block) {
  return {g.player().transform().position().y, block ? block->transform().position().x : 0.0f, g.gm().currentScore,
          g.level().levelSpeed};
}

bool PromptShows() {
  const platform::Text* prompt = UIManager::Instance()->holdPromptTextUI.get();
  return prompt && prompt->gameObject()->activeInHierarchy() && prompt->text() == "Hold to climb";
}

struct FirstPress : LaterStart {
  // To the first moment, the way the case says: a start from the menu, or a crash continued
  // with a key and its countdown run out.
  void reach(bool afterContinue) {
    if (auto* shape = g->player().getComponent<platform::SphereCollider>()) shape->setEnabled(false);
    gm().playerData.keys = 3;
    gm().StartGame();
    g->step();
    if (!afterContinue) return;
    gm().StartFlight();
    g->advance(1.0);
    g->crash();
    gm()._ContinueWithKeyButton();
    gm()._ResumeGameButton();
    g->advance(3.05);
  }
};

TEST_F(FirstPress, TheRunWaitsForItAfterAStartAndAfterAContinue) {
  for (bool afterContinue : {false, true}) {
    SCOPED_TRACE(afterContinue ? "after a continue" : "after the start");
    g.reset();
    g = std::make_unique<Game>(dir.path());
    reach(afterContinue);
    ASSERT_EQ(gm().currentGameState, GameState::Game);
    EXPECT_TRUE(gm().IsAwaitingFirstPress());
    EXPECT_TRUE(PromptShows());
    g->advance(0.5);  // the avatar has glided into the middle of the opening
    const platform::Ref<platform::SceneObject> block = Followed(*g);
    ASSERT_TRUE(block);
    const Moment before = Now(*g, block);
    g->advance(3.0);  // no input
    const Moment after = Now(*g, block);
    EXPECT_FALSE(gm().isGameStarted);
    EXPECT_EQ(after.avatarY, before.avatarY) << "the avatar hovers";
    EXPECT_TRUE(g->player().playerRigidbody->isKinematic());
    EXPECT_EQ(after.blockX, before.blockX) << "the corridor waits";
    EXPECT_EQ(after.score, before.score) << "the score waits";
    EXPECT_EQ(after.levelSpeed, before.levelSpeed) << "the speed ramp waits";
    EXPECT_TRUE(PromptShows());

    g->hold(true);
    g->step();
    EXPECT_TRUE(gm().isGameStarted) << "the press starts the flight";
    EXPECT_FALSE(gm().IsAwaitingFirstPress());
    EXPECT_FALSE(PromptShows());
    g->advance(0.5);
    g->hold(false);
    const Moment flying = Now(*g, block);
    EXPECT_GT(flying.avatarY, after.avatarY) << "and the held press climbs";
    EXPECT_LT(flying.blockX, after.blockX) << "the corridor moves";
    EXPECT_NEAR(flying.score, after.score + 0.5f * gm().scoreMultiplier, 0.05f) << "the score counts from the press";
  }
}

TEST_F(FirstPress, APressHeldThroughTheCountdownCountsAtOnce) {
  if (auto* shape = g->player().getComponent<platform::SphereCollider>()) shape->setEnabled(false);
  gm().playerData.keys = 1;
  g->startRun();
  g->crash();
  gm()._ContinueWithKeyButton();
  gm()._ResumeGameButton();
  g->hold(true);
  g->advance(2.9);
  EXPECT_FALSE(gm().isGameStarted) << "still counting down";
  g->advance(0.15);
  EXPECT_TRUE(gm().isGameStarted) << "the countdown's end is the first moment, and the press is there";
  EXPECT_FALSE(PromptShows());
}

TEST_F(FirstPress, AShortFirstPressStartsAFallNotAHop) {
  if (auto* shape = g->player().getComponent<platform::SphereCollider>()) shape->setEnabled(false);
  gm().StartGame();
  g->step();
  const float hover = g->player().transform().position().y;
  g->hold(true);
  g->step();
  g->hold(false);
  EXPECT_TRUE(gm().isGameStarted);
  float highest = hover;
  for (int f = 0; f < 30; ++f) {
    g->step();
    highest = std::max(highest, g->player().transform().position().y);
  }
  EXPECT_EQ(highest, hover) << "one frame of press lifts nothing";
  EXPECT_LT(g->player().transform().position().y, hover - 0.5f) << "the flight went on with a fall";
}

// The first moment hovers where the corridor leaves room both ways: a tenth of a second of
// press, and the climb it carries on with after the release, stays clear of the blocks above.
TEST_F(FirstPress, ABriefFirstPressHasRoomToClimb) {
  for (bool afterContinue : {false, true}) {
    SCOPED_TRACE(afterContinue ? "after a continue" : "after the start");
    g.reset();
    g = std::make_unique<Game>(dir.path());
    reach(afterContinue);
    if (auto* shape = g->player().getComponent<platform::SphereCollider>()) shape->setEnabled(true);
    g->advance(0.5);
    g->hold(true);
    g->step(7);  // the press's own frame, then six of climbing
    g->hold(false);
    for (int f = 0; f < 45 && !g->player().isDead; ++f) g->step();
    EXPECT_FALSE(g->player().isDead) << "at " << g->player().transform().position().y;
  }
}

TEST_F(FirstPress, TheBackKeyLeavesTheWaitAsItIs) {
  gm().StartGame();
  g->step();
  g->back();
  EXPECT_EQ(gm().currentGameState, GameState::Game) << "the back key does nothing in a run";
  EXPECT_TRUE(gm().IsAwaitingFirstPress());
}

}  // namespace
}  // namespace velmora::test
