// Counters fed by stored values: a save or a preference at the type's limit (edited, or simply
// played for very long), then what the game adds to it. Every counter stops at the limit; none
// wraps to a negative value (and the sanitizer build finds no overflow on the way).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "flow_fixture.h"
#include "data/database_manager.h"
#include "meta/challenges_manager.h"

namespace velmora::test {
namespace {

// Starts the game on stored numbers at or near INT_MAX, lets it add to them, and checks that the
// totals stop there. Each table case gets its own directory, where a save record and preferences
// are written before the game under test starts on them. Then act drives that game and check reads
// the totals from memory, and for some cases from the save file too. The lambdas capture nothing,
// which is what lets them convert to the table's plain function pointers.
constexpr int kMax = INT_MAX;

// A run from the main menu that ends on its continue screen's "no thanks".
void EndRun(Game& g, float score = 50) {
  // startRun also switches the avatar's collider off, so the run ends only at the crash reported
  // below and not at a chance hit.
  g.startRun();
  g.gm().currentScore = score;
  g.crash();
  g.gm()._EndGameButton();
  g.step();
}

// The hooks run in member order. store and prefs act before the game under test exists, so neither
// may reach for its singletons; act and check get the running game.
struct LimitCase {
  const char* what;
  void (*store)(PlayerData&);  // the record as saved
  void (*prefs)();             // the preferences as saved
  void (*act)(Game&);
  void (*check)(Game&);
};

TEST(CounterLimits, StoredCountersStopAtTheirLimit) {
  // Empty hooks for cases that need only one kind of stored value. The loop calls each hook
  // without a null check, so a case has to supply all of them.
  const auto none = [](PlayerData&) {};
  const auto noPrefs = [] {};
  const LimitCase cases[] = {
      {"keys at the limit, a key bundle", [](PlayerData& d) { d.keys = kMax; }, noPrefs,
       [](Game& g) {
         g.startRun();
         g.gm().AddBundles(CollectibleTypes::KeysBundle, 3);
       },
       [](Game& g) { EXPECT_EQ(g.gm().playerData.keys, kMax); }},
      {"coins at the limit, a run with score and bundles", [](PlayerData& d) { d.currency = kMax; }, noPrefs,
       [](Game& g) {
         g.startRun();
         // Coins come from two sources in this run, the bundles here and the score of 500 at its
         // end, and neither may push the total past the limit.
         g.gm().AddBundles(CollectibleTypes::CurrencyBundle, 20);
         g.gm().currentScore = 500;
         g.crash();
         g.gm()._EndGameButton();
       },
       [](Game& g) {
         EXPECT_EQ(g.gm().playerData.currency, kMax);
         // Read back from the save file, so a total held at the limit in memory but written
         // differently fails here.
         EXPECT_EQ(g.saved().currency, kMax) << "saved at the limit";
       }},
      {"coins just under the limit, a run", [](PlayerData& d) { d.currency = kMax - 10; }, noPrefs,
       [](Game& g) { EndRun(g, 5000); }, [](Game& g) { EXPECT_EQ(g.gm().playerData.currency, kMax); }},
      {"coins at the limit, the end screen's extra reward", [](PlayerData& d) { d.currency = kMax; }, noPrefs,
       [](Game& g) {
         EndRun(g);
         g.gm().EndScreenExtraRewards();
       },
       [](Game& g) { EXPECT_EQ(g.gm().playerData.currency, kMax); }},
      {"keys and coins at the limit, the free reward", [](PlayerData& d) { d.keys = kMax, d.currency = kMax; }, noPrefs,
       [](Game& g) { g.gm().GiveFreeReward(); },
       [](Game& g) {
         EXPECT_EQ(g.gm().playerData.keys, kMax);
         EXPECT_EQ(g.gm().playerData.currency, kMax);
       }},
      {"coins at the limit, a gift of coins", [](PlayerData& d) { d.currency = kMax; }, noPrefs,
       [](Game& g) { g.gm().GiveCurrency(100); }, [](Game& g) { EXPECT_EQ(g.gm().playerData.currency, kMax); }},
      {"games played at the limit, a run", [](PlayerData& d) { d.totalGamesPlayed = kMax; }, noPrefs,
       [](Game& g) { EndRun(g); },
       [](Game& g) {
         EXPECT_EQ(g.gm().playerData.totalGamesPlayed, kMax);
         EXPECT_EQ(g.saved().totalGamesPlayed, kMax);
       }},
      {"pickups at the limit, a run with a power-up", [](PlayerData& d) { d.totalCollectiblesCollected = kMax; },
       noPrefs,
       [](Game& g) {
         g.startRun();
         g.gm().CollectiblePowerup(CollectibleTypes::ExtraLife);
         g.gm().playerLives = 1;  // the crash goes to the continue screen
         g.crash();
         g.gm()._EndGameButton();
       },
       [](Game& g) { EXPECT_EQ(g.gm().playerData.totalCollectiblesCollected, kMax); }},
      {"the preference counters at the limit, a run", none,
       [] {
         platform::Preferences::setInt(prefs::freeRewardCounter, kMax);
         platform::Preferences::setInt(prefs::interstitialAdCounter, kMax);
       },
       [](Game& g) {
         g.config().SetCurrentSessionGames(kMax);  // the launch resets it: set after the start
         EndRun(g);
       },
       [](Game& g) {
         // The session count exists twice, in the config and in the game manager, and both copies
         // have to stop at the limit.
         EXPECT_EQ(g.config().GetCurrentSessionGames(), kMax);
         EXPECT_EQ(g.gm().currentSessionGames, kMax);
         EXPECT_EQ(g.config().GetFreeRewardCounter(), kMax);
         EXPECT_EQ(g.config().GetInterstitialAdCounter(), kMax);
       }},
      {"the rating tracker at the limit, a run", [](PlayerData& d) { d.totalGamesPlayed = 100; },
       [] { platform::Preferences::setInt(prefs::rateGameTracker, kMax); },
       [](Game& g) {
         g.config().SetCurrentSessionGames(5);
         EndRun(g);
       },
       [](Game& g) {
         EXPECT_EQ(g.gm().currentGameState, GameState::End) << "no prompt";
         EXPECT_EQ(g.config().GetRateGameTracker(), kMax);
       }},
      {"keys needed for a continue doubled past the limit", [](PlayerData& d) { d.keys = kMax; }, noPrefs,
       [](Game& g) {
         g.startRun();
         // 1 << 30 is 1073741824. Doubled it would be 2147483648, one more than an int holds, so
         // the next price has to stop at 2147483647.
         g.gm().keysToContinue = 1 << 30;  // 30 continues in this run
         g.crash();
         g.gm()._ContinueWithKeyButton();
         g.gm()._ResumeGameButton();
       },
       [](Game& g) {
         EXPECT_EQ(g.gm().keysToContinue, kMax);
         // The price before the doubling is what gets paid: 2147483647 - 1073741824 leaves
         // 1073741823 keys.
         EXPECT_EQ(g.gm().playerData.keys, kMax - (1 << 30)) << "the continue took what it cost";
       }},
      {"a collect challenge counted to the limit, one more pickup", none, noPrefs,
       [](Game& g) {
         ChallengeSet c;
         c.challengeID = "ch_keys";
         c.challengeType = ChallengeType::Collect;
         c.collectibleType = CollectibleTypes::KeysBundle;
         c.difficultyType = GameMode::Normal;
         c.value = 5;
         // The challenge has to be in the database, and its id and progress in the player's
         // record, before SetupChallenges runs; the pickup comes last so that it meets a challenge
         // already set up.
         DatabaseManager::Instance()->baseChallengesData.challengeSets.push_back(c);
         g.gm().playerData.selectedDifficulty = static_cast<int>(GameMode::Normal);
         g.gm().playerData.currentChallengeIDs = {"ch_keys", "", ""};
         // Statuses pair with the ids by index: slot 0 holds "ch_keys" with progress already at
         // the limit, far beyond its goal of 5.
         g.gm().playerData.currentChallengeStatuses = {kMax, -1, -1};
         ChallengesManager::Instance()->SetupChallenges();
         g.gm().AddBundles(CollectibleTypes::KeysBundle, 1);
       },
       [](Game& g) {
         EXPECT_EQ(g.gm().playerData.currentChallengeStatuses.at(0), kMax);
         // Staying at the limit is not enough: the one extra pickup also has to bring the id into
         // the completed list.
         const std::vector<std::string>& done = g.gm().playerData.completedChallengeIDs;
         EXPECT_NE(std::find(done.begin(), done.end(), "ch_keys"), done.end()) << "and it is completed";
       }},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FirstStartDone(dir.path());
    // The temporary game is destroyed at the end of this statement, before the save is replaced.
    // It also leaves the data root on this directory, where the preferences saved below belong.
    PlayerData record = Game(dir.path()).saved();
    c.store(record);
    WriteSave(dir.path(), record);
    c.prefs();
    // The Game constructor reloads the preferences, so values set by the hook must be written out
    // first.
    platform::Preferences::save();
    Game g(dir.path());
    // The score fetch at start-up saves the record. Waiting for it here keeps that save from
    // falling into the middle of act.
    g.settleServices();
    c.act(g);
    // Some acts finish on a bare button call, so one more frame runs before the totals are read.
    g.step();
    c.check(g);
  }
}

}  // namespace
}  // namespace velmora::test
