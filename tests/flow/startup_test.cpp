// Start-up through the real main scene: first run, later starts, the version panel, the
// session counter, the start control, direct replay, and the two ways a damaged store or
// save must not cost the player their progress.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "platform/core/execution_order.h"
#include "scenes/game_scenes.h"

namespace velmora::test {
namespace {

// These tests start the game over a temporary data directory and check what state it comes up in
// and what it leaves on disk. Many start it more than once over the same directory, so a later
// start reads what the earlier one or the test itself stored. An inner block ends one game before
// the next begins. Others prepare the save or the preferences first, or reload the scene within
// one game, which must count as the same session and not as a new launch.
TEST(Startup, TheFirstStartStaysInPreIgnoresBackAndWritesItsFiles) {
  TempDir dir;
  Game g(dir.path());
  EXPECT_EQ(g.gm().currentGameState, GameState::Pre);
  g.back();
  EXPECT_EQ(g.gm().currentGameState, GameState::Pre) << "the back key does nothing until the menu closes";
  EXPECT_EQ(g.gm().versionChecksStarted, 0) << "no version check on a first run";
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(platform::Preferences::getInt(prefs::freeRewardCounter, -1), 0);
  EXPECT_TRUE(std::filesystem::exists(g.saveFile()));
  // Written out explicitly, because setting a preference does not by itself put it in the file at
  // once.
  platform::Preferences::save();
  EXPECT_TRUE(std::filesystem::exists(g.prefsFile()));
  g.gm()._CloseFirstRunMenu();
  EXPECT_EQ(g.gm().currentGameState, GameState::Main);
}

TEST(Startup, TheNextStartGoesToTheMenuAndChecksForUpdates) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  EXPECT_EQ(g.gm().currentGameState, GameState::Main);
  EXPECT_EQ(g.gm().versionChecksStarted, 1);
}

TEST(Startup, TheLaunchOrientationBecomesTheSettingOnAFirstAndALaterStart) {
  TempDir dir;
  MainSceneOptions landscape;
  landscape.orientation = 1;
  {
    Game g(dir.path(), true, landscape);
    EXPECT_TRUE(g.gm().playerData.orientationMode) << "a first start in landscape";
    EXPECT_FALSE(platform::Screen::shownOrientation() == platform::ScreenOrientation::Portrait);
    // Finishes the first run, so the start below is a later one with landscape already in its
    // record.
    g.gm()._CloseFirstRunMenu();
  }
  MainSceneOptions portrait;
  portrait.orientation = 0;
  {
    Game g(dir.path(), true, portrait);
    EXPECT_FALSE(g.gm().playerData.orientationMode) << "the flag wins over the stored landscape";
    EXPECT_EQ(platform::Screen::shownOrientation(), platform::ScreenOrientation::Portrait);
  }
  // The record held landscape until the start before this one. Finding portrait without a flag
  // shows that the flag's value was stored and not just applied.
  Game g(dir.path());
  EXPECT_FALSE(g.gm().playerData.orientationMode) << "without a flag the record's setting stays";
}

// The program's own scene list, which every reload goes through: the launch option is taken
// by the first main scene, and a setting the player changes afterwards is kept.
TEST(Startup, TheLaunchOrientationAppliesOnceAndThePlayersLaterChoiceSurvivesTheReloads) {
  TempDir dir;
  FirstStartDone(dir.path());
  // This test builds its own engine instead of the fixture's game, so the static services are set
  // up here. They outlive a single test, and without the resets would carry over what an earlier
  // one left.
  platform::Paths::setDataRoot(dir.path());
  platform::Preferences::reload();
  platform::Screen::reset();
  platform::Application::reset();
  TestEngine t([](platform::Engine&) {});
  GameSceneOptions options;
  options.orientation = 1;  // --landscape
  // A closed port on the local machine: the version check fails without needing any network.
  options.versionURL = "http://127.0.0.1:" + std::to_string(closedPort()) + "/version.txt";
  RegisterGameScenes(t.engine(), options);
  t.engine().scenes().loadScene("Main");
  platform::Application::notifyFocus(true);
  t.step();
  ASSERT_TRUE(GameManager::Instance());
  EXPECT_TRUE(GameManager::Instance()->playerData.orientationMode) << "the launch option";
  // The registered options still say landscape. If a reload applied them again, the setting would
  // flip back, which is what the loop below looks for.
  GameManager::Instance()->_Settings_OrientationToggle();  // the player picks portrait
  ASSERT_FALSE(GameManager::Instance()->playerData.orientationMode);

  // Pointers to member functions, so that the three ways of leaving a run go through the same
  // steps and checks.
  const std::pair<const char*, void (GameManager::*)()> reloads[] = {
      {"back to the menu after a run", &GameManager::ResetGame},
      {"a plain reload", &GameManager::ResetScene},
      {"straight into the next run", &GameManager::ReplayGame},
  };
  for (const auto& [what, reload] : reloads) {
    SCOPED_TRACE(what);
    // Taken again on every pass, since each reload replaces the manager. After the reload only its
    // address is used, to show that the scene is a new one.
    GameManager& before = *GameManager::Instance();
    before.StartGame();
    t.step();
    // Pausing and then ending closes the run without a crash.
    before.PauseGame(nullptr);
    before._EndGameButton();
    (before.*reload)();
    t.step(2);
    ASSERT_TRUE(GameManager::Instance());
    ASSERT_NE(GameManager::Instance(), &before) << "a new scene";
    EXPECT_FALSE(GameManager::Instance()->playerData.orientationMode);
    EXPECT_EQ(platform::Screen::shownOrientation(), platform::ScreenOrientation::Portrait);
    // Read from the file itself, so the choice is known to be on disk and not only in memory.
    EXPECT_FALSE(ReadSaveFile(dir.path() / "data" / "Data" / "velmora.dat").save->record.orientationMode) << "saved";
  }
}

TEST(Startup, AChangedVersionShowsTheDetailsPanelOnceThenChecksAgain) {
  TempDir dir;
  FirstStartDone(dir.path());
  // Stores the same record under another version, which the next start takes for an update.
  WriteSave(dir.path(), Game(dir.path()).saved(), "0.0.1");
  {
    // This start shows the panel instead of checking for updates, and it records the running
    // version; that is why the next one finds no change and goes to the menu.
    Game g(dir.path());
    EXPECT_EQ(g.gm().currentGameState, GameState::Main_Sub) << "the update-details panel is up";
    EXPECT_EQ(g.gm().versionChecksStarted, 0);
  }
  Game g(dir.path());
  EXPECT_EQ(g.gm().currentGameState, GameState::Main);
  EXPECT_EQ(g.gm().versionChecksStarted, 1);
}

TEST(Startup, TheLaunchFocusResetsTheSessionCounterOnceAndAReloadDoesNot) {
  TempDir dir;
  FirstStartDone(dir.path());
  platform::Preferences::setInt(prefs::currentSessionGames, 4);
  // Must reach the file before the game starts, or the reset to 0 would have nothing to reset.
  platform::Preferences::save();
  Game g(dir.path());
  g.step();
  EXPECT_EQ(g.config().GetCurrentSessionGames(), 0) << "the launch starts a new session";
  g.config().SetCurrentSessionGames(2);
  g.gm().ResetScene();
  // The reload takes effect in the frames after the call, so the counter is read only once the new
  // scene is up.
  g.step(2);
  EXPECT_EQ(g.config().GetCurrentSessionGames(), 2) << "a reload is the same session";
  EXPECT_EQ(g.gm().currentSessionGames, 2);
}

TEST(Startup, TheStartControlWaitsForTheSignInOnlyUntilItsTimeout) {
  TempDir dir;
  FirstStartDone(dir.path());
  SilentSignIn silent;
  {
    Game g(dir.path());
    EXPECT_FALSE(g.gm().tapToStartEnabled) << "\"Loading...\" while no run ended and nobody signed in";
    g.advance(g.gm().signInTimeout - 0.1);
    EXPECT_FALSE(g.gm().tapToStartEnabled);
    // 0.1 seconds before the timeout plus 0.2 puts the clock 0.1 past it.
    g.advance(0.2);
    EXPECT_TRUE(g.gm().tapToStartEnabled) << "a sign-in that never ends must not strand the player";
    // A run of this session counts as reason enough to skip the wait; the silent sign-in is still
    // in place.
    g.config().SetCurrentSessionGames(1);
    g.gm().ResetScene();
    g.step(2);
    EXPECT_TRUE(g.gm().tapToStartEnabled) << "\"Tap to Start\" at once after a run";
  }
}

TEST(Startup, TheEndOfTheSignInAttemptMakesTheStartControlPressable) {
  TempDir dir;
  FirstStartDone(dir.path());
  platform::GameServices::restart();  // the local profile signs in a frame after it is asked
  Game g(dir.path());
  // Ten frames at most, so the timeout cannot be what enabled the control.
  EXPECT_TRUE(g.t->stepUntil([&] { return g.gm().tapToStartEnabled; }, 10)) << "long before the timeout";
  EXPECT_TRUE(g.gm().IsSignedIn());
}

TEST(Startup, ReplayStartsTheNextSceneAtOnceAndTheFollowingReloadShowsTheMenu) {
  TempDir dir;
  FirstStartDone(dir.path());
  Game g(dir.path());
  g.startRun();
  g.crash();
  g.gm()._EndGameButton();
  g.gm().ReplayGame();
  g.step(2);
  EXPECT_EQ(g.gm().currentGameState, GameState::Game);
  // Replay skips the menu but not the first press: the state is Game while the run itself has not
  // started.
  EXPECT_TRUE(g.gm().IsAwaitingFirstPress());
  g.hold(true);
  g.step();
  EXPECT_TRUE(g.gm().isGameStarted);
  g.hold(false);
  // The request to play at once is spent by the scene that used it. Left at 1, it would make the
  // reload below start a run instead of showing the menu.
  EXPECT_EQ(platform::Preferences::getInt(prefs::directPlayOnLoad, -1), 0);
  g.crash();
  g.gm()._EndGameButton();
  g.gm().ResetGame();
  g.step(2);
  EXPECT_EQ(g.gm().currentGameState, GameState::Main);
  EXPECT_FALSE(g.gm().isGameStarted);
}

// Losing prefs.json says "first run"; the save file still holds the player's progress.
TEST(Startup, ADamagedPreferenceFileDoesNotReplaceAGoodSave) {
  TempDir dir;
  FirstStartDone(dir.path());
  {
    Game g(dir.path());
    g.gm().playerData.currency = 777;
    g.gm().playerData.totalGamesPlayed = 12;
    g.gm().SaveGame();
  }
  // The game above has ended, so nothing overwrites the damage. The temporary stream closes at the
  // end of the statement, and the next start finds the broken file.
  std::ofstream(dir.path() / "config" / "prefs.json") << "{ not json";
  Game g(dir.path());
  EXPECT_EQ(g.gm().playerData.currency, 777);
  EXPECT_EQ(g.gm().playerData.totalGamesPlayed, 12);
  // With its preferences unreadable the game takes this for a first run, so the menu is closed and
  // a frame passes. That gives it every chance to write a new record over the 777.
  g.gm()._CloseFirstRunMenu();
  g.step();
  EXPECT_EQ(g.saved().currency, 777) << "the file keeps the progress";
}

// One damaged value: damage changes the record before the game starts, check looks at the outcome
// during a run. Both are plain function pointers, so their lambdas cannot capture anything.
struct BadRecordCase {
  const char* what;
  void (*damage)(PlayerData&);
  void (*check)(Game&);
};

// Values that index a table or name a catalogue entry, edited or damaged in the file.
TEST(Startup, ARecordWithValuesOutOfRangeStartsPlaysAndSaves) {
  const BadRecordCase cases[] = {
      {"multiplier level 99", [](PlayerData& d) { d.scoreMultiplierLevel = 99; },
       [](Game& g) {
         // Level 99 is outside the multiplier table, so the run scores at 1 while the stored
         // number is left alone.
         EXPECT_FLOAT_EQ(g.gm().scoreMultiplier, 1.0f);
         EXPECT_EQ(g.gm().playerData.scoreMultiplierLevel, 99) << "the record keeps what is stored";
       }},
      {"double-score duration 0", [](PlayerData& d) { d.score2xDuration = 0; },
       [](Game& g) {
         g.gm().CollectiblePowerup(CollectibleTypes::Score2x);
         // A duration of 0 is played as 5 seconds, so 5.2 is just past its end.
         g.advance(5.2);
         EXPECT_FALSE(g.gm().isScore2xInUse) << "ends after the shortest duration on sale";
         EXPECT_EQ(g.gm().playerData.score2xDuration, 0);
       }},
      {"shield duration 100000", [](PlayerData& d) { d.shieldDuration = 100000; },
       [](Game& g) {
         g.gm().CollectiblePowerup(CollectibleTypes::Shield);
         // A duration of 100000 is cut to 10 seconds, so 10.2 is just past its end.
         g.advance(10.2);
         EXPECT_FALSE(g.gm().isShieldInUse) << "ends after the longest duration on sale";
       }},
      {"difficulty 7", [](PlayerData& d) { d.selectedDifficulty = 7; },
       [](Game& g) { EXPECT_EQ(g.gm().playerData.selectedDifficulty, 7); }},
      {"unknown skin", [](PlayerData& d) { d.selectedSkinID = "no-such-skin"; },
       [](Game& g) {
         // An unknown skin is replaced in the record itself, and the replacement must also be
         // among the owned ones.
         EXPECT_EQ(g.gm().playerData.selectedSkinID, "1");
         EXPECT_NE(std::find(g.gm().playerData.unlockedSkinIds.begin(), g.gm().playerData.unlockedSkinIds.end(), "1"),
                   g.gm().playerData.unlockedSkinIds.end());
       }},
      {"unknown theme", [](PlayerData& d) { d.selectedThemeID = "zz"; },
       [](Game& g) { EXPECT_EQ(g.gm().currentTheme.themeID, "c_1"); }},
      {"unknown block style, not owned", [](PlayerData& d) { d.selectedBlockID = "zz", d.unlockedBlockIds.clear(); },
       [](Game& g) {
         EXPECT_EQ(g.gm().currentBlockType.blockID, "b_1");
         // The owned list was emptied as well, so the fallback style has to be added to it, not
         // just selected.
         EXPECT_EQ(g.gm().playerData.unlockedBlockIds, std::vector<std::string>{"b_1"});
         EXPECT_FALSE(g.level().holderBlocks.empty()) << "the corridor is built";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    FirstStartDone(dir.path());
    // A start over the good files supplies a valid record; that game is gone before the damaged
    // copy is written.
    PlayerData record = Game(dir.path()).saved();
    c.damage(record);
    WriteSave(dir.path(), record);
    Game g(dir.path());
    ASSERT_EQ(g.gm().currentGameState, GameState::Main);
    g.startRun();
    c.check(g);
    g.crash();
    g.gm()._EndGameButton();
    EXPECT_EQ(g.gm().currentGameState, GameState::End);
    // Ending the run saves again, so this reads a file written by a game that was started from the
    // damaged record.
    EXPECT_EQ(ReadSaveFile(g.saveFile()).state, SaveFileState::Loaded) << "later saves stay readable";
  }
}

// The hub's set-up must not wait for the world's own first frames.
TEST(Startup, SetupDoesNotDependOnTheOrderOfFirstFrames) {
  TempDir dir;
  FirstStartDone(dir.path());
  // Makes the scene start a run as it loads, which leaves the least time for the level and the
  // avatar to be ready.
  platform::Preferences::setInt(prefs::directPlayOnLoad, 1);
  platform::Preferences::save();
  // Moves the game manager's turn in the frame. It has to be set before the scene is built, and it
  // holds for the whole process, so it is cleared as soon as the game exists.
  platform::ExecutionOrder::set<GameManager>(-500);
  Game g(dir.path());
  platform::ExecutionOrder::clear();
  ASSERT_EQ(g.gm().currentGameState, GameState::Game);
  g.hold(true);  // the first press, a short one: the flight starts with a fall
  g.step();
  g.hold(false);
  g.step(29);
  EXPECT_GT(g.level().levelSpeed, 0) << "the corridor moves in the first run";
  EXPECT_TRUE(g.gm().isGameStarted);
  EXPECT_TRUE(g.player().audioManager) << "the avatar has its sounds";
}

}  // namespace
}  // namespace velmora::test
