// The real main scene arms the interruption pause for a run only: from the start of a run,
// through its continue screen, to its end; a pause in a run reaches the game as a phone's
// pause does (the run is saved), once however many causes meet.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/services/auto_pause.h"

namespace velmora::test {
namespace {

using platform::AutoPause;
using platform::Interruption;

struct PauseRun : LaterStart {
  AutoPause& pause() { return AutoPause::of(g->engine()); }
};

TEST_F(PauseRun, OnlyARunIsArmed) {
  g->step();
  EXPECT_FALSE(pause().armed()) << "main menu";
  g->gm()._OpenSettings();
  g->step();
  EXPECT_FALSE(pause().armed()) << "settings";
  g->gm()._CloseSettings();
  g->startRun();
  g->step();
  EXPECT_TRUE(pause().armed()) << "flying";
  g->crash();
  g->step();
  EXPECT_TRUE(pause().armed()) << "continue screen: its countdown must not run out behind the player's back";
  g->gm().EndGame();
  g->step();
  EXPECT_FALSE(pause().armed()) << "end screen";
}

TEST_F(PauseRun, APauseInARunSavesItOnceAndTheRunGoesOnAfter) {
  g->startRun();
  g->step();
  g->gm().playerData.keys += 7;
  const int keys = g->gm().playerData.keys;
  EXPECT_TRUE(pause().interrupt(Interruption::FocusLost));
  EXPECT_FALSE(pause().interrupt(Interruption::ControllerLost)) << "joins the pause under way";
  g->step();
  EXPECT_TRUE(platform::Application::isPaused());
  EXPECT_EQ(g->saved().keys, keys) << "the phone's pause saves";
  EXPECT_FALSE(pause().clear(Interruption::FocusLost)) << "the pad still waits for a press";
  EXPECT_TRUE(pause().press());
  g->step();
  EXPECT_FALSE(platform::Application::isPaused());
  EXPECT_TRUE(g->gm().isGameStarted) << "the run goes on where it was";
}

}  // namespace
}  // namespace velmora::test
