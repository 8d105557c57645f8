// The effects of the run's events and the music following the game: the run's arrangement
// while a run is on, its intensity with the corridor's speed, ducks under the crash and an unlock.

#include <gtest/gtest.h>

#include "flow/audio_manager.h"
#include "flow/flow_fixture.h"
#include "flow/game_sounds.h"
#include "flow/music_player.h"

namespace velmora::test {
namespace {

// Checks which clips the moments of a run play and how the music answers them. The base SetUp has
// to run first, since the track and the player's record are reached through the game it starts;
// the keys given afterwards pay for a continue. Tests clear the sound log just before the moment
// they measure, so the counts belong to that moment alone.
struct RunSounds : LaterStart {
  MusicPlayer& music() { return *AudioManager::Instance()->Music(); }
  void SetUp() override {
    LaterStart::SetUp();
    ASSERT_NE(AudioManager::Instance()->Music(), nullptr) << "the game's own track";
    gm().playerData.keys = 5;
  }
};

TEST_F(RunSounds, APowerUpSoundsAsItEndsAndOnlyThen) {
  for (auto [kind, end] : {std::pair{CollectibleTypes::Score2x, clips::score2xEnd}, {CollectibleTypes::Shield, clips::shieldEnd}}) {
    SCOPED_TRACE(std::string(end));
    g->startRun();
    g->audio().clear();
    gm().CollectiblePowerup(kind);
    // The power-up must outlast 4 seconds and be over by 11, so its end sound has to fall between
    // the two checks.
    g->advance(4.0);
    EXPECT_EQ(g->audio().playsOf(end), 0) << "still running";
    g->advance(7.0);
    EXPECT_EQ(g->audio().playsOf(end), 1) << "over";
    // The run is ended in full so that the next kind of power-up can start one of its own.
    g->crash();
    gm()._EndGameButton();
    g->step();
  }
}

TEST_F(RunSounds, AContinueSoundsThenTheCountdownTicksEachSecondAndSaysGo) {
  g->startRun();
  g->crash();
  g->audio().clear();
  gm()._ContinueWithKeyButton();
  EXPECT_EQ(g->audio().playsOf(clips::continueRun), 1);
  gm()._ResumeGameButton();
  EXPECT_EQ(g->audio().playsOf(clips::countdownTick), 1) << "3";
  // The first tick comes with the press itself. The checks stand just past the full seconds, at
  // 1.02 and then 3.07, so a frame's rounding cannot hide a tick.
  g->advance(1.02);
  EXPECT_EQ(g->audio().playsOf(clips::countdownTick), 2) << "2";
  g->advance(2.05);
  EXPECT_EQ(g->audio().playsOf(clips::countdownTick), 3) << "1";
  EXPECT_EQ(g->audio().playsOf(clips::countdownGo), 1) << "and go";
}

TEST_F(RunSounds, TheCrashAndAnUnlockDuckTheMusicAndOtherEffectsDoNot) {
  struct Case {
    const char* what;
    void (*play)(GameManager&);
    std::string_view clip;
    uint32_t ducks;
  };
  const Case cases[] = {
      {"crash", [](GameManager&) { AudioManager::Instance()->PlayDeathSound(); }, clips::death, 1},
      {"unlock", [](GameManager& gm) { gm.UnlockPopupNotify("", ShopType::Player); }, clips::unlock, 1},
      {"reward", [](GameManager& gm) { gm.PlayRewardSoundEffect(); }, clips::reward, 0},
      {"coin", [](GameManager&) { AudioManager::Instance()->PlayPickupSound(CollectibleTypes::CurrencyBundle); }, clips::coin, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g->audio().clear();
    // The player's count of ducks keeps running from case to case, so only the difference belongs
    // to this one.
    const uint32_t before = music().ducks();
    c.play(gm());
    EXPECT_EQ(g->audio().playsOf(c.clip), 1);
    EXPECT_EQ(music().ducks() - before, c.ducks);
  }
}

TEST_F(RunSounds, TheRunsArrangementFollowsTheRunAndGrowsWithItsSpeed) {
  g->step();
  EXPECT_FALSE(music().wantsRun()) << "the menu's";
  g->startRun();
  LevelController& level = g->level();
  level.stopAllRoutines();  // the speed is set by hand below
  const float slow = level.minLevelSpeed;
  const float fast = gm().playerData.orientationMode ? level.maxLevelSpeedLandscape : level.maxLevelSpeed;
  ASSERT_GT(fast, slow);
  // Starting at -1 lets level 0 count as growth. Each share must then rise above the one before,
  // and the last must reach the top level.
  int last = -1;
  for (float share : {0.0f, 0.3f, 0.6f, 1.0f}) {
    level.levelSpeed = slow + (fast - slow) * share;
    g->step();
    EXPECT_TRUE(music().wantsRun());
    EXPECT_GT(music().wantedIntensity(), last) << "at " << share << " of the way to full speed";
    last = music().wantedIntensity();
  }
  EXPECT_EQ(last, MusicScore::kRunLevels - 1);
  g->crash();
  gm()._EndGameButton();
  g->step();
  EXPECT_FALSE(music().wantsRun()) << "back to the menu's after the run";
}

TEST(MusicIntensity, TheSpeedsRangeSplitsIntoFourLevels) {
  // The range from 10 to 20 splits at 12.5, 15 and 17.5, so 12.4 is still level 0 and 12.6 is
  // level 1. Speeds outside the range keep the end levels: 5 gives 0 and 30 gives 3.
  const std::pair<float, int> cases[] = {{5, 0}, {10, 0}, {12.4f, 0}, {12.6f, 1}, {15.1f, 2}, {17.6f, 3}, {20, 3}, {30, 3}};
  for (auto [speed, level] : cases) EXPECT_EQ(AudioManager::IntensityFor(speed, 10, 20), level) << speed;
  EXPECT_EQ(AudioManager::IntensityFor(15, 10, 10), 0) << "no range: the first level";
}

}  // namespace
}  // namespace velmora::test
