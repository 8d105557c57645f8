// The menus' state machine: the back key, the settings toggles, the difficulty selector, the
// cosmetics from the shop, orientation and graphics, announcements and the leaderboards'
// bests, and saving when the game is left.

#include <gtest/gtest.h>

#include <climits>

#include "data/database_manager.h"
#include "flow_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/post_processing.h"
#include "platform/render/render_settings.h"
#include "ui/ui_manager.h"

namespace velmora::test {
namespace {

// Each test drives one real game by calling the menus' own handlers or the back key, then compares
// the state in memory with the file read back through saved(). Many handlers change the state at
// once; step() runs the frames that pick up flags and reloads, and advance() gives panels time to
// open or close. The table tests run all their rows on the same game, so a row starts from what
// the row before it left and has to put back whatever the next one relies on. A restart builds a
// second game on the same directory, so only what was stored comes through it.
struct Menus : LaterStart {
  void SetUp() override {
    LaterStart::SetUp();
    g->settleServices();
  }
  void restart() {
    // The old game has to go first: the assignment alone would build the new one while the old one
    // still lived, with both on the same directory. Pointers taken from the old game are dead from
    // here on.
    g.reset();
    g = std::make_unique<Game>(dir.path());
    g->settleServices();
  }
};

TEST_F(Menus, TheBackKeyStepsBackOneLevelInEveryState) {
  struct Case {
    GameState from;
    GameState to;
    bool saves;
  };
  // Main and Exit lead to each other, so the back key both opens and closes the exit panel. Pre
  // and Game ignore it, and only the step from Main_Sub to Main writes the file.
  const Case cases[] = {
      {GameState::Exit, GameState::Main, false},          {GameState::Main, GameState::Exit, false},
      {GameState::Main_Sub, GameState::Main, true},       {GameState::Main_Setting_Sub, GameState::Main_Sub, false},
      {GameState::Pre, GameState::Pre, false},             {GameState::Game, GameState::Game, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.from));
    // The state is set by hand and no panel is opened, so a row tests the transition alone.
    gm().currentGameState = c.from;
    gm().playerData.currency += 1;  // visible in the file only if the key saves
    g->back();
    EXPECT_EQ(gm().currentGameState, c.to);
    // The file equals memory only if the key press wrote it after the coin was added, so a row
    // that must not save expects the two to differ.
    EXPECT_EQ(g->saved().currency == gm().playerData.currency, c.saves);
    // Brings the file level with memory, so the next row again starts with a difference of just
    // its own coin.
    gm().SaveGame();
  }
}

TEST_F(Menus, CreditsThenBackTwiceReturnsToSettingsThenTheMenuAndSaves) {
  gm()._OpenSettings();
  gm()._OpenCreditsPanel();
  EXPECT_EQ(gm().currentGameState, GameState::Main_Setting_Sub);
  // Changed in memory only. The file can show 42 at the end only because one of the two back
  // presses saved, which by the table above is the second, out of Main_Sub.
  gm().playerData.keys = 42;
  g->back();
  EXPECT_EQ(gm().currentGameState, GameState::Main_Sub);
  g->back();
  EXPECT_EQ(gm().currentGameState, GameState::Main);
  EXPECT_EQ(g->saved().keys, 42);
}

TEST_F(Menus, TheBackKeyDuringARunsScreensAndOnTheEndScreen) {
  g->startRun();
  g->crash();
  g->back();
  EXPECT_EQ(gm().currentGameState, GameState::Game) << "the continue screen ignores it";
  gm()._EndGameButton();
  g->back();
  // The end screen is left through a reload, so the state is read only after a frame has run.
  g->step();
  EXPECT_EQ(gm().currentGameState, GameState::Main) << "the end screen's back key goes to a fresh menu";
  EXPECT_FALSE(gm().isGameStarted);
}

TEST_F(Menus, EverySettingsToggleIsAppliedAndSurvivesARestart) {
  // Pointers to members pair each handler with the flag it must flip, so a handler wired to
  // another row's flag fails here.
  struct Case {
    const char* what;
    void (GameManager::*toggle)();
    bool PlayerData::*field;
  };
  const Case cases[] = {
      {"music", &GameManager::_Settings_MusicToggle, &PlayerData::isMusicEnabled},
      {"sound", &GameManager::_Settings_SoundToggle, &PlayerData::isSoundEnabled},
      {"vibration", &GameManager::_Settings_VibrationToggle, &PlayerData::isVibrationEnabled},
      {"controls", &GameManager::_Settings_ControlsToggle, &PlayerData::alternateControlMode},
      {"graphics", &GameManager::_Settings_GraphicsToggle, &PlayerData::graphicsMode},
      {"orientation", &GameManager::_Settings_OrientationToggle, &PlayerData::orientationMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read from the live game, so the row holds whatever the flag's default is.
    const bool before = gm().playerData.*c.field;
    (gm().*c.toggle)();
    EXPECT_EQ(gm().playerData.*c.field, !before);
    // Nothing here calls SaveGame: the flipped value has to reach the file through the toggle
    // itself or the game's own shutdown. Flags flipped by earlier rows stay flipped, which does
    // not matter as each row looks at its own.
    restart();
    EXPECT_EQ(gm().playerData.*c.field, !before);
  }
}

TEST_F(Menus, TheMusicStopsAtOnceAndAReloadLeavesAPlayingTrackAlone) {
  // The same pointer is used before and after the reload, so the test also relies on the audio
  // source outliving the scene.
  platform::AudioSource* source = AudioManager::Instance()->gameAudioSource.get();
  ASSERT_TRUE(source);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(g->audio().playsOf("Music"), 1);
  gm().ResetScene();
  g->step(3);
  // playsOf counts starts, not whether the track sounds now. A reload that started the track again
  // would make it 2.
  EXPECT_EQ(g->audio().playsOf("Music"), 1) << "the track goes on through a reload";
  gm()._Settings_MusicToggle();
  EXPECT_FALSE(source->isPlaying());
  gm()._Settings_MusicToggle();
  EXPECT_TRUE(source->isPlaying());
}

TEST(MusicSetting, MusicTurnedOffNeverStarts) {
  TempDir dir;
  FirstStartDone(dir.path());
  {
    // The inner scope destroys the first game before the second one opens the directory; the file
    // is all that passes between them.
    Game g(dir.path());
    g.gm().playerData.isMusicEnabled = false;
    g.gm().SaveGame();
  }
  Game g(dir.path());
  EXPECT_EQ(g.audio().playsOf("Music"), 0) << "the setting is known before the music starts";
}

TEST_F(Menus, TheDifficultySelectorWraps) {
  gm().playerData.selectedDifficulty = 1;
  // The selector has three values, 0 to 2, so three steps are one full turn: 1, 2, 0 and back to
  // 1.
  for (int i = 0; i < 3; ++i) gm()._SelectNextGameMode();
  EXPECT_EQ(gm().playerData.selectedDifficulty, 1);
  gm().playerData.selectedDifficulty = 0;
  // The other end of the wrap: one step back from 0 gives 2, not -1.
  gm()._SelectPrevGameMode();
  EXPECT_EQ(gm().playerData.selectedDifficulty, 2);
  EXPECT_EQ(g->saved().selectedDifficulty, 2);
}

TEST_F(Menus, EitherDifficultyButtonBringsAStrangeStoredValueBackAsIfFromNormal) {
  struct Case {
    int stored;
    bool next;
    int expected;
  };
  // Anything outside 0 to 2 counts as 1 before the step, so next gives 2 and previous gives 0. The
  // rows with 3 and 9 tell this from a plain remainder, where (3 + 1) % 3 and (9 + 1) % 3 would
  // both give 1. The INT_MIN and INT_MAX rows need the range check to come before the arithmetic,
  // since INT_MAX + 1 and INT_MIN - 1 overflow.
  const Case cases[] = {
      {7, true, 2},  {7, false, 0},  {9, true, 2}, {-1, false, 0}, {3, true, 2},
      {INT_MIN, true, 2}, {INT_MIN, false, 0}, {INT_MAX, true, 2}, {INT_MAX, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.next ? " next" : " previous"));
    gm().playerData.selectedDifficulty = c.stored;
    c.next ? gm()._SelectNextGameMode() : gm()._SelectPrevGameMode();
    EXPECT_EQ(gm().playerData.selectedDifficulty, c.expected);
    EXPECT_EQ(g->saved().selectedDifficulty, c.expected) << "and it is saved";
  }
}

TEST_F(Menus, MenuHandlersMoveTheState) {
  struct Case {
    const char* what;
    void (GameManager::*handler)();
    GameState from, to;
  };
  // The shop, challenges, profile and settings lie one level below the main menu; help and credits
  // lie one deeper, under the settings, so closing them leads to Main_Sub and not to Main.
  const Case cases[] = {
      {"open shop", &GameManager::_OpenShop, GameState::Main, GameState::Main_Sub},
      {"close shop", &GameManager::_CloseShop, GameState::Main_Sub, GameState::Main},
      {"open challenges", &GameManager::_OpenChallengesMenu, GameState::Main, GameState::Main_Sub},
      {"close challenges", &GameManager::_CloseChallengesMenu, GameState::Main_Sub, GameState::Main},
      {"open profile", &GameManager::_OpenProfileMenu, GameState::Main, GameState::Main_Sub},
      {"close profile", &GameManager::_CloseProfileMenu, GameState::Main_Sub, GameState::Main},
      {"open settings", &GameManager::_OpenSettings, GameState::Main, GameState::Main_Sub},
      {"close settings", &GameManager::_CloseSettings, GameState::Main_Sub, GameState::Main},
      {"open help", &GameManager::_OpenHelpPanel, GameState::Main_Sub, GameState::Main_Setting_Sub},
      {"close help", &GameManager::_CloseHelpPanel, GameState::Main_Setting_Sub, GameState::Main_Sub},
      {"open credits", &GameManager::_OpenCreditsPanel, GameState::Main_Sub, GameState::Main_Setting_Sub},
      {"close credits", &GameManager::_CloseCreditsPanel, GameState::Main_Setting_Sub, GameState::Main_Sub},
      {"close exit panel", &GameManager::_CloseExitPanel, GameState::Exit, GameState::Main},
      {"close update panel", &GameManager::_CloseUpdateAvailablePanel, GameState::Main_Sub, GameState::Main},
  };
  for (const Case& c : cases) {
    // Set by hand for each row, so the order of the rows does not matter. No frames are run, as
    // the handlers move the state at once and the panels' animations are not looked at.
    gm().currentGameState = c.from;
    (gm().*c.handler)();
    EXPECT_EQ(gm().currentGameState, c.to) << c.what;
  }
}

bool UpdatePanelShows() {
  UIManager* ui = UIManager::Instance();
  // The panel's own active flag is not enough, because its section can be closed around it; both
  // have to hold. A missing UI or panel counts as not showing.
  return ui && ui->updateAvailablePanel && ui->updateAvailablePanel->activeSelf() &&
         ui->IsSectionOpen(UISections::Notification);
}

struct AnnouncementCase {
  const char* what;
  // A plain function pointer is enough because the lambdas in the table capture nothing; the game
  // comes in as the argument.
  void (*open)(Game&);
  UISections section;  // the section the announcement closes (Main: only the main menu)
};

TEST_F(Menus, AnAnnouncementShowsOverEveryMenuAndIsStoredWhenShown) {
  // Every row begins at the main menu. The exit panel's row depends on that, since back() opens
  // the panel only from Main, and help and credits are reached through the settings as a player
  // would reach them.
  const AnnouncementCase cases[] = {
      {"main menu", [](Game&) {}, UISections::Main},
      {"exit panel", [](Game& g) { g.back(); }, UISections::Exit},
      {"settings", [](Game& g) { g.gm()._OpenSettings(); }, UISections::Settings},
      {"shop", [](Game& g) { g.gm()._OpenShop(); }, UISections::Shop},
      {"challenges", [](Game& g) { g.gm()._OpenChallengesMenu(); }, UISections::Challenges},
      {"profile", [](Game& g) { g.gm()._OpenProfileMenu(); }, UISections::Profile},
      {"help", [](Game& g) { g.gm()._OpenSettings(), g.gm()._OpenHelpPanel(); }, UISections::Help},
      {"credits", [](Game& g) { g.gm()._OpenSettings(), g.gm()._OpenCreditsPanel(); }, UISections::Credits},
  };
  for (const AnnouncementCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.open(*g);
    g->advance(0.7);  // opened and settled
    // Makes sure the menu really is open, or the later check that it was closed would prove
    // nothing.
    ASSERT_TRUE(UIManager::Instance()->IsSectionOpen(c.section));
    // The text differs per row, for example "9.9.shop", so a version stored by an earlier row
    // cannot pass for this one's.
    const std::string text = std::string("9.9.") + c.what;
    // These two fields stand in for the answer of the version check: the text is put in place
    // first, then the flag that the next frame acts on.
    gm().getRequestResult = text;
    gm().isUpdateAvailable = true;
    // One frame is enough to consume the flag, move the state and store the text; only the panels
    // need the longer wait that follows.
    g->step();
    EXPECT_FALSE(gm().isUpdateAvailable);
    EXPECT_EQ(gm().currentGameState, GameState::Main_Sub);
    EXPECT_EQ(g->config().GetUpdateVersion(), text) << "stored as shown";
    g->advance(0.7);
    EXPECT_TRUE(UpdatePanelShows());
    if (c.section != UISections::Main) {
      EXPECT_FALSE(UIManager::Instance()->IsSectionOpen(c.section)) << "closed for it";
    }
    // Closing leads to Main whatever menu was open before, which is the start the next row needs.
    gm()._CloseUpdateAvailablePanel();
    EXPECT_EQ(gm().currentGameState, GameState::Main);
    g->advance(0.7);
    EXPECT_FALSE(UpdatePanelShows());
  }
}

struct DeferralCase {
  const char* what;
  void (*reach)(Game&);
  GameState state;
};

// Over a run and its screens the player has a choice to make: the announcement waits, and
// is neither shown nor stored (the next load's check finds the text again).
TEST_F(Menus, AnAnnouncementWaitsOverARunAndItsScreens) {
  const DeferralCase cases[] = {
      {"flight", [](Game& g) { g.startRun(); }, GameState::Game},
      {"continue screen", [](Game& g) { g.startRun(), g.crash(); }, GameState::Game},
      {"resume screen",
       [](Game& g) {
         // Keys are stocked before the run, so that the key button on the continue screen has
         // something to spend.
         g.gm().playerData.keys = 5;
         g.startRun(), g.crash(), g.gm()._ContinueWithKeyButton();
       },
       GameState::Game},
      {"end screen", [](Game& g) { g.startRun(), g.crash(), g.gm()._EndGameButton(); }, GameState::End},
      {"rating prompt",
       [](Game& g) {
         // Together with the tracker, the counts of games make the run end in Pre_End with the
         // rating prompt, where the row above ends in End.
         g.config().SetRateGameTracker(0);
         g.config().SetCurrentSessionGames(5);
         g.gm().playerData.totalGamesPlayed = 20;
         g.startRun(), g.crash(), g.gm()._EndGameButton();
       },
       GameState::Pre_End},
  };
  for (const DeferralCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.reach(*g);
    // Stops the test if the screen was not reached, as the waiting would then be checked in the
    // wrong state.
    ASSERT_EQ(gm().currentGameState, c.state);
    gm().getRequestResult = "9.9.9";
    gm().isUpdateAvailable = true;
    // Over a menu a single frame shows the announcement, so three frames give it ample chance to
    // appear here if it did not wait.
    g->step(3);
    EXPECT_EQ(gm().currentGameState, c.state);
    EXPECT_TRUE(gm().isUpdateAvailable) << "still waiting";
    EXPECT_FALSE(UpdatePanelShows());
    EXPECT_NE(g->config().GetUpdateVersion(), "9.9.9") << "not stored before it is shown";
    // The flag is dropped before the reload. Left set, it would show over the fresh menu and store
    // "9.9.9", and the next row's check that this text is not stored would fail.
    gm().isUpdateAvailable = false;
    gm().ResetScene();
    g->step(2);
    g->settleServices();
  }
}

TEST_F(Menus, TheLeaderboardsBestsAreMergedUpwardsWithoutLeavingTheScreen) {
  gm().playerData.highScoreEasy = 50;
  gm().playerData.highScore = 20;
  gm().playerData.highScoreHard = 5;
  // A menu is opened first, so a merge that reloaded the scene or reset the state would be
  // noticed.
  gm()._OpenShop();
  // The order is easy, normal, hard. 40 is below 50 and changes nothing, 20 equals the local best,
  // and 7.5 beats 5, so only the hard score moves.
  gm().ScoresReceived(40, 20, 7.5f);
  EXPECT_FLOAT_EQ(gm().playerData.highScoreEasy, 50) << "a lower one leaves the local best";
  EXPECT_FLOAT_EQ(gm().playerData.highScore, 20);
  EXPECT_FLOAT_EQ(gm().playerData.highScoreHard, 7.5f);
  EXPECT_EQ(gm().currentGameState, GameState::Main_Sub) << "the shop stays open";
  EXPECT_FLOAT_EQ(g->saved().highScoreHard, 7.5f);
}

TEST_F(Menus, LeavingTheGameSavesWhatTheRunGaveSoFar) {
  struct Case {
    const char* what;
    void (*leave)();
  };
  const Case cases[] = {
      {"focus lost", [] { platform::Application::notifyFocus(false); }},
      {"paused", [] { platform::Application::notifyPause(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second row finds the game on the end screen of the first, so the menu's state is put
    // back by hand before another run starts.
    gm().currentGameState = GameState::Main;
    gm().isGameStarted = false;
    g->startRun();
    // The coins are compared file with file, while the keys start from memory, which may be ahead
    // of the file.
    const int coins = g->saved().currency;
    const int keys = gm().playerData.keys;
    // The two bundles part ways: keys go to the player's data at once and are saved on leaving,
    // while the 10 coins stay with the run.
    gm().AddBundles(CollectibleTypes::KeysBundle, 3);
    gm().AddBundles(CollectibleTypes::CurrencyBundle, 10);
    c.leave();
    g->step();
    EXPECT_EQ(g->saved().keys, keys + 3);
    EXPECT_EQ(g->saved().currency, coins) << "the run's coins are banked only at its end";
    // Both notices are taken back whichever one was sent, so the rows need no undo of their own.
    // The run is then crashed and ended, ready for the next row.
    platform::Application::notifyFocus(true);
    platform::Application::notifyPause(false);
    g->step();
    g->crash();
    gm()._EndGameButton();
  }
}

TEST_F(Menus, QuittingSavesAndEndsTheSession) {
  g->config().SetCurrentSessionGames(3);
  gm().playerData.keys = 17;
  // Nothing here saves by hand, so the 17 keys must be written by the quitting, which also takes
  // the session's count of games from 3 to 0.
  gm().QuitGame();
  g->engine().sendQuit();
  EXPECT_EQ(g->saved().keys, 17);
  EXPECT_EQ(g->config().GetCurrentSessionGames(), 0);
}

TEST_F(Menus, LandscapeSwapsCamerasLimitsRotationAndKeepsTheQualitySetting) {
  // The field holds the choice and GraphicsManager applies it, so both are needed. Low quality has
  // to be in force before the turn, or the check on the landscape camera's bloom would have
  // nothing to follow.
  gm().playerData.graphicsMode = false;
  gm().GraphicsManager(false);
  gm()._Settings_OrientationToggle();
  // The toggle must have gone from portrait to landscape; started from landscape, every check
  // below would be the wrong way round.
  ASSERT_TRUE(gm().playerData.orientationMode);
  EXPECT_EQ(gm().mainCamera.get(), gm().landscapeCamera.get());
  EXPECT_TRUE(gm().landscapeCamera->gameObject()->activeSelf());
  EXPECT_FALSE(gm().portraitCamera->gameObject()->activeSelf());
  EXPECT_TRUE(platform::Screen::autorotateToLandscapeLeft());
  EXPECT_TRUE(platform::Screen::autorotateToLandscapeRight());
  EXPECT_FALSE(platform::Screen::autorotateToPortrait());
  EXPECT_FALSE(platform::Screen::autorotateToPortraitUpsideDown());
  // Landscape needs automatic rotation so that either landscape side can come up, with both
  // portrait sides barred; portrait is one fixed orientation.
  EXPECT_EQ(platform::Screen::orientation(), platform::ScreenOrientation::AutoRotation);
  EXPECT_FALSE(gm().landscapeCamera->gameObject()->getComponent<platform::BloomEffect>()->enabled())
      << "the new camera follows the low-quality setting";
  gm()._Settings_OrientationToggle();
  EXPECT_EQ(gm().mainCamera.get(), gm().portraitCamera.get());
  EXPECT_EQ(platform::Screen::orientation(), platform::ScreenOrientation::Portrait);
}

TEST_F(Menus, GraphicsQualitySetsFrameRateVsyncBloomAndPostProcessing) {
  // Has to exist before the first call, as the log lines of both calls are counted.
  LogCapture log;
  gm().GraphicsManager(false);
  EXPECT_EQ(platform::Application::targetFrameRate(), 30);
  EXPECT_EQ(platform::Application::vSyncCount(), 1);
  EXPECT_FALSE(gm().volume->gameObject()->activeSelf());
  EXPECT_FALSE(gm().mainCamera->gameObject()->getComponent<platform::BloomEffect>()->enabled());
  EXPECT_EQ(log.count("Setting Refresh Rate :: 30"), 1);
  gm().GraphicsManager(true);
  // High quality takes its frame rate from the screen instead of a constant. The log line below
  // shows that it is 60 here.
  EXPECT_EQ(platform::Application::targetFrameRate(), platform::Screen::currentRefreshRate());
  EXPECT_EQ(platform::Application::vSyncCount(), 0);
  EXPECT_TRUE(gm().volume->gameObject()->activeSelf());
  EXPECT_EQ(log.count("Setting Refresh Rate :: 60"), 1);
}

TEST_F(Menus, AThemeFromTheShopKeepsTheFogUntilReloadAndFollowsTheBlocksGlow) {
  DatabaseManager& db = *DatabaseManager::Instance();
  // Taken before the theme changes, as the value that has to stay until the next load.
  const float fog = platform::RenderSettings::of(g->engine()).fogDensity;
  gm().SetupTheme(*db.FetchThemeFromDB("c_2"), true);
  EXPECT_FLOAT_EQ(platform::RenderSettings::of(g->engine()).fogDensity, fog);
  EXPECT_EQ(gm().currentColorPaletteGroup.groupID, "g_ember");
  gm().SetupBlockType(*db.FetchBlockFromDB("b_3"), true);
  // The group depends on the theme and the block together: c_2 gives g_ember, b_3 on top of it
  // gives g_ember_glow, and b_1 leads back to g_ember without the theme being set again.
  EXPECT_EQ(gm().currentColorPaletteGroup.groupID, "g_ember_glow") << "a glowing style takes the theme's glow group";
  gm().SetupBlockType(*db.FetchBlockFromDB("b_1"), true);
  EXPECT_EQ(gm().currentColorPaletteGroup.groupID, "g_ember");
  // The chosen theme's fog comes in with the load, so the new game has 0.035 where the old one
  // kept its earlier density.
  restart();
  EXPECT_FLOAT_EQ(platform::RenderSettings::of(g->engine()).fogDensity, 0.035f);
}

}  // namespace
}  // namespace velmora::test
